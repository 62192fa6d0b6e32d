// Stamp results and their per-band accumulators. A stamp's nodes are either all vertical
// (a plunge) or each up-cut, down-cut or without direction, so the cut kind of a scan
// follows from the kinds of its parts.
#include "workpiece/stamp_result.h"

#include <algorithm>
#include <cmath>

#include "workpiece/cell_attribute.h"
#include "workpiece/engagement_stats.h"
#include "workpiece/height_grid.h"
#include "workpiece/stamp_context.h"

StampResult stamp_result;
// Reset by its own function, apart from the stamp's result. merge_required only raises these
// values, except that the total length can drop to -1 and then stays there until a reset.
RequiredValues required_values;

void reset_stamp_result() { stamp_result = StampResult{}; }

void reset_required_values() { required_values = RequiredValues{}; }

// Starting from the snapshot means a band that raises nothing changes nothing when merged. The
// marks vector is swapped out around the reset because assigning a fresh BandResult would drop its
// storage, which the next stamp can reuse.
void begin_band_result(BandResult& band, const RequiredValues& snapshot) {
    std::vector<std::int32_t> marks;
    marks.swap(band.marks);
    band = BandResult{};
    band.required = snapshot;
    marks.clear();
    band.marks.swap(marks);
}

// Unset is neutral, and up with down gives general. A first kind that is neither up nor down is
// returned whatever the second is; this relies on a plunge never mixing with other directions
// within a stamp.
int combine_cut_kinds(int first, int second) {
    if (first == CUT_KIND_UNSET) return second;
    if (second == CUT_KIND_UNSET) return first;
    if (first == CUT_KIND_UP) return second == CUT_KIND_UP ? CUT_KIND_UP : CUT_KIND_GENERAL;
    if (first == CUT_KIND_DOWN) return second == CUT_KIND_DOWN ? CUT_KIND_DOWN : CUT_KIND_GENERAL;
    return first;
}

// The strict comparisons let the first of several equally distant nodes keep its height
// difference. The merges and folds below break ties the same way.
void band_record_engagement(BandResult& band, double rho_sq, double z_difference) {
    const double rho = std::sqrt(rho_sq);
    band.engaged = 1;
    if (rho < band.min_distance) {
        band.min_distance = rho;
        band.min_z_difference = z_difference;
    }
    if (rho > band.max_distance) {
        band.max_distance = rho;
        band.max_z_difference = z_difference;
    }
}

