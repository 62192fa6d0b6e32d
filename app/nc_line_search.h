// The NC-line search of the mouse tools (tool 5): after the pick, the NC strip names the
// program line that cut the picked node and shows its text (or, with a reader plug-in, the
// move it delivered for that line), and the linked editor jumps to the line.
#pragma once

#include "platform/shell/shell_types.h"

// tag: the picked node's line tag (0 never cut, negative a line of a sub-program),
// SEARCHED_LINE_NONE when the pick found no node. Does nothing without an NC program.
void show_searched_nc_line(platform::WindowId window, int tag);
