// The shell clock: the system tick or a virtual time that tests advance.
#include "platform/shell/shell_clock.h"

#include "platform/system.h"

namespace platform {

ShellClock shell_clock;

std::uint32_t shell_now_ms() {
    if (shell_clock.virtual_clock) return shell_clock.virtual_now_ms;
    return tick_count_ms();
}

void use_virtual_clock(bool on, std::uint32_t start_ms) {
    shell_clock.virtual_clock = on;
    shell_clock.virtual_now_ms = start_ms;
}

void advance_virtual_clock(std::uint32_t ms) {
    shell_clock.virtual_now_ms += ms;
}

void reset_shell_clock() {
    shell_clock = ShellClock{};
}

}  // namespace platform
