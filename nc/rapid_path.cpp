// Rapid path sub-steps. ASYNC2 keeps, per axis, the phases of a move that accelerates at
// the machine's rapid acceleration up to its rapid speed (mm/s) and brakes symmetrically;
// an axis without a cruise phase has cruise_end equal to accel_end.
#include "nc/rapid_path.h"

#include <algorithm>
#include <cmath>

#include "definitions/controller_definition.h"
#include "definitions/machine_definition.h"
#include "nc/block_scan.h"
#include "nc/coordinate_transform.h"
#include "nc/current_move.h"
#include "nc/run_state.h"
#include "workpiece/grid_config.h"
#include "workpiece/grid_queries.h"

namespace {

constexpr double AT_END = 0.00001;  // mm: an axis this close to its end is set to it

int moving_axes(const double d[3]) {
    return (d[0] != 0.0) + (d[1] != 0.0) + (d[2] != 0.0);
}

void set_point(double points[][3], int& count, double x, double y, double z) {
    points[count][0] = x;
    points[count][1] = y;
    points[count][2] = z;
    ++count;
}

// ASYNC1: every axis that is not yet at its end moves by each segment length in turn.
void expand_async1(const double start[3], const double end[3], const double d[3], int& count,
                   double points[][3]) {
    bool moving_equal = true;
    double common = -1.0;
    for (int a = 0; a < 3; ++a) {
        if (d[a] == 0.0) continue;
        if (common >= 0.0 && d[a] != common) moving_equal = false;
        common = d[a];
    }
    if (moving_axes(d) <= 1 || moving_equal) return;
    double sorted[3] = {d[0], d[1], d[2]};
    std::sort(sorted, sorted + 3);
    double segments[3] = {sorted[0], sorted[1] - sorted[0], sorted[2] - sorted[1]};
    double p[3] = {start[0], start[1], start[2]};
    bool at_end[3] = {d[0] == 0.0, d[1] == 0.0, d[2] == 0.0};
    for (double seg : segments) {
        if (seg == 0.0) continue;
        for (int a = 0; a < 3; ++a) {
            if (at_end[a]) continue;
            p[a] += end[a] > start[a] ? seg : -seg;
            if (std::fabs(end[a] - p[a]) < AT_END) {
                p[a] = end[a];
                at_end[a] = true;
            }
        }
        set_point(points, count, p[0], p[1], p[2]);
    }
    for (int a = 0; a < 3; ++a) points[count - 1][a] = end[a];
}

// Per-axis rapid speed (mm/s) and acceleration (mm/s^2) of CurrentMove axis a.
void axis_rapid(int a, double& v, double& acc) {
    int m = machine_axis_of(a);
    v = machine_definition.rapid_speed[m] / 60.0;
    acc = machine_definition.rapid_acceleration[m] * 1000.0;
}

bool equal_rapid(int a, int b) {
    double va, aa, vb, ab;
    axis_rapid(a, va, aa);
    axis_rapid(b, vb, ab);
    return va == vb && aa == ab;
}

// No sub-steps when the moving axes cover equal distances at equal speeds.
bool async2_straight(const double d[3]) {
    if (moving_axes(d) <= 1) return true;
    bool x = d[0] != 0.0, y = d[1] != 0.0, z = d[2] != 0.0;
    if (x && y && z) return d[0] == d[1] && d[1] == d[2] && equal_rapid(0, 1) && equal_rapid(1, 2);
    if (x && y) return d[0] == d[1] && equal_rapid(0, 1);
    if (y && z) return d[1] == d[2] && equal_rapid(1, 2);
    return d[0] == d[2] && equal_rapid(0, 2);
}

// ASYNC2: the axis timings; false when an axis has no usable speed or acceleration.
bool time_axes(const double d[3]) {
    RapidSteps& r = rapid_steps;
    for (int a = 0; a < 3; ++a) {
        double v, acc;
        axis_rapid(a, v, acc);
        r.distance[a] = d[a];
        r.speed[a] = v;
        r.acceleration[a] = acc;
        r.accel_end[a] = r.cruise_end[a] = r.move_time[a] = r.accel_distance[a] = 0.0;
        if (d[a] == 0.0) continue;
        if (!(v > 0.0) || !(acc > 0.0)) return false;
        double s = d[a] - v * v / acc;
        if (s <= 0.0) {
            r.accel_end[a] = r.cruise_end[a] = std::sqrt(d[a] / acc);
            r.move_time[a] = 2.0 * r.accel_end[a];
        } else {
            r.accel_end[a] = v / acc;
            r.cruise_end[a] = s / v + v / acc;
            r.accel_distance[a] = acc * (v / acc) * (v / acc) / 2.0;
            r.move_time[a] = 2.0 * v / acc + s / v;
        }
    }
    return true;
}

void expand_async2(const double start[3], const double end[3], const double d[3], int& count) {
    if (async2_straight(d) || !time_axes(d)) return;
    RapidSteps& r = rapid_steps;
    int slowest = 0;
    for (int a = 1; a < 3; ++a) {
        if (r.move_time[a] > r.move_time[slowest]) slowest = a;
    }
    double pitch = grid_config.move_pitch > 0.0 ? grid_config.move_pitch : 1.0;
    double steps = std::ceil(d[slowest] / pitch);
    const int n = steps < 1.0                      ? 1
                  : steps > RAPID_ASYNC2_MAX_STEPS ? RAPID_ASYNC2_MAX_STEPS
                                                   : static_cast<int>(steps);
    if (n <= 1) return;
    for (int a = 0; a < 3; ++a) {
        r.start_point[a] = start[a];
        r.end_point[a] = end[a];
    }
    r.step_time = r.move_time[slowest] / n;
    count = n;
}

// UNKNOWN: the tool first reaches the end height, then the corner at the first material
// above it, or both L-shaped corner paths.
void expand_unknown(const double start[3], const double end[3], const double d[3], int& count,
                    double points[][3]) {
    if (moving_axes(d) <= 1 || (d[0] == 0.0 && (d[1] == 0.0 || d[2] == 0.0))) return;
    if (d[2] != 0.0) set_point(points, count, start[0], start[1], end[2]);
    double p1[2] = {start[0], start[1]}, p2[2] = {end[0], end[1]}, cell[2];
    if (first_cell_above(p1, p2, end[2], cell)) {
        set_point(points, count, cell[0], cell[1], end[2]);
    } else if (d[0] != 0.0 && d[1] != 0.0) {
        set_point(points, count, start[0], end[1], end[2]);
        set_point(points, count, end[0], end[1], end[2]);
        set_point(points, count, start[0], start[1], end[2]);
        set_point(points, count, end[0], start[1], end[2]);
    }
    set_point(points, count, end[0], end[1], end[2]);
}

// Covered distance of one ASYNC2 axis at time t.
double covered(int a, double t) {
    const RapidSteps& r = rapid_steps;
    double d = r.distance[a], acc = r.acceleration[a], t_end = r.move_time[a];
    if (t >= t_end) return d;
    if (t <= r.accel_end[a]) return acc * t * t / 2.0;
    bool cruise = r.cruise_end[a] > r.accel_end[a];
    if (cruise && t <= r.cruise_end[a])
        return (t - r.accel_end[a]) * r.speed[a] + r.accel_distance[a];
    return d - acc * (t_end - t) * (t_end - t) / 2.0;
}

}  // namespace

