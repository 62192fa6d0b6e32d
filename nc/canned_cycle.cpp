// Canned drilling cycles: the levels of a cycle block, the points of each hole (position,
// approach, drilling or pecking, retract) and the rows of holes of K/L repeats; the
// HEIDENHAIN cycle parameters; the corner points of an outer corner of the compensation.
// Every point carries the hole position in the plane and its height on the normal axis.
#include "nc/canned_cycle.h"

#include <cmath>

#include "definitions/controller_definition.h"
#include "nc/modal_state.h"
#include "nc/run_state.h"
#include "nc/word_readers.h"

// Turns a drilling cycle block into a list of points, each flagged as rapid or feed.
// expand_drill_cycle empties the list, hole_frame converts the block's levels into absolute
// heights, and add_hole appends the points of one hole after another, with add_pecks supplying the
// pecks. Points enter a list through append_cycle_point, also those of arc_envelope_points, which
// adds to what the list already holds. The global buffer also keeps the HEIDENHAIN parameters,
// whose meaning depends on the cycle defined before they are read.
CannedCycleBuffer canned_cycle_buffer;

namespace {

constexpr double PI = 3.14159265358979323846;

// i0 and i1 are the plane axes and n is the normal axis; the heights are absolute positions along
// n, whatever way the block gave them.
struct HoleFrame {
    int i0, i1, n;
    double r_height;       // mm, the R level on the normal axis
    double bottom_height;  // mm, Z of the holes
    double return_height;  // mm, where a hole is left
    double block_height;   // mm, height the block started from
};

void add_hole_point(CannedCycleBuffer& list, const HoleFrame& f, const double hole[3], int flag,
                    double height) {
    double p[3];
    p[f.i0] = hole[f.i0];
    p[f.i1] = hole[f.i1];
    p[f.n] = height;
    append_cycle_point(list, flag, p);
}

// Return amount of a peck of G73 or G83.
double peck_return_amount(int cycle, double peck) {
    if (controller_definition.dialect == DIALECT_HEIDENHAIN) {
        double q = std::fabs(peck);
        // The sign of the peck does not matter. A peck of 50 returns 1.0 and one of 350 or more
        // returns 7.0; 0.6 is also the value at 30, so there is no jump there.
        return q > 30.0 ? std::fmin(q * 0.02, 7.0) : 0.6;
    }
    return cycle == 73 ? controller_definition.g73_peck_depth
                       : controller_definition.g83_peck_depth;
}

// Pecks from R down to Z. A peck depth of 0 or less drills straight to Z, as does the
// skip and result display run modes; the peck loop also ends once the list is long.
void add_pecks(CannedCycleBuffer& list, const HoleFrame& f, const double hole[3], int cycle,
               double peck) {
    int mode = run_state.run_mode;
    bool straight = mode == RUN_MODE_SKIP || mode == RUN_MODE_RESULT || !(peck > 0.0);
    double amount = peck_return_amount(cycle, peck);
    for (int i = 1;; ++i) {
        // Each depth is measured from R, so rounding does not add up. With R 2, Z -10 and peck 5
        // the feeds end at -3 and -8; the next would be -13, so the last goes to -10.
        double depth = f.r_height - i * peck;
        // list.count covers the whole block, so once earlier holes have filled the list past the
        // limit, later holes are drilled straight.
        if (straight || depth <= f.bottom_height || list.count > CYCLE_PECK_POINT_LIMIT) {
            add_hole_point(list, f, hole, CYCLE_POINT_FEED, f.bottom_height);
            return;
        }
        add_hole_point(list, f, hole, CYCLE_POINT_FEED, depth);
        if (cycle == 73) {
            add_hole_point(list, f, hole, CYCLE_POINT_RAPID, depth + amount);
        } else {
            // Cycles other than 73 leave the hole up to R and then return rapidly to just above
            // the depth already cut.
            add_hole_point(list, f, hole, CYCLE_POINT_RAPID, f.r_height);
            add_hole_point(list, f, hole, CYCLE_POINT_RAPID, depth + amount);
        }
    }
}

bool drills_once(int cycle) {
    return cycle == 74 || cycle == 76 || cycle == 81 || cycle == 82 || (cycle >= 84 && cycle <= 89);
}

bool retracts_rapid(int cycle) {
    return cycle == 73 || cycle == 76 || cycle == 81 || cycle == 82 || cycle == 83 || cycle == 86;
}

double cycle_clearance(int cycle) {
    // The table starts at cycle 70, so 81 reads entry 11. A code outside it gives 0, for which
    // add_hole adds no point.
    int k = cycle - 70;
    return (k >= 0 && k < CANNED_CYCLE_COUNT) ? controller_definition.cycle_clearances[k] : 0.0;
}

// The points of one hole; returns false when the block only positions (repeat count 0).
bool add_hole(CannedCycleBuffer& list, const DrillCycleInput& in, const HoleFrame& f,
              const double start[3], const double hole[3]) {
    if (start[f.i0] != hole[f.i0] || start[f.i1] != hole[f.i1])
        add_hole_point(list, f, hole, CYCLE_POINT_RAPID, f.block_height);
    if (in.repeat_count == 0) return false;
    if (f.block_height != f.r_height) add_hole_point(list, f, hole, CYCLE_POINT_RAPID, f.r_height);
    double clearance = cycle_clearance(in.cycle_code);
    // The rapid approach goes on below R by the clearance, and feeding starts from there.
    if (clearance > 0.0) add_hole_point(list, f, hole, CYCLE_POINT_RAPID, f.r_height - clearance);
    if (drills_once(in.cycle_code)) {
        add_hole_point(list, f, hole, CYCLE_POINT_FEED, f.bottom_height);
    } else if (in.cycle_code == 73 || in.cycle_code == 83) {
        add_pecks(list, f, hole, in.cycle_code, in.peck);
    }
    if (retracts_rapid(in.cycle_code)) {
        add_hole_point(list, f, hole, CYCLE_POINT_RAPID, f.return_height);
    } else {
        // The remaining cycles feed back to R first; only a return mode above 0 adds the rapid
        // move on to the return height.
        add_hole_point(list, f, hole, CYCLE_POINT_FEED, f.r_height);
        if (in.return_mode > 0) add_hole_point(list, f, hole, CYCLE_POINT_RAPID, f.return_height);
    }
    return true;
}

HoleFrame hole_frame(const DrillCycleInput& in, const double start[3]) {
    HoleFrame f;
    f.i0 = in.i0;
    f.i1 = in.i1;
    // The axis indices 0, 1 and 2 add up to 3, so the plane 0, 1 leaves 2. i0 and i1 must differ.
    f.n = 3 - in.i0 - in.i1;
    if (controller_definition.dialect == DIALECT_HEIDENHAIN) {
        f.r_height = in.initial_level;
        // The distance from R to the bottom is kept but hung from the initial level: bottom -20, R
        // 2 and initial level 5 give -17.
        f.bottom_height = in.bottom - in.r_level + in.initial_level;
    } else if (in.cycle_incremental) {
        // R counts from the initial level and the bottom from R: initial level 50, R -48 and
        // bottom -12 give 2 and -10.
        f.r_height = in.initial_level + in.r_level;
        f.bottom_height = f.r_height + in.bottom;
    } else {
        f.r_height = in.r_level;
        f.bottom_height = in.bottom;
    }
    // A repeat count above 1 overrides the return mode, so the holes are left at the initial
    // level.
    if (in.repeat_count > 1 || in.return_mode == CYCLE_RETURN_INITIAL) {
        f.return_height = in.initial_level;
    } else if (in.return_mode == CYCLE_RETURN_OSP_LEVEL) {
        f.return_height = in.osp_return_level;
    } else {
        f.return_height = f.r_height;
    }
    f.block_height = start[f.n];
    return f;
}

}  // namespace

