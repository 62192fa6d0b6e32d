// The paint message of the main window: the status panes unless only the view is asked
// for, the view rectangle either rendered anew into the memory picture (while a run is
// going, or when the picture is stale) or copied from it, then the overlays. A stale
// picture is rendered from a fresh projection of the displayed grid.
#pragma once

#include "platform/shell/shell_types.h"

// What the paint message draws besides the view: the status panes (before the view) and
// the overlays such as the tool and the axis triad (after it), each on pane_dc. Null
// entries draw nothing.
struct ViewPaintHooks {
    void (*draw_status_panels)() = nullptr;
    void (*draw_overlays)() = nullptr;
    // Drawn into the memory picture right after a full render of a workpiece.
    void (*draw_picture_overlays)() = nullptr;
};

extern ViewPaintHooks view_paint_hooks;

// Paints the main window `window` (the WM_PAINT handler).
void paint_view(platform::WindowId window);

// Renders the memory picture anew (projection first when `project` is set), as the paint
// message does; nothing is copied to the window.
void render_view_picture(int project);

// The view rectangle of the memory picture copied onto the open pane_dc (and shown).
void copy_view_to_window();

// 1 while a machining run is going and not paused (every paint then renders anew).
int run_in_progress();
