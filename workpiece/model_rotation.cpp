// The model tilt record and its two rotations. The rotations are pure arithmetic on the
// caller's vectors; the only state is the record, which the load commands fill and the
// readers only read (apart from clearing the tilt-on-load switch when a load ends).
#include "workpiece/model_rotation.h"

ModelRotation model_rotation;

void reset_model_rotation() {
    model_rotation = ModelRotation{};
}

void rotate_vector_about_axis(double v[3]) {
    const double c = model_rotation.cosine;
    const double s = model_rotation.sine;
    const double x = v[0], y = v[1], z = v[2];
    switch (model_rotation.axis) {
    case ROTATION_AXIS_X:
        v[1] = c * y - s * z;
        v[2] = s * y + c * z;
        break;
    case ROTATION_AXIS_Y:
        v[0] = c * x + s * z;
        v[2] = c * z - s * x;
        break;
    case ROTATION_AXIS_Z:
        v[0] = c * x - s * y;
        v[1] = s * x + c * y;
        break;
    default:
        break;
    }
}

void rotate_model_point(double p[3]) {
    for (int k = 0; k < 3; ++k) p[k] -= model_rotation.centre[k];
    rotate_vector_about_axis(p);
    for (int k = 0; k < 3; ++k) p[k] += model_rotation.centre[k];
}
