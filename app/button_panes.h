// Drawing one on-screen button of the status column from the shell: its text, raised or
// pressed, in its rectangle of the pane layout. The panes themselves (every text the
// column shows at paint time) are the view's; the shell draws a button only to answer a
// click or a command. Nothing is drawn in batch mode or without the window's surface.
#pragma once

#include <string>

#include "definitions/pane_layout.h"
#include "platform/shell/shell_types.h"

void draw_button_pane(platform::WindowId window, const PaneRect& rect, const std::string& text,
                      int pressed);

// "\tPitch:%5.3f\t" / "\t精度:%5.3f\t" of a pitch (mm).
std::string pitch_button_text(double pitch);
