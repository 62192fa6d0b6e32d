// The one place where the shell calls into modules that are not built yet. Each function
// here is the call the shell makes, grouped by the module that will serve it; until then
// it does nothing and the queries answer "none".
#pragma once

#include <string>

#include "platform/shell/shell_types.h"

namespace pending {

// The mouse tools: the pictures of the mouse-tool menu's items.
void set_mouse_tool_bitmaps(platform::MenuId menu);

// The companions hidden while a zoom box is drawn.
void hide_companions(platform::WindowId window);
void show_companions(platform::WindowId window);

// Windows shortcut files: a dropped ".lnk" name replaced by its target; returns 1, or 0
// with the name kept (no shortcut service on this system yet).
int resolve_shortcut(std::string& path);

// The mouse tools' mode-cursor flag (1 while a mouse tool shows its own cursor), which
// the view's default cursor follows; 0 until the mouse tools exist.
int mode_cursor_on();

}  // namespace pending
