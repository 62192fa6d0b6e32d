// The colour swatches of the pen dialogs: picture controls the dialog paints in a colour
// of the colour table, and a click on one that counts as a click on its pen.
#pragma once

#include "definitions/color_table.h"
#include "platform/shell/shell_types.h"

// Paints each swatch ids[i] filled with colours[i] (0x00BBGGRR) inside a black frame; for
// the dialog's WM_PAINT.
void paint_colour_swatches(platform::WindowId dialog, const int* ids, const Colour* colours,
                           int count);

// The index in ids of the swatch under the client point of a mouse message's lparam, or -1.
int swatch_under(platform::WindowId dialog, const int* ids, int count, platform::LParam lparam);

// The pen colours PEN1 COLOR .. PEN7 COLOR of the live colour table.
const Colour* pen_colours();
