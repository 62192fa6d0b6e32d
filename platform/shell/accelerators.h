// Accelerator tables: static rows that turn a key or a character with modifiers into a
// command. A character row (no ACCEL_VIRTKEY) matches WM_CHAR, or WM_SYSCHAR when it asks
// for Alt, with that character code; a virtual-key row matches WM_KEYDOWN / WM_SYSKEYDOWN
// of that key with exactly the modifiers it names held.
#pragma once

#include <cstddef>

#include "platform/shell/shell_types.h"

namespace platform {

constexpr unsigned ACCEL_VIRTKEY = 0x01;
constexpr unsigned ACCEL_SHIFT = 0x04;
constexpr unsigned ACCEL_CONTROL = 0x08;
constexpr unsigned ACCEL_ALT = 0x10;

struct AcceleratorRow {
    unsigned flags = 0;  // ACCEL_
    int key = 0;         // character code, or virtual key with ACCEL_VIRTKEY
    int command = 0;     // command id sent as WM_COMMAND
};

// When a row matches the message, sends WM_COMMAND (low word the command, high word
// CMD_FROM_ACCELERATOR) to target and returns 1; else returns 0.
int translate_accelerator(WindowId target, const AcceleratorRow* rows, std::size_t count,
                          const Message& m);

}  // namespace platform