void reset_canned_cycle_buffer() {
    canned_cycle_buffer = CannedCycleBuffer{};
    // This must follow the assignment above, which would otherwise wipe the mode.
    canned_cycle_buffer.return_mode =
        controller_definition.return_level == 1 ? CYCLE_RETURN_INITIAL : CYCLE_RETURN_R_LEVEL;
}

void append_cycle_point(CannedCycleBuffer& list, int flag, const double p[3]) {
    std::size_t at = static_cast<std::size_t>(list.count);
    // Emptying a list only sets count to 0, so old entries are overwritten here and the vectors
    // may be longer than count.
    if (list.points.size() < at + 1) {
        list.points.resize(at + 1);
        list.flags.resize(at + 1);
    }
    list.points[at] = {p[0], p[1], p[2]};
    list.flags[at] = flag;
    ++list.count;
}

void expand_drill_cycle(const DrillCycleInput& in, double start[3], double end[3],
                        CannedCycleBuffer& list) {
    list.count = 0;
    list.index = 0;
    HoleFrame f = hole_frame(in, start);
    double step[3] = {};
    step[f.i0] = end[f.i0] - start[f.i0];
    step[f.i1] = end[f.i1] - start[f.i1];
    int holes = (in.cycle_incremental && in.repeat_count >= 2) ? in.repeat_count : 1;
    for (int h = 0; h < holes; ++h) {
        // start and end belong to the caller and move along with the row. From X0 to X10 with 3
        // repeats, the holes lie at 10, 20 and 30, and the call leaves start at 20 and end at 30.
        if (h > 0) {
            for (int a : {f.i0, f.i1}) {
                start[a] = end[a];
                end[a] += step[a];
            }
        }
        if (!add_hole(list, in, f, start, end)) return;
    }
}

