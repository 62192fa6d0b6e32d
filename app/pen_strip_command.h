// Removing a pen colour from the workpiece (32820): pen n clears the pen bits of every
// cell drawn with pen n, pen 8 those of every cell; paint marks and cutting directions
// stay. The batch driver passes the pen in lParam; the pen dialog is not built, so the
// dispatcher refuses the command outside batch mode.
#pragma once

#include "platform/shell/shell_types.h"

constexpr int PEN_STRIP_ALL = 8;

// Clears the pen bits of the cells with pen (1..7), or of all cells (8). Returns the
// cells changed, or -1 for another pen or without a workpiece.
int strip_pen_colour(int pen);

// 32820.
void strip_pen_command(platform::WindowId window, platform::WParam wparam, platform::LParam lparam);
