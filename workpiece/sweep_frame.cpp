// The sweep's node update and index ranges.
#include "workpiece/sweep_frame.h"

#include "workpiece/cell_range.h"
#include "workpiece/cutter_profile.h"
#include "workpiece/move_sweep.h"
#include "workpiece/tool_stamp.h"

namespace {

// A node reached only because the swept radius is wider than the cutting edge: with the
// holder checks off it is painted, with them on it is a shank or holder contact.
void outer_node(SweepFrame& f, int k, float z, double d2) {
    if (f.arbor_check < 3) {
        f.attributes[k] |= CELL_PAINT_MARK;
        return;
    }
    f.marks.push_back(k);
    if (d2 <= f.shank_sq) {
        f.shank_contact = 1;
    } else if (d2 <= f.holder_sq) {
        f.holder_contact = 1;
    }
    f.colouring_some = 1;
    record_engagement(d2, z, f.e[2]);
}

}  // namespace

void sweep_lower_node(SweepFrame& f, int i, int j, int k, float z, double d2) {
    if (!f.batch && k == f.watched_index &&
        (!f.watched_exact || f.heights[k] == f.watched_height)) {
        f.measured_point_cut = 1;
    }
    f.heights[k] = z;
    if (f.project) update_node_projection(i, j, k, z);
    f.attributes[k] = f.pen_byte;
    if (f.line_tags != nullptr) f.line_tags[k] = f.line_tag;
    if (f.paint_alarm || f.rapid_marks) f.marks.push_back(k);
    f.material_removed = 1;
    if (f.outer_checks && d2 > f.r_cut_sq) outer_node(f, k, z, d2);
}

int sweep_node_range(const SweepFrame& f, double low_u, double high_u, double low_v, double high_v,
                     int& first_column, int& last_column, int& first_row, int& last_row) {
    first_column = first_index(low_u, f.pitch);
    last_column = centre_index(high_u, f.pitch);
    first_row = first_index(low_v, f.pitch);
    last_row = centre_index(high_v, f.pitch);
    if (first_column >= f.nx || last_column < 0) return 0;
    if (first_row >= f.ny || last_row < 0) return 0;
    clamp_index_range(first_column, last_column, f.nx);
    clamp_index_range(first_row, last_row, f.ny);
    return 1;
}

float sweep_profile(const SweepFrame& f, double w, double d) {
    return tool_z_at_distance(w, w + f.corner_height, d, d * d);
}

float sweep_profile_sq(const SweepFrame& f, double w, double d_sq) {
    return tool_z_at_distance_sq(w, w + f.corner_height, d_sq);
}
