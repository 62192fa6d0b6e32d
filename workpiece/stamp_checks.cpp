// Outer-zone surfaces, the clearance-widened tool and the cut of one node.
#include "workpiece/stamp_checks.h"

#include <algorithm>
#include <cmath>

#include "workpiece/current_tool.h"
#include "workpiece/cutter_profile.h"
#include "workpiece/display_hooks.h"

namespace {

// Offset of the clearance test: nodes this close below the widened tool count as near.
constexpr double NEAR_MARGIN = 0.1;  // mm

// Required length under the neck from a shank-zone node of height h; returns the node's
// own Lu (the value at the start of the stamp, raised so that the shank clears the node).
double raise_neck_length(BandResult& band, const StampParams& p, double rho, double rho_sq,
                         double h) {
    const CutterGeometry& g = cutter_geometry;
    const ToolLength& len = current_tool.length;
    const double lu0 = p.required.neck_length;
    double z1 = p.tool_point[2] + lu0;
    if (len.kind == LENGTH_KIND_LENGTH3) {
        if (rho_sq <= g.neck_radius_sq) {
            // Inside the check radius the underside is level at z1. Only beyond it does the height
            // climb, measured from the cutting radius plus its clearance.
            if (rho_sq > g.check_radius_cutting_sq)
                z1 += (rho - g.cutting_radius - g.check_clearance_cutting) * g.neck_slope;
        } else {
            z1 += len.values[2];
            if (rho_sq > g.check_radius_neck_sq)
                z1 += (rho - g.neck_radius - g.check_clearance_neck) * g.shank_slope;
        }
    } else if (rho_sq > g.check_radius_cutting_sq) {
        z1 += (rho - g.cutting_radius - g.check_clearance_cutting) * g.shank_slope;
    }
    // The length grows by just what the node stands above the underside. With the tool point at
    // 10, lu0 20 and no slope, z1 is 30: a node at 32.5 gives 22.5, one at 30 leaves 20.
    const double lu = z1 < h ? lu0 + (h - z1) : lu0;
    band.required.neck_length = std::max(band.required.neck_length, lu);
    return lu;
}

// Required total length from a shank-zone node of height h (while it is computable).
void raise_total_length(BandResult& band, const StampParams& p, double rho, double h) {
    const CutterGeometry& g = cutter_geometry;
    const ToolLength& len = current_tool.length;
    RequiredValues& b = band.required;
    const double w = p.tool_point[2];
    const double c = g.cutting_radius;
    const double v1 = len.values[1];
    if (len.kind != LENGTH_KIND_LENGTH3) {
        const double z2 = w + v1 + p.required.total_length_slope * (rho - c);
        if (!(z2 < h)) return;
        // The slope below divides by rho - c. A node barely past the cutting radius can have a
        // root that rounds to exactly c, so it marks the length invalid instead.
        if (rho == c) {
            band.total_length_invalid = 1;
            return;
        }
        // The slope that carries the line exactly through the node. With w 0, v1 20, c 5, shank
        // radius 10 and a start slope of 0, a node at rho 7 and height 24 gives 4 / 2 = 2, hence a
        // length of 2 * 5 = 10.
        const double aux = p.required.total_length_slope + (h - z2) / (rho - c);
        b.total_length_slope = std::max(b.total_length_slope, aux);
        b.total_length = std::max(b.total_length, aux * (g.shank_radius - c));
        return;
    }
    if (!(w + v1 + (rho - c) * g.shank_slope < h)) return;
    if (len.values[3] <= 0.0f) {
        b.total_length = std::max(b.total_length, h - w - v1 - (rho - c) * g.shank_slope);
    } else if (w + v1 + (rho - c) * g.neck_slope < h) {
        // The node stands above even the neck-slope line. With equal slopes this catches each node
        // that passed the first test, so the divisor below cannot be zero.
        band.total_length_invalid = 1;
    } else {
        const double sr = g.shank_radius;
        // Height at which the neck-slope line from the cutting radius meets the shank-slope line
        // through the node; sr cancels out. With slopes 2 and 0.5, rho - c = 2 and a node 2.5
        // above w + v1, lt is 2 * (2.5 - 1) / 1.5 = 2: the lines cross 1 mm out, and the shank
        // line then climbs 0.5 to the node.
        const double lt = g.neck_slope *
                          (h - w - v1 - (sr - c) * g.shank_slope + (sr - rho) * g.shank_slope) /
                          (g.neck_slope - g.shank_slope);
        b.total_length = std::max(b.total_length, lt);
    }
}

// Required projection length from a holder-zone node; returns the holder's lift.
double raise_projection_length(BandResult& band, const StampParams& p, float holder_z, float h) {
    const double h0 = cutter_geometry.holder_section_height[0];
    double rpl = p.required.projection_length;
    const double lifted = holder_z + (rpl - h0);
    // With h0 50, a start length of 60 and holder_z 80, the holder sits at 90. A node at 93 raises
    // rpl to 63, and the returned lift of 13 puts the caller's surface at 93, level with the node.
    if (lifted < h) rpl += h - lifted;
    band.required.projection_length = std::max(band.required.projection_length, rpl);
    return rpl - h0;
}

// Attachment surface: square sections around the axis.
int attachment_surface(const StampParams& p, double du, double dv, float& s) {
    const CutterGeometry& g = cutter_geometry;
    const double adu = std::fabs(du);
    const double adv = std::fabs(dv);
    if (adu > g.attachment_outer_radius || adv > g.attachment_outer_radius) return OUTER_END;
    const int count = std::clamp(current_tool.attachment.count, 0, ATTACHMENT_MAX_SECTIONS);
    for (int i = 1; i <= count; ++i) {
        // The first section wide enough in both axes decides, so the order of the sections
        // matters. Section i takes its height from entry i - 1.
        if (adu <= g.attachment_radius[i] && adv <= g.attachment_radius[i]) {
            s = static_cast<float>(p.tool_point[2] + g.attachment_height[i - 1]);
            return OUTER_CUT;
        }
    }
    return OUTER_SKIP;
}

// Queues the mark for the end of the stamp and flags the colouring, which merge_band_result passes
// on to the grid.
void paint_node(BandResult& band, int index) {
    band.marks.push_back(index);
    band.colouring_some = 1;
}

// Tip check of a node inside the cutting radius.
void check_tip(BandResult& band, const StampParams& p, int index, double rho_sq, float h,
               float s) {
    const CutterGeometry& g = cutter_geometry;
    const double w = p.tool_point[2];
    // 0 turns the check off, 1 only raises a required value, and higher modes paint the node and
    // report a contact.
    if (p.tip_check <= 0) return;
    if (p.radius_tool) {
        if (!(rho_sq < g.radius_flat_sq)) return;
        if (p.tip_check == 1) {
            const double centre = w + current_tool.shape.corner_height;
            band.required.centre_height = std::max(band.required.centre_height, h - centre);
            return;
        }
    } else {
        if (!(g.vertical_limit_sq > 0.0)) return;
        if (p.tip_check == 1) {
            // The node nearest the axis gives the widest value: with diameter 10, a node at rho 3
            // needs 2 mm. Mode 1 returns before the limit test below, so nodes outside that limit
            // count too.
            const double width = 0.5 * current_tool.shape.diameter - std::sqrt(rho_sq);
            band.required.tip_width = std::max(band.required.tip_width, width);
            return;
        }
        if (!(rho_sq < g.vertical_limit_sq)) return;
    }
    paint_node(band, index);
    band.tip_contact = 1;
    band_record_engagement(band, rho_sq, s - w);
}

// In a rapid move each cut node is painted and the tip check is left out. The length check follows
// in both cases, so one node can enter the marks twice.
void check_cutting_part(BandResult& band, const StampParams& p, int index, double rho_sq,
                        float h, float s) {
    const double w = p.tool_point[2];
    if (p.rapid_cutting) {
        paint_node(band, index);
        band_record_engagement(band, rho_sq, s - w);
    } else {
        check_tip(band, p, index, rho_sq, h, s);
    }
    if (p.length_check == 1) {
        band.required.effective_length = std::max(band.required.effective_length, h - w);
    } else if (p.length_check >= 2 && p.tool_top_z < h) {
        paint_node(band, index);
        band.length_contact = 1;
        band_record_engagement(band, rho_sq, s - w);
    }
}

void check_outer_part(BandResult& band, const StampParams& p, int index, double rho_sq,
                      float s) {
    const CutterGeometry& g = cutter_geometry;
    if (p.arbor_check < 3) {
        // cut_node has already written the node's new attribute byte, so the mark must be added
        // after that write to last. No contact is reported in these modes.
        cut_grid.attributes[index] |= CELL_PAINT_MARK;
        return;
    }
    paint_node(band, index);
    if (rho_sq > g.shank_radius_sq) {
        if (rho_sq > g.holder_radius_sq) {
            band.beyond_holder_contact = 1;
        } else {
            band.holder_contact = 1;
        }
    } else {
        band.shank_contact = 1;
    }
    band_record_engagement(band, rho_sq, s - p.tool_point[2]);
}

}  // namespace

