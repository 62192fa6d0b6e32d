// Key state table and the key-to-character map.
#include "platform/shell/keys.h"

#include "platform/shell/backend.h"
#include "platform/shell/shell_clock.h"

namespace platform {

// Keeps one held or released byte per virtual key, written by set_key_down and read by
// key_is_down. A read first lets the backend deliver pending input, so a long loop sees fresh keys
// without returning to the message loop. mouse_key_flags reads the table as it stands, without
// polling.
KeyState key_state;

namespace {

struct KeyCharRow {
    int vk;
    int character;
};

// Keys whose character is not the key number itself.
const KeyCharRow KEY_CHARS[] = {
    {VK_BACK, 8},        {VK_TAB, 9},         {VK_RETURN, 13},      {VK_ESCAPE, 27},
    {VK_SPACE, ' '},     {VK_MULTIPLY, '*'},  {VK_ADD, '+'},        {VK_SUBTRACT, '-'},
    {VK_DECIMAL, '.'},   {VK_DIVIDE, '/'},    {VK_OEM_1, ':'},      {VK_OEM_PLUS, ';'},
    {VK_OEM_COMMA, ','}, {VK_OEM_MINUS, '-'}, {VK_OEM_PERIOD, '.'}, {VK_OEM_2, '/'},
    {VK_OEM_3, '@'},
};

void poll_input_throttled() {
    if (!shell_backend.poll_events) return;
    std::uint32_t now = shell_now_ms();
    // Skips the poll only while the difference is 0 to 4 ms; a negative one, as after the clock
    // was set back, polls at once.
    if (key_state.polled && ticks_between(key_state.last_poll_ms, now) >= 0 &&
        ticks_between(key_state.last_poll_ms, now) < static_cast<int>(KEY_POLL_INTERVAL_MS)) {
        return;
    }
    // Noted before the call, so a key query made from inside poll_events normally stops at the
    // check above instead of polling again.
    key_state.polled = true;
    key_state.last_poll_ms = now;
    shell_backend.poll_events();
}

}  // namespace

int key_is_down(int vk) {
    if (vk < 0 || vk >= KEY_COUNT) return 0;
    poll_input_throttled();
    return key_state.down[vk] ? 1 : 0;
}

void set_key_down(int vk, bool down) {
    if (vk < 0 || vk >= KEY_COUNT) return;
    key_state.down[vk] = down ? 1 : 0;
}

unsigned mouse_key_flags() {
    unsigned f = 0;
    if (key_state.down[VK_LBUTTON]) f |= MK_LBUTTON;
    if (key_state.down[VK_RBUTTON]) f |= MK_RBUTTON;
    if (key_state.down[VK_SHIFT]) f |= MK_SHIFT;
    if (key_state.down[VK_CONTROL]) f |= MK_CONTROL;
    return f;
}

int vk_to_char(int vk) {
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) return vk;
    for (const KeyCharRow& r : KEY_CHARS) {
        if (r.vk == vk) return r.character;
    }
    return 0;
}

void reset_keys() {
    key_state = KeyState{};
}

}  // namespace platform
