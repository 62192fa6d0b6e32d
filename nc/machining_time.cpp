// The machining-time model; see machining_time.h. The dominant axis of a move is chosen
// in the program's axes and timed with the values of the machine axis that axis letter
// drives (as the rapid path expansion does).
#include "nc/machining_time.h"

#include <algorithm>
#include <cmath>

#include "definitions/define_settings.h"
#include "definitions/machine_definition.h"
#include "nc/block_scan.h"
#include "nc/current_move.h"
#include "nc/program_statistics.h"

// Turns moves into seconds and lengths for program_statistics. A feed move is not timed when it
// arrives: add_move_time keeps it in this pending segment, because the speed it may leave with
// depends on the next move. A move that does not blend in closes the segment, through
// add_segment_time for the seconds and account_segment_length for the lengths. The last segment
// has no successor, so flush_pending_segment_time must follow the final move or its time is lost.
// rapid_move_time only returns seconds and books nothing.
MachiningTimeModel machining_time_model;

namespace {

constexpr double RADIANS_TO_DEGREES = 57.29577951308232;

PrescanToolEntry& current_entry() {
    ProgramStatistics& s = program_statistics;
    // With no tool counted yet the figures go to entry 1, and beyond the table's end they pile up
    // in the last entry.
    int n = std::clamp(s.tool_entry_count, 1, PRESCAN_TOOL_ENTRIES);
    return s.tool_entries[n];
}

bool at_rapid_speed(double feed) {
    return feed >= define_settings.rapid_feedrate;
}

// Rapid moves: X when |dx| >= |dy| and |dx| >= |dz|, else Y when |dy| >= |dz|, else Z.
int rapid_dominant_axis(const double d[3]) {
    double x = std::fabs(d[0]), y = std::fabs(d[1]), z = std::fabs(d[2]);
    if (x >= y && x >= z) return 0;
    return y >= z ? 1 : 2;
}

// Feed segments: X when |dx| >= |dy| and |dx| >= |dz|, else Y when |dy| >= |dx| and
// |dy| >= |dz|, else Z.
int feed_dominant_axis(const double d[3]) {
    double x = std::fabs(d[0]), y = std::fabs(d[1]), z = std::fabs(d[2]);
    if (x >= y && x >= z) return 0;
    return (y >= x && y >= z) ? 1 : 2;
}

// The machine axis (0..2) whose speeds and accelerations time program axis a.
int machine_axis(int a) {
    int m = machine_axis_of(a);
    return (m < 0 || m > 2) ? a : m;
}

// An exact test, since zero is a marker here; it also keeps angle_between from dividing by zero.
bool is_zero(const double v[3]) {
    return v[0] == 0.0 && v[1] == 0.0 && v[2] == 0.0;
}

// Angle in degrees between two non-zero vectors.
double angle_between(const double a[3], const double b[3]) {
    double dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    double la = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    double lb = std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
    // Rounding can push the cosine just past 1, where acos gives NaN and the corner test would be
    // false.
    double c = std::clamp(dot / (la * lb), -1.0, 1.0);
    return std::acos(c) * RADIANS_TO_DEGREES;
}

// The lengths of a segment that has just been timed: LEN2, LENR or LENF, and the entry's.
void account_segment_length(double length, double feed) {
    ProgramStatistics& s = program_statistics;
    PrescanToolEntry& e = current_entry();
    s.LEN2 += length;
    if (at_rapid_speed(feed)) {
        s.LENR += length;
    } else {
        s.LENF += length;
        e.cutting_length += length;
    }
    e.total_length += length;
}

// entry_speed is left alone: add_move_time has already set it to the speed the previous segment
// ended with.
void begin_segment(int type, const double start[3], const double end[3], double feed,
                   double length, const double direction[3]) {
    MachiningTimeModel& m = machining_time_model;
    m.type = type;
    m.length = length;
    m.feed = feed;
    m.count = 1;
    for (int a = 0; a < 3; ++a) {
        m.start[a] = start[a];
        m.end[a] = end[a];
        m.direction[a] = direction[a];
    }
}

}  // namespace

void reset_time_model() {
    machining_time_model = MachiningTimeModel{};
}

