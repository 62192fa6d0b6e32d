// Key state by virtual-key number (message_ids.h): which keys and mouse buttons are held
// right now. Long loops poll it for the stop and hold keys while they run, so asking takes
// pending native input in first (at most every few milliseconds). Backends feed it from
// key and mouse events; tests set it directly.
#pragma once

#include <cstdint>

#include "platform/shell/message_ids.h"

namespace platform {

constexpr std::uint32_t KEY_POLL_INTERVAL_MS = 5;  // native input is taken in at most this often

struct KeyState {
    std::uint8_t down[KEY_COUNT] = {};  // 1 while the key is held
    std::uint32_t last_poll_ms = 0;     // shell clock of the last native poll
    bool polled = false;                // last_poll_ms is valid
};
extern KeyState key_state;

// 1 while the key (or mouse button VK_LBUTTON / VK_RBUTTON) is held, else 0.
int key_is_down(int vk);

// Sets the held state of a key (backends and tests). VK_SHIFT, VK_CONTROL and VK_MENU are
// the modifier keys whichever side is pressed.
void set_key_down(int vk, bool down);

// The MK_ flags of the buttons and modifier keys held now, for mouse messages.
unsigned mouse_key_flags();

// The character a key stands for, as the key handlers compare it: 'A'-'Z', '0'-'9', the
// numeric-pad operators, '@' and the other punctuation keys of the Japanese layout; 0 for
// keys without a character.
int vk_to_char(int vk);

void reset_keys();

}  // namespace platform
