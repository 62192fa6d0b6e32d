// Marks drawn over the workpiece: the machine origin with its three axes (green), the work
// origin with its axes (red; dotted while the work offset is zero, so the machine axes
// show through), a small cross at the tool point, and the wireframe box of the grid (the
// grid's corners at its lowest surface and at its top, red dotted, two pixels wide).
#pragma once

#include "platform/drawing/canvas.h"
#include "platform/drawing/pixel_rect.h"

struct OriginMarks {
    platform::PixelPoint machine_origin, machine_axes[3];  // px
    platform::PixelPoint work_origin, work_axes[3];        // px
    platform::PixelPoint tool_point;                       // px
};

extern OriginMarks origin_marks;

void reset_origin_marks();

// Projects the marks for the current view, work offset and program position.
void compute_origin_marks();

// 1 when `at` (client px) lies within 20 px (the sum of the x and y distances) of the
// control point's cross, as projected for the current view.
int near_control_point_mark(platform::PixelPoint at);

// The marks on `dc` (with a workpiece and BASIC AXIS on); projected here first.
void draw_origin_marks(platform::Canvas& dc);

// The grid's wireframe box on `dc` (with a workpiece).
void draw_grid_box(platform::Canvas& dc);
