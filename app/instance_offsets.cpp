// The plug-in sees the D and H tables from number 1 and the work offsets WK1..WK200 as
// float triples; the program keeps the work offsets as doubles, so they are converted on
// the way out and back.
#include "app/instance_offsets.h"

#include "app/button_panes.h"
#include "app/dialogs/dialog_support.h"
#include "app/visible_pause.h"
#include "definitions/offset_memory.h"
#include "definitions/offset_writeback.h"
#include "definitions/pane_layout.h"
#include "definitions/plugin_table.h"

namespace {

constexpr unsigned BUTTON_PRESSED_MS = 100;

using WorkTriples = float[KX_WORK_OFFSET_COUNT][KX_POINT_SIZE];

void work_offsets_to_floats(WorkTriples& work) {
    for (int n = 0; n < KX_WORK_OFFSET_COUNT; ++n)
        for (int a = 0; a < 3; ++a)
            work[n][a] = static_cast<float>(offset_memory.work_offsets[n + 1][a]);
}

void work_offsets_from_floats(const WorkTriples& work) {
    for (int n = 0; n < KX_WORK_OFFSET_COUNT; ++n)
        for (int a = 0; a < 3; ++a) offset_memory.work_offsets[n + 1][a] = work[n][a];
}

// Each memory is written even when an earlier one failed; the new values stay in memory
// whatever happens to the file, and the user is told when it could not take them.
void write_back_offsets(platform::WindowId window) {
    const int saved =
        save_tool_offset_memories(0) & save_tool_offset_memories(1) & save_work_offset_memories();
    if (!saved) warn_controller_file_kept(window);
}

}  // namespace

void exchange_offsets_with_instance(platform::WindowId window, int get) {
    const SyncEntries& e = plugin_table.sync_entries;
    const KxSyncExchangeFn exchange = get ? e.get : e.put;
    if (!exchange) return;
    const PaneRect& button = get ? pane_layout.get_button : pane_layout.put_button;
    const char* text = get ? "\tGET" : "\tPUT";
    draw_button_pane(window, button, text, 1);
    OffsetMemory& m = offset_memory;
    WorkTriples work;
    work_offsets_to_floats(work);
    int changed = 0;
    exchange(&m.d_offsets[1], &m.d_offsets_2[1], &m.h_offsets[1], &m.h_offsets_2[1], work,
             &changed);
    if (get) {
        work_offsets_from_floats(work);
        if (changed) write_back_offsets(window);
    }
    visible_pause_ms(BUTTON_PRESSED_MS);
    draw_button_pane(window, button, text, 0);
}
