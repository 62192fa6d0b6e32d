// The tool profile, point by point from the tip upward: the bottom, the corner arc (or the
// oval and its corner, or the radius form), the flank, the shank and neck of the length
// record, the top and the holder sections; then one ring of 36 points per profile point.
// Arc points are spaced by the grid pitch, within fixed counts, so that a fine grid does
// not make the wire model heavy and a coarse one still shows the arc.
#include "view/tool_mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "workpiece/current_tool.h"
#include "workpiece/height_grid.h"

// The one mesh shared by building, projecting and drawing: build_tool_profile fills the profile
// and ring points, project_tool_mesh the screen points and attachment boxes.
ToolMesh tool_mesh;

namespace {

struct ProfileBuilder {
    ToolMesh& m;
    void add(double r, double z) {
        // Points beyond the 47th are dropped silently, so a long holder loses its upper end rather
        // than writing past the arrays.
        if (m.count >= TOOL_PROFILE_MAX) return;
        m.r[m.count] = r;
        m.z[m.count] = z;
        ++m.count;
    }
    double last_r() const { return m.count > 0 ? m.r[m.count - 1] : 0.0; }
    double last_z() const { return m.count > 0 ? m.z[m.count - 1] : 0.0; }
};

double root(double v) {
    // Rounding at the end of an arc can push the argument just below 0; the clamp gives 0 there
    // instead of NaN.
    return std::sqrt(std::max(0.0, v));
}

double grid_pitch() {
    // A missing pitch counts as 1 mm, which keeps the divisions for the point counts finite.
    return height_grid.pitch > 0.0 ? height_grid.pitch : 1.0;
}

bool is_length_kind_2_or_3(int kind) {
    return kind == LENGTH_KIND_LENGTH2 || kind == LENGTH_KIND_LENGTH3 ||
           kind == LENGTH_KIND_LENGTH2A || kind == LENGTH_KIND_LENGTH3A;
}

// The bottom: the flat of a vertical tool, the radius form's flat top, a cone or flat tip.
void add_bottom(ProfileBuilder& b) {
    const ToolShape& s = current_tool.shape;
    const CutterGeometry& g = cutter_geometry;
    const double r1 = g.lower_tangent_radius;
    // Only the inner edge of the flat is added here; the code below then adds the outer point at
    // r1, as for other tools.
    if (s.type == TOOL_TYPE_VERTICAL) b.add(r1 - s.tip_width, 0.0);
    if (s.type == TOOL_TYPE_RADIUS) {
        // Lifts the tip point already placed at (0, 0) to the flat top, so build_tool_profile must
        // add that point first.
        b.m.z[0] = s.corner_height;
        b.add(s.corner_offset, s.corner_height);
        if (s.corner_radius < s.corner_height) b.add(s.corner_offset, s.corner_radius);
        return;
    }
    // The oval starts its curve from the tip point itself, and with no lower tangent radius there
    // is no bottom to add.
    if (s.type == TOOL_TYPE_OVAL || r1 <= 0.0) return;
    const double rp = g.flat_tip_radius;
    if (rp <= 0.0) {
        b.add(r1, r1 * g.bottom_slope);
    } else {
        b.add(rp, 0.0);
        // The cone rises from the edge of the flat tip: with rp 2, r1 5 and slope 0.5 the points
        // are (2, 0) and (5, 1.5).
        b.add(r1, (r1 - rp) * g.bottom_slope);
    }
}

// The elliptic bottom of an oval tool and, for an OVALR tool, its corner arc.
void add_oval(ProfileBuilder& b) {
    const ToolShape& s = current_tool.shape;
    const CutterGeometry& g = cutter_geometry;
    const double r1 = g.lower_tangent_radius, a = g.oval_radius, h = g.oval_height;
    int n = static_cast<int>(r1 / grid_pitch());
    // Gives 4, 5 or 6 steps: r1 10 at pitch 1 is cut to 6, while r1 3 is raised to 4.
    if (n < 5) n = 4;
    n = std::min(n, 6);
    for (int k = 1; k <= n; ++k) {
        const double r = k == n ? r1 : k * r1 / n;
        // Height on the ellipse with half axes a and h: a 10, h 4 and r 6 give (1 - 0.8) * 4 =
        // 0.8. The last step uses r1 itself, so the curve ends exactly where the next part begins.
        b.add(r, r >= a ? h : (1.0 - root(1.0 - r * r / (a * a))) * h);
    }
    const double half = s.diameter / 2.0;
    // The corner arc exists only if corner_offset reaches beyond half the diameter; the tool panel
    // shows its corner radius on the same condition.
    if (s.corner_offset <= half) return;
    const int m = std::clamp(static_cast<int>((half - r1) / grid_pitch()), 2, 4);
    const double rc = g.corner_radius, rho = g.corner_centre_radius;
    for (int k = 1; k <= m; ++k) {
        const double r = k == m ? g.upper_tangent_radius : r1 + k * (half - r1) / m;
        b.add(r, g.corner_centre_height - root(rc * rc - (r - rho) * (r - rho)));
    }
}

// The arc of a radius form tool.
void add_radius_form(ProfileBuilder& b) {
    const ToolShape& s = current_tool.shape;
    const double R = s.corner_radius, zeta = cutter_geometry.corner_centre_height;
    for (int k = 0; k <= 10; ++k) {
        // Eleven points run from D/2 - 2R to D/2 in steps of 0.2R: D 20 and R 3 span 4 to 10. The
        // middle one, k = 5, has t = 0 and lies lowest, at height 0.
        const double r = s.diameter / 2.0 - 2.0 * R + k * static_cast<double>(0.2f) * R;
        // Points at or inside the inner wall are left out, since add_bottom has already drawn the
        // profile down that wall.
        if (r <= s.corner_offset) continue;
        if (k == 0 || k == 10) {
            b.add(r, zeta);
            continue;
        }
        const double t = 1.0 - k / 5.0;
        b.add(r, zeta * (1.0 - root(1.0 - t * t)));
    }
}

// The corner arc from the bottom's end to the flank (convex, or concave for R < 0).
void add_corner(ProfileBuilder& b) {
    const CutterGeometry& g = cutter_geometry;
    const double r1 = g.lower_tangent_radius, r2 = g.upper_tangent_radius;
    if (!(r1 < r2)) return;
    const bool concave = current_tool.shape.corner_radius < 0.0f;
    const double R = g.corner_radius, rho = g.corner_centre_radius;
    const double zeta = g.corner_centre_height;
    const int n = std::clamp(static_cast<int>((r2 - r1) / grid_pitch()), 5, 10);
    // The convex arc skips r1, where the bottom or the tip point already stands; the concave arc
    // sets its own height there.
    for (int k = concave ? 0 : 1; k <= n; ++k) {
        const double r = k == n ? r2 : r1 + k * (r2 - r1) / n;
        if (concave) {
            // The concave arc is the upper part of a circle centred at radius rho + R and height
            // zeta - R. With R, rho and zeta all 5, radius 7 gives d = 3 and height 4.
            const double d = rho + R - r;
            b.add(r, d >= R ? zeta - R : zeta - R + root(R * R - d * d));
        } else {
            // The convex arc is the lower part of a circle around (rho, zeta). With all three
            // values 5, radius 8 gives height 1 and radius 10 gives 5.
            b.add(r, r - rho >= R ? zeta : zeta - root(R * R - (r - rho) * (r - rho)));
        }
    }
}

// The flank up to the cutting length.
void add_flank(ProfileBuilder& b) {
    const CutterGeometry& g = cutter_geometry;
    const ToolLength& len = current_tool.length;
    const double rc = g.cutting_radius, h = current_tool.shape.length;
    // A flank that widens above the corner gets a point where its slope line reaches the cutting
    // radius.
    if (g.upper_tangent_radius < rc) b.add(rc, rc * g.flank_slope + g.flank_offset);
    // For the length kinds 2 and 3, values[1] may end the cutting part early: a length of 30 with
    // values[1] 20 stops at 20.
    if (b.last_z() < h)
        b.add(rc, is_length_kind_2_or_3(len.kind) ? std::min<double>(len.values[1], h) : h);
}

// Shank and neck of the length record; sets the cutting count.
void add_shank(ProfileBuilder& b) {
    const CutterGeometry& g = cutter_geometry;
    const ToolLength& len = current_tool.length;
    ToolMesh& m = b.m;
    const double rc = g.cutting_radius, h = current_tool.shape.length;
    if (!(g.shank_radius > rc) && !is_length_kind_2_or_3(len.kind)) {
        m.cutting_count = m.count;
        return;
    }
    // Taken before the shank points are added, so meridian_pen draws the steps above in the shank
    // pen.
    m.cutting_count = m.count;
    const double v1 = len.values[1], v2 = len.values[2], s = len.values[5] / 2.0;
    b.add(rc, v1);
    switch (len.kind) {
        case LENGTH_KIND_LENGTH3:
        case LENGTH_KIND_LENGTH3A:
            b.add(g.neck_radius, v1 + v2);
            // The cone from neck to shank rises by the radius difference times the slope: v1 20,
            // v2 10, neck 4, shank 6 and slope 2 give (4, 30) and (6, 34).
            b.add(s, (s - g.neck_radius) * g.shank_slope + v1 + v2);
            if (len.kind == LENGTH_KIND_LENGTH3A && v1 + g.shank_taper_top < h) b.add(s, h);
            break;
        case LENGTH_KIND_LENGTH2:
        case LENGTH_KIND_LENGTH2A:
            b.add(s, v1 + v2);
            if (len.kind == LENGTH_KIND_LENGTH2A && v1 + v2 < h) b.add(s, h);
            break;
        default:
            break;
    }
    // For the two A kinds the count is taken again, so neck and shank belong to the cutting part
    // and are drawn in its pen.
    if (len.kind == LENGTH_KIND_LENGTH2A || len.kind == LENGTH_KIND_LENGTH3A)
        m.cutting_count = m.count;
}

// The top point and the holder sections.
void add_top_and_holder(ProfileBuilder& b, const ArborProfile& arbor) {
    const ToolLength& len = current_tool.length;
    const double top_r = b.last_r();
    if (!arbor.defined) {
        if (len.kind == LENGTH_KIND_NONE)
            b.add(top_r, 6.0 * top_r);
        else if (b.last_z() < len.values[0])
            b.add(top_r, len.values[0]);
        // Equal to count, which tells the drawing code that no holder points follow.
        b.m.holder_start = b.m.count;
        return;
    }
    double start = len.values[0];
    b.add(top_r, start);
    b.m.holder_start = b.m.count;
    const int count = std::clamp(arbor.count, 0, ARBOR_MAX_SECTIONS);
    // ARBOR3 gives diameters at section limits, one more than there are sections, so the first
    // stands at the holder's bottom.
    if (arbor.kind == ARBOR_KIND_ARBOR3) b.add(arbor.diameters[0] / 2.0, start);
    for (int i = 0; i < count; ++i) {
        const double end = start + arbor.lengths[i];
        const double d = arbor.diameters[i];
        switch (arbor.kind) {
            case ARBOR_KIND_ARBOR:
                // A section without a diameter adds no points but still moves start upward,
                // leaving the later sections at their right height.
                if (d > 0.0) {
                    b.add(d / 2.0, start);
                    b.add(d / 2.0, end);
                }
                break;
            case ARBOR_KIND_ARBOR2:
                // One point per section, so each section runs as a cone from the point before it.
                if (d > 0.0) b.add(d / 2.0, end);
                break;
            default:
                // Flag 0 makes a cylinder with a step on top, other values a cone. From 80, length
                // 30 and diameters 40 and 60 give (20, 110) then (30, 110) with flag 0, else only
                // (30, 110).
                if (arbor.flags[i] == 0) b.add(d / 2.0, end);
                b.add(arbor.diameters[i + 1] / 2.0, end);
                break;
        }
        start = end;
    }
}

void build_mesh(ToolMesh& m) {
    for (int k = 0; k < m.count; ++k) {
        for (int j = 0; j < TOOL_RING_POINTS; ++j) {
            const double a = j * 10.0 * std::numbers::pi / 180.0;
            const std::size_t at = static_cast<std::size_t>(k * TOOL_RING_POINTS + j);
            m.mesh_x[at] = m.r[k] * std::cos(a);
            m.mesh_y[at] = m.r[k] * std::sin(a);
        }
    }
}

}  // namespace

