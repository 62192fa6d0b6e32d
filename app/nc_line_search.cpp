// The built-in reader's line is read with a reader of its own (a paused run keeps its
// place); a reader plug-in's path is read again from its start up to the line.
#include "app/nc_line_search.h"

#include <cstdlib>

#include "app/editor_link.h"
#include "app/sound_bank.h"
#include "nc/nc_source.h"
#include "nc/program_line.h"
#include "nc/reader_plugin.h"
#include "nc/run_state.h"
#include "platform/switches.h"
#include "view/measure_result.h"
#include "view/nc_panel.h"
#include "view/pane_entries.h"
#include "workpiece/grid_config.h"

namespace {

void show_mode(platform::WindowId window, int mode) {
    nc_pane.mode = mode;
    window_draw_nc_panel(window);
}

// The move the reader plug-in delivers for `line`, read from the path's start. A paused
// run reads the same path, so it is not re-read then. Returns 1 when the line was found.
int find_plugin_move(int line) {
    const ReaderEntries* e = active_reader_entries();
    if (!e || !e->path || run_state.paused) return 0;
    if (e->open) e->open(nc_source.nc_path.c_str());
    int more = 1, found = 0;
    while (more && !found) {
        read_reader_path2(more, nc_pane.found_end, nc_pane.found_type);
        found = more && reader_registers.line == line;  // a call with more 0 holds no move
    }
    if (e->close) e->close();
    return found;
}

}  // namespace

void show_searched_nc_line(platform::WindowId window, int tag) {
    if (nc_source.nc_path.empty()) return;
    if (tag == SEARCHED_LINE_NONE) return show_mode(window, NC_PANE_DASH);
    if (!grid_config.line_layer_enabled || tag == 0) return show_mode(window, NC_PANE_NOT_CUT);
    const int line = std::abs(tag);
    ProgramLine found;
    const int read = reader_registers.active ? find_plugin_move(line)
                                             : read_program_line(nc_source.nc_path, line, found);
    // A move that cannot be read is not drawn from stale end points.
    if (!read && reader_registers.active) return show_mode(window, NC_PANE_DASH);
    nc_pane.searched_line = tag;
    nc_pane.found_text =
        read ? found.text
             : ui_text("- the line is not in the NC program -", "- NCデータにこの行がありません -");
    if (read) {
        play_effect("pi.wav");
        editor_jump_to_line(line, found.position);
    }
    show_mode(window, NC_PANE_FOUND);
}
