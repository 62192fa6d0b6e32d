// Scaling (G51), mirror image (G51.1) and rotation (G68) registers that the block
// interpreter sets, and the transform that turns the CurrentMove into the copy that is
// cut and drawn. Scaling is applied when the axis words are read; the transform adds the
// tool length offset on the tool axis, then the rotations (last to first), then the
// mirror image. Up to two rotations are stacked; a rotation in the working plane always
// stands alone.
#pragma once

// rotation_state values.
constexpr int ROTATION_NONE = 0;
constexpr int ROTATION_DEFINING = 1;  // a G68 block is being read
constexpr int ROTATION_ACTIVE = 2;
constexpr int ROTATION_CANCEL = 3;  // G69 read, applied by the next transform
constexpr int MAX_ROTATIONS = 2;

struct Rotation {
    double centre[3] = {};          // mm
    double angle = 0.0;             // degrees
    int axis_choice = 0;            // 0 working plane, 1 about X, 2 about Y, 3 about Z
    int plane_axes[3] = {0, 1, 2};  // first and second in-plane axis, axis turned about
    double sine = 0.0;
    double cosine = 1.0;
};

struct CoordinateTransform {
    int scaling_on = 0;            // G51 active
    int common_factor_in_use = 0;  // the common factor replaces the per-axis factors
    double common_factor = 1.0;
    double axis_factors[3] = {1.0, 1.0, 1.0};  // per-axis factors (I, J, K of G51)
    double scaling_centre[3] = {};             // mm
    int mirror_on[3] = {};                     // per-axis mirror image (G51.1)
    int mirror_in_force = 0;                   // 1 while any axis is mirrored
    double mirror_positions[3] = {};           // mm
    int rotation_state = ROTATION_NONE;
    int rotation_count = 0;  // 0..2
    Rotation rotations[MAX_ROTATIONS];
};

extern CoordinateTransform coordinate_transform;

// Scales value about the scaling centre of axis a when the controller's SCALE EFFECT is
// on for that axis: by the common factor when in use, else by the axis factor.
void scale_axis_value(int a, double& value);

// Scales the two coordinates a0, a1 of point into out (out[0] for a0, out[1] for a1) when
// scaling is on and the block is not a G92 block; else copies them.
void scale_point(int a0, int a1, const double point[3], double out[2]);

// Writes the transformed copy of the CurrentMove: its start is the previous transformed
// end; a pending G69 takes the tool where the rotated moves left it and transforms nothing
// else; a call without a move (motion 0) leaves the transformed end as it was; otherwise
// the end (and an arc's centre) gets the length offset, the rotations and the mirror
// image. A mirrored arc is reversed once (arc_flip_pending).
void transform_current_move();

// Applies the active rotations and the mirror image to one point (in and out).
void transform_point(double point[3]);

// 1 when exactly one of the two in-plane axes of the working plane is mirrored.
int mirror_flips_arcs();

// Back to no scaling, no mirror, no rotation; the per-axis factors become the
// controller's SCALE(X), SCALE(Y), SCALE(Z).
void reset_coordinate_transform();
