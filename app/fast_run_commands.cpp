// The fast-run and plug-in run commands; see fast_run_commands.h.
#include "app/fast_run_commands.h"

#include "app/main_window_state.h"
#include "app/nc_select_command.h"
#include "app/run_commands.h"
#include "nc/fast_run.h"
#include "nc/machining_run.h"
#include "nc/plugin_run.h"
#include "nc/run_state.h"
#include "platform/shell/message_ids.h"

namespace {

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
    run_simulation_plugin(window, platform::lo_word(wparam));
    take_run_outcome();
}
