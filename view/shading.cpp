// Shade levels and cell colours. A shade is the base level 24.5 x n.z raised toward 49 by a
// specular term (the cosine between the view direction and the light's mirror direction,
// to the 8th power). Corner codes come from the attribute bytes: the pen (bits 1-3) by
// pen colour, the cutting direction (bits 4-5 only) by direction.
#include "view/shading.h"

#include <cmath>

#include "definitions/define_settings.h"
#include "definitions/shading_light.h"
#include "nc/run_state.h"
#include "view/drawing_resources.h"
#include "view/view_state.h"
#include "workpiece/height_grid.h"

int flat_level = 49;

namespace {

struct Corner {
    float h;
    CellAttribute a;
};

int corner_code(CellAttribute a) {
    return define_settings.color_mode == 0 ? cell_pen(a) : cell_direction(a);
}

bool in_discolour_band(float h) {
    return discolour_levels.lower_level <= h && h <= discolour_levels.upper_level;
}

// The ramp offset of a triangle that faces the viewer; `all_within` says whether its
// corner heights lie within the discolouration levels.
int ramp_offset(bool interference, bool painted, int band, bool all_within) {
    if (interference) return RAMP_RED;
    if (painted) return RAMP_PAINT;
    if (band != 0) return SHADES_PER_RAMP * (band + 1);
    if (discolour_levels.mode == 1 && all_within) return RAMP_DISCOLORATION;
    return RAMP_WORK;
}

void unit_normal(float dx, float dy, float dz, float n[3]) {
    const float len = std::sqrt(dx * dx + dy * dy + dz * dz);
    const float inv = len > 0.0f ? 1.0f / len : 0.0f;
    n[0] = dx * inv;
    n[1] = dy * inv;
    n[2] = dz * inv;
}

float facing(const float n[3]) {
    const double* v = view_state.view_dir;
    return static_cast<float>(double(n[0]) * v[0] + double(n[1]) * v[1] + double(n[2]) * v[2]);
}

// Brush and facing value of one triangle with corners p (the right-angle corner first).
void shade_triangle(const float n[3], const Corner& c0, const Corner& c1, const Corner& c2,
                    bool interference, int* brush, float* face) {
    *face = facing(n);
    if (!(*face > 0.0f)) return;
    const bool painted = (c0.a & c1.a & c2.a & CELL_PAINT_MARK) != 0;
    const int band = triangle_band(corner_code(c0.a), corner_code(c1.a), corner_code(c2.a));
    const bool within =
        in_discolour_band(c0.h) && in_discolour_band(c1.h) && in_discolour_band(c2.h);
    *brush = shade_level(n) + ramp_offset(interference, painted, band, within);
}

}  // namespace

int triangle_band(int c0, int c1, int c2) {
    int shared = -1;
    if (c0 == c1 || c0 == c2)
        shared = c0;
    else if (c1 == c2)
        shared = c1;
    if (shared > 0) return shared;
    const int nonzero = (c0 != 0) + (c1 != 0) + (c2 != 0);
    if (nonzero == 1) return c0 + c1 + c2;
    return 0;
}

int shade_level(const float n[3]) {
    const double base = std::trunc(double(n[2]) * 49.0 * 0.5);
    const double* light = shading_light.vector;
    const double r[3] = {double(2.0f * n[0]) - light[0], double(2.0f * n[1]) - light[1],
                         double(2.0f * n[2]) - light[2]};
    const double* v = view_state.view_dir;
    const double s = v[0] * r[0] + v[1] * r[1] + v[2] * r[2];
    if (!(s > 0.0)) return static_cast<int>(base);
    // c = s / |r|; its 8th power needs only c² = s² / |r|².
    const double c2 = s * s / (r[0] * r[0] + r[1] * r[1] + r[2] * r[2]), c4 = c2 * c2;
    const double level = std::trunc(base + (49.0 - base) * (c4 * c4));
    return level > 49.0 ? 49 : static_cast<int>(level);
}

void cell_shade_colours(int i0, int /*i1*/, int w, int j0, int /*j1*/, int h, int brush[2],
                        float* facing_a, float* facing_b) {
    const HeightGrid& g = height_grid;
    const std::size_t nx = static_cast<std::size_t>(g.nx);
    const std::size_t k00 = static_cast<std::size_t>(j0) * nx + i0;
    const std::size_t k01 = k00 + static_cast<std::size_t>(h) * nx;
    const Corner c00{g.heights[k00], g.attributes[k00]};
    const Corner c10{g.heights[k00 + w], g.attributes[k00 + w]};
    const Corner c01{g.heights[k01], g.attributes[k01]};
    const Corner c11{g.heights[k01 + w], g.attributes[k01 + w]};
    const bool interference = run_state.cutting_state == CUTTING_INTERFERENCE;

    if (c00.h == c10.h && c01.h == c11.h && c10.h == c11.h) {
        const bool painted = (c00.a & c10.a & c01.a & CELL_PAINT_MARK) != 0;
        const int band = triangle_band(corner_code(c00.a), corner_code(c10.a), corner_code(c01.a));
        const int offset = ramp_offset(interference, painted, band, in_discolour_band(c00.h));
        brush[0] = brush[1] = flat_level + offset;
        *facing_a = *facing_b = static_cast<float>(view_state.cos_tilt);
        return;
    }
    const float aspect = w != h ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
    const float wz = static_cast<float>(w * g.pitch);
    float na[3], nb[3];
    unit_normal(c00.h - c10.h, (c00.h - c01.h) * aspect, wz, na);
    unit_normal(c01.h - c11.h, (c10.h - c11.h) * aspect, wz, nb);
    shade_triangle(na, c00, c10, c01, interference, &brush[0], facing_a);
    shade_triangle(nb, c11, c10, c01, interference, &brush[1], facing_b);
}