void parse_cycle_q_parameter(int pos, const char* block) {
    double* p = canned_cycle_buffer.heidenhain_parameters;
    if (block[pos] == '0') ++pos;
    char digit = block[pos];
    if (digit < '1' || digit > '9') return;
    ++pos;
    int defined = canned_cycle_buffer.defined_cycle;
    // Only peck cycles use p[2]. In the others the numbers from 3 on move up one place, so
    // parameter 3 goes to p[3] and 4 to p[4], and p[2] stays as it was.
    bool peck_cycle = defined == 73 || defined == 83;
    int k = digit - '0';
    if (k == 1) {
        p[0] = parse_word_scaled_by_mode(pos, block);
    } else if (k == 2) {
        p[1] = parse_axis_word(pos, block);
        nc_modal_state.axis_word_given = 1;
    } else if (peck_cycle && k == 3) {
        p[2] = parse_axis_word(pos, block);
    } else if ((peck_cycle && k == 4) || (!peck_cycle && k == 3)) {
        p[3] = parse_word_scaled(pos, block);
    } else if ((peck_cycle && k == 5) || (!peck_cycle && k == 4)) {
        p[4] = parse_word_value(pos, block);
    }
}

void arc_envelope_points(int direction, const double s[3], const double e[3], const double c[3],
                         double r, int i0, int i1, CannedCycleBuffer& list) {
    int n = 3 - i0 - i1;
    double gap = std::fabs(s[i0] - e[i0]) + std::fabs(s[i1] - e[i1]);
    double a0 = s[i0] - c[i0], a1 = s[i1] - c[i1];
    double b0 = e[i0] - c[i0], b1 = e[i1] - c[i1];
    // r must be the distance of s from c, since the dot product is divided by its square. A radius
    // of 0 or less gives 1 and so leads straight to e.
    double cosine = r > 0.0 ? (a0 * b0 + a1 * b1) / (r * r) : 1.0;
    if (gap < 0.001 || cosine >= 1.0) {
        append_cycle_point(list, CYCLE_POINT_FEED, e);
        return;
    }
    // Rounding can push the cosine slightly below -1, where acos has no result.
    double angle = std::acos(cosine < -1.0 ? -1.0 : cosine);
    double cross = a0 * b1 - a1 * b0;
    bool clockwise = direction == 2;
    // acos gives the shorter way round. From (1,0) to (0,1) about the origin the cross product is
    // 1, so counterclockwise stays at 90 degrees and clockwise becomes 270.
    if ((clockwise && cross > 0.0) || (!clockwise && cross < 0.0)) angle = 2.0 * PI - angle;
    // These are the radius vectors turned by 90 degrees into the direction of travel, so they are
    // tangents as long as the radius.
    double ta0 = clockwise ? a1 : -a1, ta1 = clockwise ? -a0 : a0;
    double tb0 = clockwise ? b1 : -b1, tb1 = clockwise ? -b0 : b0;
    double p[3];
    // Above 90 degrees two corners are used, one radius along each tangent. A counterclockwise
    // half circle from (1,0) to (-1,0) gets (1,1) and (-1,1).
    if (angle > PI / 2.0) {
        p[i0] = s[i0] + ta0;
        p[i1] = s[i1] + ta1;
        p[n] = s[n];
        append_cycle_point(list, CYCLE_POINT_FEED, p);
        double q[3];
        q[i0] = e[i0] - tb0;
        q[i1] = e[i1] - tb1;
        q[n] = e[n];
        if (q[i0] != p[i0] || q[i1] != p[i1]) append_cycle_point(list, CYCLE_POINT_FEED, q);
    } else {
        // Up to 90 degrees the tangents meet in one corner, at radius times tan(angle / 2) from
        // both ends.
        double t = std::tan(angle / 2.0);
        p[i0] = s[i0] + ta0 * t;
        p[i1] = s[i1] + ta1 * t;
        p[n] = s[n];
        append_cycle_point(list, CYCLE_POINT_FEED, p);
    }
    append_cycle_point(list, CYCLE_POINT_FEED, e);
}
