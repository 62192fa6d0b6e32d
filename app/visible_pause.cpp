/*
 * Pauses the calling thread, or under a virtual clock moves its time on without sleeping.
 */
#include "app/visible_pause.h"

#include <chrono>
#include <thread>

#include "platform/shell/shell_clock.h"

void visible_pause_ms(unsigned ms) {
    if (platform::shell_clock.virtual_clock) {
        platform::advance_virtual_clock(ms);
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
}
