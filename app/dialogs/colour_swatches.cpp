// Colour swatches painted on a dialog's surface; see colour_swatches.h.
#include "app/dialogs/colour_swatches.h"

#include "platform/drawing/canvas.h"
#include "platform/shell/dialogs.h"
#include "platform/shell/message_ids.h"
#include "platform/shell/windows.h"
#include "view/drawing_resources.h"

void paint_colour_swatches(platform::WindowId dialog, const int* ids, const Colour* colours,
                           int count) {
    platform::PaintInfo paint = platform::begin_paint(dialog);
    if (paint.surface) {
        platform::Canvas c;
        platform::init_canvas(c, paint.surface);
        for (int i = 0; i < count; ++i) {
            const platform::DialogControl* swatch = platform::find_control(dialog, ids[i]);
            // An id without a control is skipped while i still advances, so ids and colours stay
            // paired.
            if (!swatch) continue;
            platform::canvas_set_brush(c, {platform::BrushStyle::solid, view_colour(colours[i])});
            const platform::Rect& r = swatch->rect;
            platform::canvas_rectangle(c, r.left, r.top, r.right, r.bottom);
        }
    }
    // Runs even when there was no surface to draw on, so begin_paint is matched on both paths.
    platform::end_paint(dialog, paint);
}

int swatch_under(platform::WindowId dialog, const int* ids, int count, platform::LParam lparam) {
    // Read as signed so that a point left of or above the client origin stays negative.
    const int x = platform::lo_signed(lparam), y = platform::hi_signed(lparam);
    for (int i = 0; i < count; ++i) {
        const platform::DialogControl* swatch = platform::find_control(dialog, ids[i]);
        if (!swatch) continue;
        const platform::Rect& r = swatch->rect;
        // Right and bottom are exclusive: a swatch from 10 to 30 takes x from 10 to 29, so
        // neighbours sharing an edge do not both match.
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return i;
    }
    return -1;
}

// Points into the table itself, so later colour changes show through it.
const Colour* pen_colours() {
    return &color_table.colors[COLOR_PEN1];
}