void expand_rapid_move(int type, const double start[3], const double end[3], int& count,
                       double points[][3]) {
    count = 0;
    if (type == RAPID_PATH_LINE) return;
    if (controller_definition.rapid_straight_line && run_state.run_mode >= RUN_MODE_TIP_PATH)
        return;
    if (coordinate_transform.rotation_state != ROTATION_NONE) return;
    double d[3];
    for (int a = 0; a < 3; ++a) d[a] = std::fabs(end[a] - start[a]);
    if (type == RAPID_PATH_ASYNC1) expand_async1(start, end, d, count, points);
    if (type == RAPID_PATH_ASYNC2) expand_async2(start, end, d, count);
    if (type == RAPID_PATH_UNKNOWN) expand_unknown(start, end, d, count, points);
}

void rapid_step_position(int n, int i, double out[3]) {
    const RapidSteps& r = rapid_steps;
    if (i >= n) {
        for (int a = 0; a < 3; ++a) out[a] = r.end_point[a];
        return;
    }
    double t = i * r.step_time;
    for (int a = 0; a < 3; ++a) {
        if (r.distance[a] == 0.0) {
            out[a] = r.start_point[a];
            continue;
        }
        double s = covered(a, t);
        out[a] = r.start_point[a] + (r.end_point[a] > r.start_point[a] ? s : -s);
    }
}
