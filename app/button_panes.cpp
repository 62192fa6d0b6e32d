// One status-column button drawn through the pane drawing context.
#include "app/button_panes.h"

#include <cstdio>

#include "platform/drawing/canvas.h"
#include "platform/switches.h"
#include "view/pane_dc.h"

void draw_button_pane(platform::WindowId window, const PaneRect& rect, const std::string& text,
                      int pressed) {
    // Batch mode is tested first, so no drawing is begun there. When begin_pane_drawing fails, the
    // function leaves without the matching end_pane_drawing.
    if (batch_mode || !begin_pane_drawing(window)) return;
    const platform::PixelRect r{rect.left, rect.top, rect.right, rect.bottom};
    platform::canvas_draw_status_text(
        pane_dc.canvas, r, text,
        pressed ? platform::StatusStyle::sunken : platform::StatusStyle::raised);
    // The changed rectangle is marked while the drawing is still open, before end_pane_drawing
    // closes it.
    pane_dc_mark(r);
    end_pane_drawing(window);
}

std::string pitch_button_text(double pitch) {
    char text[64];
    // A pitch of 0.1 reads 0.100, between the two tabs.
    std::snprintf(text, sizeof text, ui_text("\tPitch:%5.3f\t", "\t精度:%5.3f\t"), pitch);
    return text;
}
