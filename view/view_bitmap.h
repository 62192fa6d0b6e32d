// The memory picture that holds the last rendered view, with the client and view
// rectangles of the main window, and the redraw requests the shell and the view share.
// The picture is at least the desktop's size and at least the client's, and only grows;
// `memory` is the drawing context on it (its surface pointer always points at `picture`).
// The view rectangle is the client area right of the status column and below the NC data
// strip; changing it also moves ViewState's screen centre.
#pragma once

#include "platform/drawing/canvas.h"
#include "platform/shell/shell_types.h"

// Width of the status column left of the view and height of the NC strip above it, px.
constexpr int VIEW_LEFT_EDGE = 140;
constexpr int VIEW_TOP_EDGE = 15;

struct ViewBitmap {
    platform::WindowId window = 0;     // the main window the picture belongs to
    platform::Surface picture;         // the memory picture, 0x00RRGGBB
    platform::Canvas memory;           // drawing context on `picture`
    platform::PixelRect picture_rect;  // px, (0, 0, picture width, picture height)
    platform::PixelRect client_rect;   // px, client area of the main window
    int view_left = VIEW_LEFT_EDGE;    // px, view rectangle (right and bottom exclusive)
    int view_top = VIEW_TOP_EDGE;
    int view_right = VIEW_LEFT_EDGE;
    int view_bottom = VIEW_TOP_EDGE;
    int view_width = 0;               // px, view_right - view_left
    int view_height = 0;              // px, view_bottom - view_top
    platform::PixelRect view_region;  // px, the clip equal to the view rectangle
    int picture_step = 1;             // display step of the last full render
    int picture_mesh_mode = 0;        // MESH MODE of the last full render
};

struct RedrawFlags {
    int stale = 1;       // 1: the next paint renders the memory picture anew
    int view_only = 0;   // 1: the next paint skips the status panes
    int panes = 0;       // 1: the next paint draws the panes even when view_only is set
    int rotated = 0;     // set by turning the view, cleared by every full render
    int zoomed_out = 0;  // set by zooming out, cleared by every full render
};

extern ViewBitmap view_bitmap;
extern RedrawFlags redraw_flags;

// Empty picture, view rectangle (140, 15, 140, 15), flags at their start values.
void reset_view_bitmap();

// Makes the memory picture at least desktop_width x desktop_height (and at least the
// client), clears it to the background colour. Returns 1, or 0 when the size is refused.
int create_view_bitmap(int desktop_width, int desktop_height);

// Takes a new client size (px): client and view rectangles, view region, screen centre;
// grows the picture when the client outgrows it. Returns 1, or 0 when the picture could
// not grow (it is then unchanged and drawing stays clipped to it).
int set_view_client_size(int client_width, int client_height);
