// Node by node inside a stamp: the surface of the tool's outer zones (shank, neck, holder,
// attachment) as the run's check modes shape it, the clearance-widened tool, and the cut
// of one node with its attribute byte, line tag, contact checks, volume and watched-node
// test. Everything here writes only the node itself (and, for a node whose own paint mark
// is set, that byte) and the band's accumulators; marks on neighbours are deferred to the
// end of the stamp. Required values are computed from the values at the start of the
// stamp, so no row depends on another.
// With arbor_check 1 the shank and holder are taken as long as they must be to clear the
// material: nodes in their zones raise the required lengths and are never cut. With
// arbor_check 0 nothing outside the cutting radius is cut or reported.
#pragma once

#include <cmath>
#include <cstdint>

#include "workpiece/cutter_profile.h"
#include "workpiece/display_hooks.h"
#include "workpiece/stamp_result.h"
#include "workpiece/tool_stamp.h"

// Results of outer_zone_surface.
constexpr int OUTER_CUT = 0;   // surface valid: cut the node when it lies below the node
constexpr int OUTER_KEEP = 1;  // surface valid for the scan, the node is not cut
constexpr int OUTER_SKIP = 2;  // not evaluated; the scan goes on
constexpr int OUTER_END = 3;   // nothing further out in this half row can be cut

// Surface s (mm) of the tool at a node beyond the cutting radius (rho_sq > c²) with plan
// offsets du, dv (mm, tool minus node) and height h; raises the band's required values
// with arbor_check 1. Returns OUTER_*.
int outer_zone_surface(BandResult& band, const StampParams& p, double du, double dv,
                       double rho_sq, float h, float& s);

// 1 when a node of the shank zone must be evaluated even though it does not rise above
// the scan's running surface (arbor_check 1 while the total length is still computable).
int shank_needs_evaluation(const StampParams& p, double rho_sq);

// The clearance-widened profile at max(0, rho - tool clearance); only its bottom, corner
// and flank zones touch.
void profile_clearance_test(BandResult& band, const StampParams& p, double rho_sq, float h);

// Cut state from a node of height h (mm) against the clearance surface sc (mm).
void note_clearance(BandResult& band, const StampParams& p, double rho_sq, float h, float sc);

// The parts of a cut beyond the attribute byte and line tag: paint for the compensation
// alarm, the contact checks and required values, the volume and moment sums. Called by
// cut_node when the node lies outside the cutting radius or stamp_params.node_checks is set.
void cut_node_checks(BandResult& band, const StampParams& p, int index, int column, double rho_sq,
                     float h, float s, double row_weight, double& row_volume, double& row_moment);

// What the cut of a node writes into its attribute byte and line tag, read once per row
// scan: a loop that holds it in a local needs no reloads after each byte it writes.
struct CutWrite {
    int fast_run = 0;
    int plunge = 0;
    double move_du = 0.0, move_dv = 0.0;  // mm
    CellAttribute pen_byte = 0;
    std::int32_t line_tag = 0;
};

inline CutWrite cut_write(const StampParams& p) {
    return {p.fast_run, p.plunge, p.move_du, p.move_dv, p.pen_byte, p.line_tag};
}

// Direction 0-3 of a node cut now at plan offsets du, dv from the tool (mm).
inline int cut_direction(const CutWrite& w, double du, double dv) {
    if (w.plunge) return CUT_DIRECTION_VERTICAL;
    const double c = w.move_du * dv - w.move_dv * du;
    if (c < 0.0) return CUT_DIRECTION_UP;
    if (c > 0.0) return CUT_DIRECTION_DOWN;
    return CUT_DIRECTION_NONE;
}

// The attribute byte a of a node cut now: the pen byte in a fast run; else the cut's
// direction over the kept bits with the pen, the cut kind following the direction.
inline CellAttribute cut_attribute(const CutWrite& w, CellAttribute a, double du, double dv,
                                   int& cut_kind) {
    if (w.fast_run) return w.pen_byte;
    const int direction = cut_direction(w, du, dv);
    cut_kind = next_cut_kind(cut_kind, direction);
    return static_cast<CellAttribute>((cell_with_direction(a, direction) & 0xB0) | w.pen_byte);
}

// Per-half-row copies of the band's running flags, kept in registers while a row is
// scanned and written back to the band at its end (write_back_tally).
struct RowTally {
    int cut_kind = CUT_KIND_UNSET;
    int material_removed = 0;
    int measured_point_cut = 0;
};

inline RowTally start_tally(const BandResult& band) {
    RowTally t;
    t.cut_kind = band.cut_kind;
    return t;
}

inline void write_back_tally(BandResult& band, const RowTally& t) {
    band.cut_kind = t.cut_kind;
    band.material_removed |= t.material_removed;
    band.measured_point_cut |= t.measured_point_cut;
}

// The tool surface (mm) inside the cutting radius at rho_sq; the flat and ball forms are
// evaluated here exactly as the profile of revolution evaluates them.
inline float cutting_surface(const StampParams& p, double rho_sq) {
    if (p.profile_form == PROFILE_FORM_FLAT) return p.flat_surface;
    if (p.profile_form == PROFILE_FORM_BALL) {
        if (rho_sq <= 0.0) return p.flat_surface;
        if (rho_sq >= p.corner_radius_sq) return static_cast<float>(p.corner_z);
        return static_cast<float>(p.corner_z - std::sqrt(p.corner_radius_sq - rho_sq));
    }
    return tool_z_at_distance_sq(p.tool_point[2], p.corner_z, rho_sq);
}

// The ball form's surface as rho² tends to zero from above: the lowest it takes off the
// axis (the arc rises with rho²).
inline float cutting_surface_off_axis(const StampParams& p) {
    return static_cast<float>(p.corner_z - std::sqrt(p.corner_radius_sq));
}

// Lowers node index (column, row) of layers from h to s (mm) with everything a cut
// involves; du, dv are the node's plan offsets from the tool (mm), row_weight its row's
// weight (mm²). Adds the node's volume and moment to row_volume and row_moment.
inline void cut_node(BandResult& band, RowTally& tally, const StampParams& p,
                     const CutGrid& layers, int index, int column, int row, double du, double dv,
                     double rho_sq, float h, float s, double row_weight, double& row_volume,
                     double& row_moment) {
    CellAttribute& a = layers.attributes[index];
    a = cut_attribute(cut_write(p), a, du, dv, tally.cut_kind);
    if (layers.line_tags != nullptr) layers.line_tags[index] = p.line_tag;
    tally.material_removed = 1;
    if (p.node_checks || rho_sq > p.cutting_radius_sq)
        cut_node_checks(band, p, index, column, rho_sq, h, s, row_weight, row_volume, row_moment);
    if (p.batch) {
        layers.heights[index] = s;
        return;
    }
    if (index == p.watched_index && (!p.watched_exact || h == p.watched_height))
        tally.measured_point_cut = 1;
    layers.heights[index] = s;
    if (p.project) display_hooks.update_node_projection(column, row, index, s, &band.rect);
}
