// The geometry of the 3-D view: the two view angles with their trigonometry, the scale in
// pixels per millimetre and the projection of a grid-local model point (x = i x pitch,
// y = j x pitch, z = height) to the screen and back. The view centre and the eye distance
// are view_fit's (workpiece/view_fit.h), which laying out a block sets; nothing here keeps
// a copy. Special angles are compared exactly: tilt 0 is the plan view, tilt 90 the side
// view, and azimuths 0, 90, 180 and 270 never use perspective. Screen values are truncated
// toward zero and saturate at the limits of their integer type. Every function returns at
// once, changing nothing, in batch mode.
#pragma once

#include <cstdint>

#include "platform/drawing/pixel_rect.h"

// The eye is never closer to a projected point than this part of the eye distance, so the
// perspective divisor stays positive for points level with or behind the eye.
constexpr double PERSPECTIVE_MIN_DEPTH_RATIO = 0.01;

struct ViewState {
    float azimuth = 315.0f;             // degrees, 0 <= azimuth < 360 (ANGLE-A)
    float tilt = 45.0f;                 // degrees, 0 plan view .. 90 side view (ANGLE-B)
    float initial_azimuth = 315.0f;     // degrees, ANGLE-A as read at start-up
    float initial_tilt = 45.0f;         // degrees, ANGLE-B as read at start-up
    double azimuth_d = 315.0;           // degrees, copy made by setup_view (special-angle tests)
    double tilt_d = 45.0;               // degrees, copy made by setup_view
    double cos_az = 1.0, sin_az = 0.0;  // of the azimuth
    double cos_tilt = 1.0, sin_tilt = 0.0;   // of minus the tilt (sin_tilt <= 0)
    double view_dir[3] = {0.0, 0.0, 1.0};    // unit vector from the model toward the viewer
    float cos_az_f = 1.0f, sin_az_f = 0.0f;  // single-precision copies for grid nodes
    float cos_tilt_f = 1.0f, sin_tilt_f = 0.0f;
    double scale = 1.0;                        // px per mm
    double screen_centre[2] = {0.5, 0.5};      // px: where view_fit.centre projects to
    int perspective = 1;                       // PERSPECTIVE: 1 on
    int sector = 0;                            // view sector 0..11 (view_sector)
    double picked_point[3] = {0.0, 0.0, 0.0};  // grid-local mm, last point under the cursor
    int picked_node[2] = {-1, 0};              // node i, j last picked; i = -1 none
    platform::PixelPoint cursor;               // client px of the last pick
    platform::PixelPoint previous_cursor;      // client px of the pick before it
    int suppress_next_pick = 0;                // 1: the next pick reports no node (and clears this)
};

extern ViewState view_state;

// Start values: angles 315 / 45, scale 1, perspective on, nothing picked.
void reset_view_state();

// Takes the start angles and PERSPECTIVE from define_settings (read at start-up).
void take_view_settings();

// The view sector of an azimuth in degrees: 0 at 0, 1 below 45, 2 below 90, 3 at 90,
// 4 below 135, 5 below 180, 6 at 180, 7 below 225, 8 below 270, 9 at 270, 10 below 315,
// 11 otherwise (so 45 is in 2, 135 in 5, 225 in 8 and 315 in 11).
int view_sector(double azimuth);

// Recomputes the trigonometry and view_dir from the two angles and, when a workpiece
// exists, the drawing order and the sector.
void setup_view();

// Projects a grid-local point (mm) to screen values in px, before truncation. The shared
// core of every projection below.
void project_to_screen_exact(double x, double y, double z, double* sx, double* sy);

// Projects a grid-local point (mm) to the screen, 16-bit (saturated) px.
void project_to_screen(double x, double y, double z, std::int16_t* sx, std::int16_t* sy);

// The same with 32-bit px (saturated); used for the side walls and the tool.
void project_to_screen_int(double x, double y, double z, int* sx, int* sy);

// Projects a grid node in single precision (the differences and the trigonometric terms
// rounded to 32-bit floats, the scaling in double), 16-bit saturated px. This is what the
// node table holds, whoever fills it.
void project_node(double x, double y, double z, std::int16_t* sx, std::int16_t* sy);

// Client pixel to the model point on the plane through the centre facing the viewer
// (the inverse of the orthographic projection; perspective is not undone).
void screen_to_model_point(int sx, int sy, double point[3]);

// The plan point (grid-local x, y in mm) whose point at height z projects to the screen
// point (sx, sy) px, before truncation. Returns 1, or 0 where no such point is in front of
// the eye or the side view leaves the depth open.
int screen_to_plan_at_height(double sx, double sy, double z, double* x, double* y);

// view_fit.centre := the middle of the workpiece (or of the TARGET AREA box).
void centre_view_on_workpiece();
// view_fit.centre := node (i, j) at its height (the height looked up at i, j clamped).
void centre_view_on_cell(int i, int j);
// view_fit.centre := picked_point.
void centre_view_on_picked_point();
// view_fit.centre := the control point (the program position plus the work offset, in
// grid-local mm), where the origin marks draw the tool point's cross.
void centre_view_on_control_point();

// Saturating conversions of a screen value (truncated toward zero; NaN gives 0).
int saturate_to_int(double v);
std::int16_t saturate_to_int16(double v);
