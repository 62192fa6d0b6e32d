// The NC display hooks served by the view: pens from drawing_pens, the projection of
// ViewState, polylines on the pane context with their area marked for showing.
#include "view/nc_drawing_hooks.h"

#include <algorithm>
#include <array>
#include <vector>

#include "nc/nc_display_hooks.h"
#include "nc/run_shell_hooks.h"
#include "platform/switches.h"
#include "view/drawing_resources.h"
#include "view/pane_dc.h"
#include "view/view_state.h"

namespace {

// Serves the NC side's drawing calls with the view's pens, projection and canvas. Once
// install_nc_drawing_hooks has filled nc_display_hooks, the NC code can select a pen, project its
// points and pass the integer pairs to draw_polyline, which uses the pen then set on the pane
// canvas. nc_path_pen splits a pen id into set and line style, and pen_of_style answers null for a
// style it does not know.
const platform::Pen* pen_of_style(const PathPens& set, int style) {
    switch (style) {
        case PATH_STYLE_SOLID:
            return &set.solid;
        case PATH_STYLE_DOT:
            return &set.dot;
        case PATH_STYLE_DASH_DOT:
            return &set.dash_dot;
        default:
            return nullptr;
    }
}

void select_path_pen(int id) {
    const platform::Pen* pen = nc_path_pen(id);
    // An id without a pen selects the null pen, so the pen of an earlier path does not stay in
    // use.
    platform::canvas_set_pen(pane_dc.canvas, pen ? *pen : drawing_pens.null_pen);
}

void select_construction_pen() {
    platform::canvas_set_pen(pane_dc.canvas, drawing_pens.construction);
}

// Draws count points (x, y pairs, px) and marks their bounding box, widened by the pen.
void draw_polyline(const int* xy, int count) {
    if (!pane_dc_open() || xy == nullptr || count < 1) return;
    // Up to 16 points stay on the stack; longer polylines go to the vector, and points refers to
    // whichever is used.
    std::array<platform::PixelPoint, 16> few;
    std::vector<platform::PixelPoint> many;
    platform::PixelPoint* points = few.data();
    if (count > static_cast<int>(few.size())) {
        many.resize(static_cast<std::size_t>(count));
        points = many.data();
    }
    // The box starts at the first point, which is why a count below 1 has to be turned away above.
    platform::PixelRect box{xy[0], xy[1], xy[0], xy[1]};
    for (int k = 0; k < count; ++k) {
        points[k] = platform::PixelPoint{xy[2 * k], xy[2 * k + 1]};
        box.left = std::min(box.left, points[k].x);
        box.top = std::min(box.top, points[k].y);
        box.right = std::max(box.right, points[k].x);
        box.bottom = std::max(box.bottom, points[k].y);
    }
    platform::canvas_polyline(pane_dc.canvas, points, count);
    // The width is read from the canvas, so the pen must be selected before the polyline is drawn.
    const int reach = std::max(1, pane_dc.canvas.pen.width);
    pane_dc_mark(platform::PixelRect{box.left - reach, box.top - reach, box.right + reach + 1,
                                     box.bottom + reach + 1});
}

}  // namespace

const platform::Pen* nc_path_pen(int id) {
    if (id < 0) return nullptr;
    // Undoes nc_path_pen_id: id 7 gives set 7 / 3 = 2 and style 7 % 3 = 1, the dotted pen.
    const int pens = id / PATH_STYLE_COUNT;
    const int style = id % PATH_STYLE_COUNT;
    const DrawingPens& p = drawing_pens;
    switch (pens) {
        case PATH_PENS_CUT:
            return pen_of_style(p.cut_path, style);
        case PATH_PENS_TOP:
            return pen_of_style(p.top_path, style);
        case PATH_PENS_CONTROL:
            return pen_of_style(p.control_path, style);
        default:
            break;
    }
    // Sets outside the three fixed ones index plugin_paths; a number below the first reader set
    // turns negative here and gives null.
    const int reader = pens - PATH_PENS_READER_FIRST;
    if (reader < 0 || reader >= static_cast<int>(p.plugin_paths.size())) return nullptr;
    return pen_of_style(p.plugin_paths[static_cast<std::size_t>(reader)], style);
}

void install_nc_drawing_hooks() {
    if (batch_mode) {
        reset_nc_display_hooks();
        return;
    }
    NcDisplayHooks& h = nc_display_hooks;
    h.select_pen = select_path_pen;
    h.select_construction_pen = select_construction_pen;
    h.project_to_screen = project_to_screen_int;
    h.polyline = draw_polyline;
}
