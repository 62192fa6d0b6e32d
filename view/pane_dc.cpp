// The shared window drawing context. Opening sets the drawing state every pane expects;
// closing presents the union of the marked rectangles on screen.
#include "view/pane_dc.h"

#include "definitions/pane_layout.h"
#include "platform/shell/windows.h"
#include "platform/switches.h"
#include "view/drawing_resources.h"
#include "view/status_panes.h"

// Keeps the one drawing context that all window drawing shares, with two ways to open it.
// begin_pane_drawing and end_pane_drawing count their nesting, and the last end presents the
// marked area; the paint pair instead returns that area to its caller. Drawing in between adds to
// the same mark.
PaneDC pane_dc;

namespace {

void prepare_canvas(platform::Surface* surface) {
    platform::Canvas& c = pane_dc.canvas;
    // The record pointer is carried across init_canvas, which sets the canvas up anew.
    std::vector<std::string>* record = c.record;
    platform::init_canvas(c, surface);
    c.record = record;
    c.background_color = view_colour(color_table.colors[COLOR_BACKGROUND]);
    c.background_mode = platform::BackgroundMode::opaque;
    c.pen = drawing_pens.null_pen;
    if (pane_font.created) c.font = pane_font.font;
}

}  // namespace

void reset_pane_dc() {
    pane_dc = PaneDC{};
    platform::init_canvas(pane_dc.canvas, nullptr);
}

int begin_pane_drawing(platform::WindowId window) {
    if (batch_mode) return 0;
    // A nested begin keeps the window, canvas state and marks of the outer one; its own window
    // argument is not used.
    if (pane_dc.depth > 0) {
        ++pane_dc.depth;
        return pane_dc.canvas.surface != nullptr;
    }
    platform::Surface* surface = platform::window_surface(window);
    if (surface == nullptr) return 0;
    pane_dc.window = window;
    pane_dc.depth = 1;
    pane_dc.in_paint = 0;
    pane_dc.client = platform::get_client_rect(window);
    pane_dc.drawn = platform::PixelRect{};
    pane_layout.nc_text.right = pane_dc.client.right;
    prepare_canvas(surface);
    return 1;
}

void end_pane_drawing(platform::WindowId window) {
    if (pane_dc.depth <= 0) return;
    // After two begins the first end only lowers the depth to 1; the second reaches 0 and
    // presents.
    if (--pane_dc.depth > 0) return;
    // Window and mark are saved before the fields are cleared, so the context is already closed
    // when present_window runs.
    const platform::PixelRect shown = pane_dc.drawn;
    const platform::WindowId w = pane_dc.window != 0 ? pane_dc.window : window;
    pane_dc.window = 0;
    pane_dc.canvas.surface = nullptr;
    pane_dc.drawn = platform::PixelRect{};
    if (!platform::rect_empty(shown)) platform::present_window(w, &shown);
}

void pane_dc_mark(const platform::PixelRect& r) {
    // The mark stays a single rectangle, so two distant marks also show what lies between them.
    pane_dc.drawn = platform::rect_union(pane_dc.drawn, r);
}

void begin_paint_context(platform::WindowId window, platform::Surface* surface,
                         const platform::PixelRect& area) {
    pane_dc.window = window;
    // With the depth at 1, a bracket opened during the paint only nests, and its end presents
    // nothing.
    pane_dc.depth = 1;
    pane_dc.in_paint = 1;
    pane_dc.client = platform::get_client_rect(window);
    pane_dc.drawn = area;
    pane_layout.nc_text.right = pane_dc.client.right;
    prepare_canvas(surface);
}

platform::PixelRect end_paint_context() {
    const platform::PixelRect shown = pane_dc.drawn;
    pane_dc.window = 0;
    pane_dc.depth = 0;
    pane_dc.in_paint = 0;
    pane_dc.canvas.surface = nullptr;
    pane_dc.drawn = platform::PixelRect{};
    return shown;
}
