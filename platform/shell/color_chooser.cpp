// The colour chooser through the backend, or recorded and scripted.
#include "platform/shell/color_chooser.h"

#include <cstdio>

#include "platform/shell/backend.h"
#include "platform/shell/headless.h"
#include "platform/switches.h"

namespace platform {

int choose_color(WindowId owner, std::uint32_t initial, std::uint32_t custom[CUSTOM_COLOR_COUNT],
                 std::uint32_t& chosen) {
    // Batch runs take the recorded path even when a native hook is set, so they never wait for a
    // user.
    if (shell_backend.choose_color && !batch_mode)
        return shell_backend.choose_color(owner, initial, custom, chosen);
    char line[48];
    std::snprintf(line, sizeof line, "choose_color %06X", static_cast<unsigned>(initial));
    record_call(line);
    if (headless_state.color_answers.empty()) return 0;
    ColorAnswer a = headless_state.color_answers.front();
    headless_state.color_answers.pop_front();
    // The custom colour is stored before the ok test because a cancelled chooser keeps its custom
    // colours too. An index outside 0 to 15 changes none.
    if (a.custom_index >= 0 && a.custom_index < CUSTOM_COLOR_COUNT)
        custom[a.custom_index] = a.custom_color;
    if (!a.ok) return 0;
    chosen = a.color;
    return 1;
}

}  // namespace platform
