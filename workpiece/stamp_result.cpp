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
RequiredValues required_values;

void reset_stamp_result() { stamp_result = StampResult{}; }

void reset_required_values() { required_values = RequiredValues{}; }

void begin_band_result(BandResult& band, const RequiredValues& snapshot) {
    std::vector<std::int32_t> marks;
    marks.swap(band.marks);
    band = BandResult{};
    band.required = snapshot;
    marks.clear();
    band.marks.swap(marks);
}

int combine_cut_kinds(int first, int second) {
    if (first == CUT_KIND_UNSET) return second;
    if (second == CUT_KIND_UNSET) return first;
    if (first == CUT_KIND_UP) return second == CUT_KIND_UP ? CUT_KIND_UP : CUT_KIND_GENERAL;
    if (first == CUT_KIND_DOWN) return second == CUT_KIND_DOWN ? CUT_KIND_DOWN : CUT_KIND_GENERAL;
    return first;
}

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

void merge_required(const BandResult& band, const RequiredValues& snapshot) {
    RequiredValues& r = required_values;
    const RequiredValues& b = band.required;
    r.projection_length = std::max(r.projection_length, b.projection_length);
    r.effective_length = std::max(r.effective_length, b.effective_length);
    r.tip_width = std::max(r.tip_width, b.tip_width);
    r.centre_height = std::max(r.centre_height, b.centre_height);
    r.neck_length = std::max(r.neck_length, b.neck_length);
    r.total_length_slope = std::max(r.total_length_slope, b.total_length_slope);
    if (snapshot.total_length < 0.0 || r.total_length < 0.0) return;
    if (band.total_length_invalid) {
        r.total_length = -1.0;
    } else {
        r.total_length = std::max(r.total_length, b.total_length);
    }
}

void merge_engagement(const BandResult& band) {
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
    e.tool_position[0] = stamp_context.program_position[0] + height_grid.x0;
    e.tool_position[1] = stamp_context.program_position[1] + height_grid.y0;
    e.tool_position[2] = stamp_context.program_position[2];
}

}  // namespace

void merge_band_result(const BandResult& band, const RequiredValues& snapshot) {
    StampResult& s = stamp_result;
    s.holder_contact |= band.holder_contact;
    s.shank_contact |= band.shank_contact;
    s.length_contact |= band.length_contact;
    s.tip_contact |= band.tip_contact;
    s.beyond_holder_contact |= band.beyond_holder_contact;
    s.material_removed |= band.material_removed;
    s.measured_point_cut |= band.measured_point_cut;
    if (band.cut_state != CUT_STATE_CLEAR) s.cut_state = band.cut_state;
    s.cut_kind = combine_cut_kinds(s.cut_kind, band.cut_kind);
    if (band.colouring_some) height_grid.attribute_colouring = ATTRIBUTE_COLOURING_SOME;
    merge_engagement(band);
    merge_dirty_rect(dirty_rect, band.rect);
    merge_required(band, snapshot);
}
