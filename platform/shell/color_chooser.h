// The system colour chooser: a colour (0x00BBGGRR, red in the low byte) offered to the
// user with a row of 16 custom colours that the caller keeps, so they persist between
// openings. On the headless backend the request is recorded and answered by the next
// scripted answer; without one the chooser is cancelled.
#pragma once

#include <cstdint>

#include "platform/shell/shell_types.h"

namespace platform {

constexpr int CUSTOM_COLOR_COUNT = 16;

// Opens the chooser on initial. On acceptance chosen receives the colour and returns 1;
// custom receives the custom colours as the user left them (also when cancelled). Returns
// 0 when cancelled, chosen unchanged.
int choose_color(WindowId owner, std::uint32_t initial, std::uint32_t custom[CUSTOM_COLOR_COUNT],
                 std::uint32_t& chosen);

}  // namespace platform