namespace {

// Adds the contact and cut flags of band to r, a band's or the stamp's result.
template <class Result>
void add_band_flags(Result& r, const BandResult& band) {
    // Covers only the flags that a band and the stamp both hold. The colouring flag is left to the
    // callers, since for a stamp it ends up in the grid.
    r.holder_contact |= band.holder_contact;
    r.shank_contact |= band.shank_contact;
    r.length_contact |= band.length_contact;
    r.tip_contact |= band.tip_contact;
    r.beyond_holder_contact |= band.beyond_holder_contact;
    r.material_removed |= band.material_removed;
    r.measured_point_cut |= band.measured_point_cut;
}

// Raises each required value of r that only grows (all but the total length) to b's.
void raise_growing_required(RequiredValues& r, const RequiredValues& b) {
    r.projection_length = std::max(r.projection_length, b.projection_length);
    r.effective_length = std::max(r.effective_length, b.effective_length);
    r.tip_width = std::max(r.tip_width, b.tip_width);
    r.centre_height = std::max(r.centre_height, b.centre_height);
    r.neck_length = std::max(r.neck_length, b.neck_length);
    r.total_length_slope = std::max(r.total_length_slope, b.total_length_slope);
}

void merge_required(const BandResult& band, const RequiredValues& snapshot) {
    RequiredValues& r = required_values;
    const RequiredValues& b = band.required;
    raise_growing_required(r, b);
    // Once negative, the total length stays so. If one band raises it to 12, the next is invalid
    // and a third offers 15, the result is -1, and it is -1 in any other order too.
    if (snapshot.total_length < 0.0 || r.total_length < 0.0) return;
    if (band.total_length_invalid) {
        r.total_length = -1.0;
    } else {
        r.total_length = std::max(r.total_length, b.total_length);
    }
}

void merge_engagement(const BandResult& band) {
    // A band without contact must leave the tool number and position alone, so they keep
    // describing the last engaged stamp.
    if (!band.engaged) return;
    EngagementStats& e = engagement_stats;
    if (band.min_distance < e.min_distance) {
        e.min_distance = band.min_distance;
        e.min_z_difference = band.min_z_difference;
    }
    if (band.max_distance > e.max_distance) {
        e.max_distance = band.max_distance;
        e.max_z_difference = band.max_z_difference;
    }
    e.tool_number = stamp_context.tool_number;
    // The program position is relative to the grid origin, so the origin is added back: u 12.5
    // with x0 -50 is recorded as -37.5. The height has no such offset.
    e.tool_position[0] = stamp_context.program_position[0] + height_grid.x0;
    e.tool_position[1] = stamp_context.program_position[1] + height_grid.y0;
    e.tool_position[2] = stamp_context.program_position[2];
}
// Keeps the largest total length and the invalid flag side by side. Turning them into -1 is left
// to merge_required, which also knows the snapshot.
void fold_required(BandResult& into, const BandResult& band) {
    raise_growing_required(into.required, band.required);
    into.required.total_length = std::max(into.required.total_length, band.required.total_length);
    into.total_length_invalid |= band.total_length_invalid;
}

// Folds bands whose order-dependent values came from the bands cut_state_band, min_band
// and max_band.
void fold_bands(FoldedBands& folded, const BandResult& band, int cut_state_band, int min_band,
                int max_band) {
    BandResult& r = folded.result;
    add_band_flags(r, band);
    r.colouring_some |= band.colouring_some;
    // Folding may run out of band order, yet must give what merging in order gives, where the last
    // band with a state wins. If band 2 was folded first, a state from band 0 is ignored because 0
    // is not above 2.
    if (band.cut_state != CUT_STATE_CLEAR && cut_state_band > folded.cut_state_band) {
        r.cut_state = band.cut_state;
        folded.cut_state_band = cut_state_band;
    }
    r.cut_kind = combine_cut_kinds(r.cut_kind, band.cut_kind);
    if (band.engaged) {
        r.engaged = 1;
        // On equal distances the lowest band wins, as it would when merged in order under a strict
        // comparison.
        if (band.min_distance < r.min_distance ||
            (band.min_distance == r.min_distance && min_band < folded.min_band)) {
            r.min_distance = band.min_distance;
            r.min_z_difference = band.min_z_difference;
            folded.min_band = min_band;
        }
        if (band.max_distance > r.max_distance ||
            (band.max_distance == r.max_distance && max_band < folded.max_band)) {
            r.max_distance = band.max_distance;
            r.max_z_difference = band.max_z_difference;
            folded.max_band = max_band;
        }
    }
    merge_dirty_rect(r.rect, band.rect);
    fold_required(r, band);
    r.marks.insert(r.marks.end(), band.marks.begin(), band.marks.end());
}

}  // namespace

// The start orders lose to real ones: -1 is below each band number, and the largest int yields in
// a tie.
void begin_folded_bands(FoldedBands& folded, const RequiredValues& snapshot) {
    begin_band_result(folded.result, snapshot);
    folded.cut_state_band = -1;
    folded.min_band = 0x7fffffff;
    folded.max_band = 0x7fffffff;
}

// For a result filled directly rather than folded in: labels it as coming wholly from band order,
// so that later folds can rank it.
void take_band_order(FoldedBands& folded, int order) {
    const BandResult& r = folded.result;
    folded.cut_state_band = r.cut_state != CUT_STATE_CLEAR ? order : -1;
    folded.min_band = r.engaged ? order : 0x7fffffff;
    folded.max_band = r.engaged ? order : 0x7fffffff;
}

void fold_band_result(FoldedBands& folded, const BandResult& band, int order) {
    fold_bands(folded, band, order, order, order);
}

// The other side may already mix several bands, so its state, minimum and maximum each bring the
// band they came from.
void fold_folded_bands(FoldedBands& folded, const FoldedBands& other) {
    fold_bands(folded, other.result, other.cut_state_band, other.min_band, other.max_band);
}

// Bands must be merged in ascending order: the last one with a cut state sets it, and the first of
// equal distances keeps its height difference. The snapshot must be the one the bands began with.
void merge_band_result(const BandResult& band, const RequiredValues& snapshot) {
    StampResult& s = stamp_result;
    add_band_flags(s, band);
    if (band.cut_state != CUT_STATE_CLEAR) s.cut_state = band.cut_state;
    s.cut_kind = combine_cut_kinds(s.cut_kind, band.cut_kind);
    if (band.colouring_some) height_grid.attribute_colouring = ATTRIBUTE_COLOURING_SOME;
    merge_engagement(band);
    merge_dirty_rect(dirty_rect, band.rect);
    merge_required(band, snapshot);
}