double accel_segment_time(double d, double v_start, double v_top, double v_end, double a) {
    if (v_start == 0.0) v_start = MACHINING_MIN_SPEED;
    if (v_top == 0.0) v_top = MACHINING_MIN_SPEED;
    if (v_end == 0.0) v_end = MACHINING_MIN_SPEED;
    const double A = a * MACHINING_GRAVITY;
    const double t_up = (v_top - v_start) / A;
    const double t_down = (v_top - v_end) / A;
    const double d_up = 0.5 * (v_top + v_start) * t_up;
    const double d_down = 0.5 * (v_top + v_end) * t_down;
    // With a = 0.1 (A = 980), standstill at both ends and v_top = 108, each ramp runs from 10 in
    // 0.1 s over 5.9 mm; d = 119.8 leaves 108 mm of cruise, 1.2 s in all.
    if (d_up + d_down < d) return (d - d_up - d_down) / v_top + t_down + t_up;
    // The peak follows from both ramp lengths, (v_peak^2 - v^2) / 2A, adding up to d. In the same
    // example d = 3.45 gives a peak of 59 and 0.1 s.
    const double v_peak = std::sqrt(0.5 * v_end * v_end + 0.5 * v_start * v_start + A * d);
    return (v_peak - v_end) / A + (v_peak - v_start) / A;
}

double rapid_move_time(const double delta[3]) {
    const int a = rapid_dominant_axis(delta);
    const int m = machine_axis(a);
    const MachineDefinition& mtl = machine_definition;
    return accel_segment_time(std::fabs(delta[a]), 0.0, mtl.rapid_speed[m] / 60.0, 0.0,
                              mtl.rapid_acceleration[m]);
}

void add_segment_time(int type, double length, double v_entry, double feed, double v_exit) {
    const MachiningTimeModel& m = machining_time_model;
    const MachineDefinition& mtl = machine_definition;
    double time = 0.0;
    if (type == MOVE_LINEAR && m.count == 1) {
        double delta[3];
        for (int a = 0; a < 3; ++a) delta[a] = m.end[a] - m.start[a];
        const int a = feed_dominant_axis(delta);
        const double d = std::fabs(delta[a]);
        // Scales path speeds to the dominant axis: for a move of (30, 40, 0), d = 40 and s = 0.8,
        // so 3000 mm/min becomes 40 mm/s along Y.
        const double s = d / length;
        time = accel_segment_time(d, v_entry * s / 60.0, feed * s / 60.0, v_exit * s / 60.0,
                                  mtl.acceleration[machine_axis(a)]);
    } else {
        time = accel_segment_time(length, v_entry / 60.0, feed / 60.0, v_exit / 60.0,
                                  mtl.acceleration[0]);
    }
    ProgramStatistics& st = program_statistics;
    st.TIME2 += time;
    if (at_rapid_speed(feed)) {
        st.TIMER += time;
    } else {
        st.TIMEF += time;
    }
    current_entry().time += time;
}

void add_move_time(int type, const double start[3], const double end[3], double feed,
                   double length, const double direction[3]) {
    MachiningTimeModel& m = machining_time_model;
    if (m.count == 0) {
        begin_segment(type, start, end, feed, length, direction);
        return;
    }
    // The zero tests must come before the angle. A turn of exactly MACHINING_CORNER_ANGLE still
    // blends.
    const bool corner = is_zero(direction) || is_zero(m.direction) ||
                        angle_between(direction, m.direction) > MACHINING_CORNER_ANGLE;
    if (corner) {
        add_segment_time(m.type, m.length, m.entry_speed, m.feed, 0.0);
        m.entry_speed = 0.0;
    } else if (m.feed == feed) {
        // The direction is replaced by the newest one, so a curve of 1.5 degree steps keeps
        // blending however far it turns in total.
        for (int a = 0; a < 3; ++a) {
            m.end[a] = end[a];
            m.direction[a] = direction[a];
        }
        m.length += length;
        m.type = type;
        ++m.count;
        return;
    } else if (m.feed <= feed) {
        // The slower side sets the speed at the joint: 1000 to 2000 mm/min passes at 1000, 2000 to
        // 500 at 500. entry_speed changes only after the call, which still needs the old value.
        add_segment_time(m.type, m.length, m.entry_speed, m.feed, m.feed);
        m.entry_speed = m.feed;
    } else {
        add_segment_time(m.type, m.length, m.entry_speed, m.feed, feed);
        m.entry_speed = feed;
    }
    // Must precede begin_segment, which overwrites the length and feed being booked.
    account_segment_length(m.length, m.feed);
    begin_segment(type, start, end, feed, length, direction);
}

void flush_pending_segment_time() {
    const MachiningTimeModel& m = machining_time_model;
    if (m.count > 0 && m.length > 0.0) {
        add_segment_time(m.type, m.length, m.entry_speed, m.feed, 0.0);
        account_segment_length(m.length, m.feed);
    }
    reset_time_model();
}