// A negative total length is the lasting sign, set by merge_required, that it can no longer be
// computed. The radius bounds match the zone in which outer_zone_surface calls raise_total_length.
int shank_needs_evaluation(const StampParams& p, double rho_sq) {
    const CutterGeometry& g = cutter_geometry;
    return p.arbor_check == 1 && p.required.total_length >= 0.0 &&
           rho_sq > g.cutting_radius_sq && rho_sq <= g.shank_radius_sq;
}

int outer_zone_surface(BandResult& band, const StampParams& p, double du, double dv,
                       double rho_sq, float h, float& s) {
    const CutterGeometry& g = cutter_geometry;
    // Nodes within the clearance reach are skipped rather than ending the scan, so the scan can
    // still go on to others there.
    if (p.arbor_check == 0) return rho_sq <= p.clearance_reach_sq ? OUTER_SKIP : OUTER_END;
    const double w = p.tool_point[2];
    // Without a defined arbor there is no holder zone: everything past the shank counts as beyond
    // the holder.
    const bool beyond_holder = rho_sq > g.holder_radius_sq ||
                               (rho_sq > g.shank_radius_sq && current_tool.arbor.defined == 0);
    if (beyond_holder) {
        if (p.attachment_check) return attachment_surface(p, du, dv, s);
        return rho_sq <= p.clearance_reach_sq ? OUTER_SKIP : OUTER_END;
    }
    s = tool_z_at_distance_sq(w, p.corner_z, rho_sq);
    if (p.arbor_check != 1) return OUTER_CUT;
    if (rho_sq <= g.shank_radius_sq) {
        const double rho = std::sqrt(rho_sq);
        const double lu = raise_neck_length(band, p, rho, rho_sq, h);
        if (p.required.total_length >= 0.0) raise_total_length(band, p, rho, h);
        // The shift uses this node's own length, not the band's maximum, so it does not depend on
        // the nodes scanned before. With length value 1 at 20 and lu 22.5, the surface rises by
        // 2.5.
        s = static_cast<float>(s + (lu - current_tool.length.values[1]));
    } else {
        s = static_cast<float>(s + raise_projection_length(band, p, s, h));
    }
    return OUTER_KEEP;
}

