// The fast-run and plug-in run commands; see fast_run_commands.h.
#include "app/fast_run_commands.h"

#include <cstdio>

#include "app/main_window_state.h"
#include "app/menu_command.h"
#include "app/nc_select_command.h"
#include "app/run_commands.h"
#include "app/workpiece_commands.h"
#include "definitions/batch_request.h"
#include "definitions/plugin_table.h"
#include "nc/fast_run.h"
#include "nc/machining_run.h"
#include "nc/plugin_run.h"
#include "nc/run_state.h"
#include "platform/shell/message_ids.h"
#include "platform/switches.h"

namespace {

// Carries a finished or paused run's state from the run modules over to the shell. Both commands
// call it right after their run returns, because it reads what that run left in run_state and
// machining_run. The exit code is written only on request, so an earlier value otherwise stays.
void take_run_outcome() {
    run_command_state.run_idle = run_state.run_mode == RUN_MODE_IDLE ? 1 : 0;
    if (machining_run.exit_code_request) main_window_state.exit_code = -1;
}

}  // namespace

void fast_run_command(platform::WindowId window, platform::WParam wparam, platform::LParam) {
    if (refuse_without_program(window)) return;
    run_fast_machining(window, platform::lo_word(wparam));
    take_run_outcome();
}

void simulation_plugin_command(platform::WindowId window, platform::WParam wparam,
                               platform::LParam) {
    if (refuse_without_program(window)) return;
    // Counts from 0, while the message counts from 1: command 32942 gives index 1 and is reported
    // as plug-in 2.
    const int index = static_cast<int>(platform::lo_word(wparam)) - CMD_SIM_PLUGIN_1;
    // The count is tested first so that a slot past simulator_count is not read; a slot within the
    // count can still hold no module.
    if (index >= plugin_table.simulator_count || !plugin_table.simulator_modules[index]) {
        char text[80];
        std::snprintf(text, sizeof text,
                      ui_text("The simulation plug-in %d is not loaded.",
                              "シミュレーションプラグイン%dが読み込まれていません"),
                      index + 1);
        show_work_message(window, text, "KIRNEX");
        // Returning here skips take_run_outcome, so the idle flag and the exit code keep their
        // values when nothing was run.
        batch_request.command_result = 0;
        return;
    }
    run_simulation_plugin(window, platform::lo_word(wparam));
    take_run_outcome();
}
