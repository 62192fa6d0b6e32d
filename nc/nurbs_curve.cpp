// NURBS buffers and the reading of a NURBS definition. Until the NURBS moves are built
// the reader records an empty curve of the default order, so a NURBS block gives a
// move of type 132 that ends where it starts.
#include "nc/nurbs_curve.h"

NurbsCurve nurbs_curve;

void alloc_nurbs_buffers() {
    NurbsCurve& c = nurbs_curve;
    c.x.assign(NURBS_MAX_POINTS, 0.0);
    c.y.assign(NURBS_MAX_POINTS, 0.0);
    c.z.assign(NURBS_MAX_POINTS, 0.0);
    c.weights.assign(NURBS_MAX_POINTS, 1.0);
    c.knots.assign(NURBS_MAX_KNOTS, 0.0);
    c.allocated = 1;
}

void free_nurbs_buffers() {
    nurbs_curve = NurbsCurve{};
}

void read_nurbs_block(int pos, const char* block, char knot_letter) {
    (void)pos;
    (void)block;
    (void)knot_letter;
    if (!nurbs_curve.allocated) alloc_nurbs_buffers();
    nurbs_curve.order = 4;
    nurbs_curve.point_count = 0;
    nurbs_curve.knot_count = 0;
}
