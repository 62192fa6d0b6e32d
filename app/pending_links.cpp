// Calls into modules that are not built yet do nothing.
#include "app/pending_links.h"

namespace pending {

void set_mouse_tool_bitmaps(platform::MenuId) {}

void hide_companions(platform::WindowId) {}
void show_companions(platform::WindowId) {}

int resolve_shortcut(std::string&) {
    return 0;
}

int mode_cursor_on() {
    return 0;
}

}  // namespace pending
