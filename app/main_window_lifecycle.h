// The main window's creation (WM_CREATE completes the program's start: menu texts and
// plug-in items, menu marks, pane font, memory picture and view rectangle, the mouse-tool
// menu, the companions) and its destruction (settings written back, plug-ins freed, the
// message loop told to end).
#pragma once

#include "definitions/settings_writer.h"
#include "platform/shell/shell_types.h"

// WM_CREATE: returns 0, or -1 (the window is not created) when the view's memory picture
// cannot be made.
platform::LResult on_main_window_create(platform::WindowId window);

// WM_DESTROY: returns 0.
platform::LResult on_main_window_destroy(platform::WindowId window);

// The mouse-tool popup menu (picture items in two columns).
platform::MenuId build_mouse_tool_menu();

// The window's place as the settings writer takes it.
WindowPlacementAtExit window_placement_at_exit(platform::WindowId window);
