// The view's entries for the application shell: start-up and shut-down of the drawing
// resources, the memory picture of the main window, resizing, painting, fitting and
// projection, and the partial repaint a run or a hand tool asks for. Each returns at once
// in batch mode (where nothing is drawn).
#pragma once

#include "platform/shell/shell_types.h"

// Every record of the view to its start values (tests call this in SetUp).
void reset_view();

// Start-up, after the settings, the colour file and the definition files are read: the
// start angles and PERSPECTIVE, the pens, brushes and cursors.
void view_create_resources();

// Shut-down, after the message loop: the drawing resources and the memory picture.
void view_delete_resources();

// WM_CREATE of the main window: the memory picture of the desktop's size (at least the
// client's), the view rectangle from the client size, the view trigonometry. Returns 1, or
// 0 when the picture cannot be made.
int view_window_created(platform::WindowId window);

// WM_SIZE: the new client size (px): view rectangle and screen centre; the picture grows
// when needed. The picture is not marked stale: while the window is being resized each
// paint only copies the picture, and the resize redraw (timer 6 of the main window)
// renders it anew once the sizes have settled.
void view_window_resized(platform::WindowId window, int client_width, int client_height);

// WM_SIZE with [Define] UPDATE on: the zoom fitted to the new view rectangle (scale and
// display step). The projection and the full render are left to the resize redraw.
void view_fit_zoom_to_view();

// WM_PAINT.
void view_paint(platform::WindowId window);

// After loading or changing the workpiece: centre on it, fit the zoom, new display step
// and projection; the next paint renders anew.
void view_fit_to_workpiece();

// After a change of angle, scale or centre: trigonometry, projection; the next paint
// renders anew.
void view_project();

// During a run or a hand tool: repaint what the grid changes touched (the changed
// rectangle) into the memory picture and show it in `window`; with defer set the copy is
// left to the tool redraw (tool_screen_box).
void view_redraw_changed(platform::WindowId window, int defer);

// Fills the cutting kernel's display hooks, so stamps re-project the nodes they cut and
// widen the changed rectangle, and the overlays' paint and run hooks (not in batch mode,
// where the hooks stay empty).
void install_view_display_hooks();