void reset_tool_mesh() {
    // Assigning a fresh mesh also releases the buffers and clears allocated, which is why
    // free_tool_mesh needs nothing more.
    tool_mesh = ToolMesh{};
}

void alloc_tool_mesh() {
    ToolMesh& m = tool_mesh;
    if (m.allocated) return;
    // Sized for the longest profile, so a tool change never has to resize the buffers.
    const std::size_t n = static_cast<std::size_t>(TOOL_PROFILE_MAX * TOOL_RING_POINTS);
    m.mesh_x.assign(n, 0.0);
    m.mesh_y.assign(n, 0.0);
    m.screen_x.assign(n, 0);
    m.screen_y.assign(n, 0);
    m.allocated = 1;
}

void free_tool_mesh() {
    reset_tool_mesh();
}

void build_tool_profile(const ArborProfile& arbor) {
    alloc_tool_mesh();
    ToolMesh& m = tool_mesh;
    m.count = m.cutting_count = m.holder_start = 0;
    ProfileBuilder b{m};
    // The order of the steps below matters: each continues from the last point, and the counts are
    // set as the parts end. The tip must be point 0.
    b.add(0.0, 0.0);
    add_bottom(b);
    const int type = current_tool.shape.type;
    if (type == TOOL_TYPE_OVAL)
        add_oval(b);
    else if (type == TOOL_TYPE_RADIUS)
        add_radius_form(b);
    else
        add_corner(b);
    // The radius form's arc already ends at the outer diameter, so it gets no flank.
    if (type != TOOL_TYPE_RADIUS) add_flank(b);
    add_shank(b);
    add_top_and_holder(b, arbor);
    build_mesh(m);
}

double tool_profile_max_radius() {
    const ToolMesh& m = tool_mesh;
    double r = 0.0;
    // Takes absolute values, as draw_ring does, so a negative radius still counts in the plan view
    // box.
    for (int k = 0; k < m.count; ++k) r = std::max(r, std::fabs(m.r[k]));
    return r;
}
