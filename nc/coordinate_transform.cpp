// Scaling of single axis values; the registers themselves are set by the block
// interpreter and applied to whole moves by the move transform.
#include "nc/coordinate_transform.h"

#include "definitions/controller_definition.h"

CoordinateTransform coordinate_transform;

void scale_axis_value(int a, double& value) {
    if (a < 0 || a > 2 || !controller_definition.scale_effect[a]) return;
    const CoordinateTransform& t = coordinate_transform;
    double factor = t.common_factor_in_use ? t.common_factor : t.axis_factors[a];
    value = t.scaling_centre[a] + (value - t.scaling_centre[a]) * factor;
}

void reset_coordinate_transform() {
    coordinate_transform = CoordinateTransform{};
    for (int a = 0; a < 3; ++a) {
        coordinate_transform.axis_factors[a] = controller_definition.scale_factors[a];
    }
}
