// The memory picture and the view rectangle. The picture grows to cover both the desktop
// and the client area, so no drawing into it ever needs more than its own clip.
#include "view/view_bitmap.h"

#include <algorithm>

#include "view/drawing_resources.h"
#include "view/view_state.h"

// Keeps the off-screen picture and the rectangles that drawing is measured against. Creating and
// resizing both go through grow_picture, which enlarges the surface and then ties the drawing
// context and picture_rect to it again. A resize stores client_rect, which create_view_bitmap
// reads to cover the client as well as the desktop.
ViewBitmap view_bitmap;
RedrawFlags redraw_flags;

namespace {

void point_memory_canvas() {
    ViewBitmap& b = view_bitmap;
    if (b.memory.surface != &b.picture) {
        platform::init_canvas(b.memory, &b.picture);
    }
    b.picture_rect = platform::PixelRect{0, 0, b.picture.width, b.picture.height};
}

int grow_picture(int width, int height) {
    ViewBitmap& b = view_bitmap;
    // Each side keeps the larger of old and new: a 1920 x 1080 picture asked for 1000 x 1200
    // becomes 1920 x 1200.
    const int w = std::max(width, b.picture.width);
    const int h = std::max(height, b.picture.height);
    const int grown = b.picture.ensure_size(w, h);
    point_memory_canvas();
    if (grown < 0) return 0;
    // Growth wipes the last render, so the picture shows plain background until the view is
    // rendered again.
    if (grown > 0) b.picture.fill(drawing_pens.background.color);
    return 1;
}

}  // namespace

void reset_view_bitmap() {
    view_bitmap = ViewBitmap{};
    // The assignment above also replaced the canvas and its surface pointer, so it has to be tied
    // to the picture anew.
    platform::init_canvas(view_bitmap.memory, &view_bitmap.picture);
    redraw_flags = RedrawFlags{};
}

int create_view_bitmap(int desktop_width, int desktop_height) {
    const ViewBitmap& b = view_bitmap;
    const int w = std::max(desktop_width, b.client_rect.right);
    const int h = std::max(desktop_height, b.client_rect.bottom);
    if (!grow_picture(w, h)) return 0;
    // Needed even after grow_picture, which fills only when the size really grew.
    view_bitmap.picture.fill(drawing_pens.background.color);
    return 1;
}

int set_view_client_size(int client_width, int client_height) {
    ViewBitmap& b = view_bitmap;
    client_width = std::max(0, client_width);
    client_height = std::max(0, client_height);
    b.client_rect = platform::PixelRect{0, 0, client_width, client_height};
    b.view_left = VIEW_LEFT_EDGE;
    b.view_top = VIEW_TOP_EDGE;
    // A client narrower than the status column gives an empty view, not a negative one: width 100
    // leaves view_right at 140 and view_width 0.
    b.view_right = std::max(b.view_left, client_width);
    b.view_bottom = std::max(b.view_top, client_height);
    b.view_width = b.view_right - b.view_left;
    b.view_height = b.view_bottom - b.view_top;
    b.view_region = platform::PixelRect{b.view_left, b.view_top, b.view_right, b.view_bottom};
    // The half puts the centre in the middle of a pixel: a client 1000 px wide gives (140 + 1000)
    // / 2 + 0.5 = 570.5, which truncates to pixel 570.
    view_state.screen_centre[0] = (b.view_left + b.view_right) / 2 + 0.5;
    view_state.screen_centre[1] = (b.view_top + b.view_bottom) / 2 + 0.5;
    return grow_picture(client_width, client_height);
}
