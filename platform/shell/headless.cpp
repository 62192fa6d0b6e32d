// The headless backend: the recorded calls, the scripts, and selecting the backend.
#include "platform/shell/headless.h"

#include "platform/shell/backend.h"
#include "platform/shell/dialogs.h"
#include "platform/shell/drop_files.h"
#include "platform/shell/keys.h"
#include "platform/shell/menus.h"
#include "platform/shell/messages.h"
#include "platform/shell/modules.h"
#include "platform/shell/shell_clock.h"
#include "platform/shell/timers.h"
#include "platform/shell/windows.h"

namespace platform {

// Holds the table of backend functions and the log and scripts that stand in for a user. Selecting
// the headless backend empties the table, so callers that test an entry before using it take their
// recorded path instead. A full reset clears the services first and selects the backend last,
// because reset_headless would wipe the spawn_processes option stored there.
HeadlessState headless_state;
ShellBackend shell_backend;

void record_call(const std::string& line) {
    headless_state.calls.push_back(line);
}

int recorded_call_starts_with(const std::string& prefix) {
    for (const std::string& c : headless_state.calls) {
        // A line shorter than the prefix compares unequal, and an empty prefix matches as soon as
        // one line exists.
        if (c.compare(0, prefix.size(), prefix) == 0) return 1;
    }
    return 0;
}

void reset_headless() {
    headless_state = HeadlessState{};
}

void use_headless_backend(const HeadlessOptions& options) {
    shell_backend = ShellBackend{};
    use_virtual_clock(options.virtual_clock, 0);
    window_state.screen_width = options.screen_width;
    window_state.screen_height = options.screen_height;
    window_state.monitor_count = options.monitor_count;
    headless_state.spawn_processes = options.spawn_processes;
}

}  // namespace platform

namespace platform {

void reset_shell() {
    reset_windows();
    reset_dialogs();
    reset_menus();
    reset_timers();
    reset_messages();
    reset_keys();
    reset_modules();
    reset_drop_files();
    reset_headless();
    reset_shell_clock();
    use_headless_backend(HeadlessOptions{});
}

}  // namespace platform
