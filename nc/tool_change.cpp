// Tool changes by ATC type; see tool_change.h.
#include "nc/tool_change.h"

#include "definitions/define_settings.h"
#include "definitions/machine_definition.h"
#include "definitions/settings_records.h"
#include "definitions/tool_selection.h"
#include "definitions/tool_table.h"
#include "nc/limit_log.h"
#include "nc/modal_state.h"
#include "nc/optimised_nc.h"
#include "nc/reader_plugin.h"
#include "nc/run_shell_hooks.h"
#include "nc/run_state.h"
#include "nc/tool_check_log.h"
#include "workpiece/check_modes.h"
#include "workpiece/height_grid.h"

// Carries out the tool number waiting in nc_modal_state as a change or as a preselection.
// process_tool_change picks the case from the ATC type, M06 and the reader flag, and put_tool_in
// does the work: logs, sounds, then the new current tool. The preselected number is kept here
// between blocks, so an M06 can act on an earlier T word.
ToolChangeState tool_change_state;

double work_pitch() {
    return height_grid.pitch > 0.0 ? height_grid.pitch : grid_config.work_pitch;
}

namespace {

constexpr int M_TOOL_CHANGE = 6;

void preselect(int tool) {
    tool_change_state.preselected_tool = tool;
    run_shell::repaint_tool_panel(TOOL_PANEL_PRESELECTED);
}

// The log lines of a tool change in a normal run.
void write_tool_change_logs(int n) {
    const int cut_data = settings.optimize.cut_data;
    if (check_modes.optimise && (cut_data == 1 || cut_data == 2)) write_cut_data_tool_line(n);
    if (tool_has_logged_limit(n)) {
        if (!limit_log.file) open_limit_log(n);
        write_limit_tool_line(n);
    }
    write_tool_check_line(0, 0);
}

}  // namespace

void reset_tool_change_state() {
    tool_change_state = ToolChangeState{};
}

int tool_is_defined(int n) {
    if (n < 1 || n > tool_table.max_magazine || !is_tool_slot(n)) return 0;
    return tool_table.tool_shapes[static_cast<std::size_t>(n)].defined ? 1 : 0;
}

void put_tool_in(int n, int normal_run) {
    // The logs come before current_tool_number is set, because the tool-check line looks its tool
    // up by that number and would otherwise describe the new tool.
    if (normal_run) write_tool_change_logs(n);
    if (run_state.run_mode < 3 && define_settings.sound) {
        run_shell::repaint_tool_panel(TOOL_PANEL_PLAIN);
        run_shell::stop_sounds();
        run_shell::play_sound(RUN_SOUND_TOOL_CHANGE);
        run_shell::play_sound(RUN_SOUND_AIR_LOOP);
    }
    run_state.cutting_state = CUTTING_NONE;
    tool_table.current_tool_number = n;
    select_tool(n, 1, 0.0);
    select_tool(n, 0, work_pitch());
    run_shell::tool_selected();
}

void process_tool_change(int normal_run) {
    NcModalState& m = nc_modal_state;
    const int tool = m.tool_to_change;
    if (tool == 0) return;
    const int atc = machine_definition.atc_type;
    const bool m06 = m.m_code == M_TOOL_CHANGE;
    ToolChangeState& s = tool_change_state;
    if (atc == ATC_TYPE_WAIT2 && m06 && m.t_word > 0 && tool_is_defined(tool)) {
        // With tool 3 preselected, a block with T5 and M06 puts 3 in and leaves 5 preselected.
        // With 0 preselected nothing goes in and only the preselection changes.
        if (tool_is_defined(s.preselected_tool)) put_tool_in(s.preselected_tool, normal_run);
        s.preselected_tool = tool;
    } else if (atc == ATC_TYPE_DIRECT || m06 || reader_registers.active) {
        if (tool_is_defined(tool)) {
            s.preselected_tool = tool;
            put_tool_in(tool, normal_run);
        }
    } else {
        if (tool_is_defined(tool) && tool != s.preselected_tool) preselect(tool);
        // Returning here keeps tool_to_change set, so a later call with M06 can still put the tool
        // in.
        return;
    }
    // An undefined tool also gets here: nothing was put in, yet the request is cleared.
    m.tool_to_change = 0;
    run_shell::repaint_tool_panel(TOOL_PANEL_TOOL_CHANGED);
}