// The last node noted decides the band's state, even when a near node follows a touched one. With
// optimise on and sc 5, a node at 4.95 is near and one at 4.8 leaves no trace.
void note_clearance(BandResult& band, const StampParams& p, double rho_sq, float h, float sc) {
    if (h > sc) {
        band.cut_state = CUT_STATE_TOUCHED;
    } else if (p.optimise && static_cast<double>(h) > static_cast<double>(sc) - NEAR_MARGIN) {
        band.cut_state = CUT_STATE_NEAR;
    } else {
        return;
    }
    band_record_engagement(band, rho_sq, sc - p.tool_point[2]);
}

void profile_clearance_test(BandResult& band, const StampParams& p, double rho_sq, float h) {
    const double rho = std::max(0.0, std::sqrt(rho_sq) - p.tool_clearance);
    const double r2 = rho * rho;
    if (r2 > cutter_geometry.cutting_radius_sq) return;
    note_clearance(band, p, rho_sq, h, tool_z_at_distance(p.tool_point[2], p.corner_z, rho, r2));
}

void cut_node_checks(BandResult& band, const StampParams& p, int index, int column, double rho_sq,
                     float h, float s, double row_weight, double& row_volume, double& row_moment) {
    if (p.paint_all_cuts) band.marks.push_back(index);
    if (rho_sq <= p.cutting_radius_sq) {
        check_cutting_part(band, p, index, rho_sq, h, s);
    } else {
        check_outer_part(band, p, index, rho_sq, s);
    }
    if (!p.sum_volume) return;
    // Nodes on the first and last column stand for half a cell. Five columns thus weigh 0.5 + 1 +
    // 1 + 1 + 0.5 = 4, the number of intervals between them.
    const double weight = (column == 0 || column == cut_grid.nx_1) ? 0.5 * row_weight : row_weight;
    double dvol = (static_cast<double>(h) - s) * weight;
    if (p.peak_filter_on || p.torque_volume) {
        const double rho = std::sqrt(rho_sq);
        // Discounts deep cuts close to the rim. With cutting radius 5, length 0.5, depth 2 and
        // factor 0.3, a node at rho 4.8 cut 3 mm deep counts as 0.9 mm. The moment below is taken
        // after this, so it is discounted as well.
        if (p.peak_filter_on && static_cast<double>(h) - s > p.peak_filter_depth &&
            cutter_geometry.cutting_radius - rho < p.peak_filter_length) {
            dvol *= p.peak_filter_factor;
        }
        if (p.torque_volume) row_moment += dvol * rho;
    }
    row_volume += dvol;
}
