// The tilt applied to a model while it is loaded: a rotation about one machine axis through
// a centre point. The tilted-load command, the rotary dialog and the command line set it;
// the workpiece-file reader and the STL import apply it, and a finished load clears the
// tilt-on-load switch. Angles are held as their sine and cosine, lengths in mm.
#pragma once

constexpr int ROTATION_AXIS_X = 0;
constexpr int ROTATION_AXIS_Y = 1;
constexpr int ROTATION_AXIS_Z = 2;

struct ModelRotation {
    int axis = ROTATION_AXIS_X;           // ROTATION_AXIS_*: the axis turned about
    double sine = 0.0;                    // sine of the tilt angle
    double cosine = 1.0;                  // cosine of the tilt angle
    double centre[3] = {0.0, 0.0, 0.0};  // mm, work coordinates of the point turned about
    int tilt_on_load = 0;                 // 1: the next model load is tilted
};

extern ModelRotation model_rotation;

// Returns model_rotation to no tilt about X through the origin, switch off.
void reset_model_rotation();

// Turns the 3-vector v in place about the model_rotation axis through the origin:
// about X y' = c y - s z, z' = s y + c z; about Y x' = c x + s z, z' = c z - s x;
// about Z x' = c x - s y, y' = s x + c y (c cosine, s sine). Any other axis leaves v.
void rotate_vector_about_axis(double v[3]);

// Turns the point p in place about the model_rotation axis through its centre.
void rotate_model_point(double p[3]);
