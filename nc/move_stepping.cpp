// Stepping a move into stamps; see move_stepping.h. Each stamp: the stamp point becomes the
// program position, the kernel cuts there, and the run looks at what the stamp found (the
// load, the cutting state, the interference checks) before the next one.
#include "nc/move_stepping.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "definitions/controller_definition.h"
#include "definitions/define_settings.h"
#include "definitions/settings_records.h"
#include "definitions/tool_table.h"
#include "nc/batched_stepping.h"
#include "nc/coordinate_transform.h"
#include "nc/current_move.h"
#include "nc/interference_log.h"
#include "nc/limit_log.h"
#include "nc/machining_run.h"
#include "nc/modal_state.h"
#include "nc/nc_source.h"
#include "nc/nurbs_curve.h"
#include "nc/optimised_nc.h"
#include "nc/run_messages.h"
#include "nc/run_shell_hooks.h"
#include "nc/run_state.h"
#include "nc/stamp_ranges.h"
#include "nc/stamp_steps.h"
#include "nc/subprogram_stack.h"
#include "platform/switches.h"
#include "workpiece/check_modes.h"
#include "workpiece/current_tool.h"
#include "workpiece/engagement_stats.h"
#include "workpiece/height_grid.h"
#include "workpiece/machine_position.h"
#include "workpiece/stamp_batch.h"
#include "workpiece/stamp_context.h"
#include "workpiece/stamp_reach.h"
#include "workpiece/stamp_result.h"
#include "workpiece/tool_stamp.h"

namespace {

// Cuts a move into the height grid as a row of stamps. step_move handles straight moves and arcs,
// step_nurbs_move walks a curve span by span, and finish_swept_move closes a move that counts as a
// single stamp. Around each kernel call, enter_stamp places the points and leave_stamp evaluates
// stamp_result: load, optimiser, cutting state, drawing, then the checks that may end the run.
// run_state.previous_point links one stamp to the next. For step_move, set_move_steps and
// prepare_move_stamps must have run first, in that order.
constexpr double STAMP_COUNT_SLACK = 1e-9;
constexpr double PEAK_FILTER_PITCH_SHARE = 0.2;
constexpr double PEAK_FILTER_DEPTH_FACTOR = 5.0;

// Falls back to the configured pitch while the grid has none of its own.
double work_pitch() {
    return height_grid.pitch > 0.0 ? height_grid.pitch : grid_config.work_pitch;
}

bool is_arc(int type) {
    return type == MOVE_CW_ARC || type == MOVE_CCW_ARC;
}

double dot(const double a[3], const double b[3]) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

void cross(const double a[3], const double b[3], double out[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

// +1 when the plane axes (first, second, normal) form a right-handed frame, else -1: the
// counter-clockwise sense turns the first axis toward the second.
double plane_handedness() {
    // Axes (0, 1, 2) give the cross product (0, 0, 1) and so +1; axes (0, 2, 1) give (0, -1, 0)
    // and so -1.
    const int* ax = nc_modal_state.plane_axes;
    double e0[3] = {}, e1[3] = {}, c[3];
    e0[std::clamp(ax[0], 0, 2)] = 1.0;
    e1[std::clamp(ax[1], 0, 2)] = 1.0;
    cross(e0, e1, c);
    return c[std::clamp(ax[2], 0, 2)] >= 0.0 ? 1.0 : -1.0;
}

// Only the two plane coordinates are shifted to the grid's origin; the height stays as it is.
void to_grid(const double p[3], double out[3]) {
    out[0] = p[0] - height_grid.x0;
    out[1] = p[1] - height_grid.y0;
    out[2] = p[2];
}

int spindle_stopped() {
    return current_move.spindle == 0 ? 1 : 0;
}

bool spindle_out_of_range() {
    const CheckModes& c = check_modes;
    // A stopped spindle is not reported here, because stamp_interferes tests for it separately.
    // Speeds equal to a limit are within range.
    if (!c.spindle_limits_given || spindle_stopped()) return false;
    const double s = nc_modal_state.spindle_speed;
    return s < c.spindle_min || s > c.spindle_max;
}

// Step 19: a load above the current tool's limit. A fast run checks no load: it neither
// marks an over-load nor writes the limit log.
void check_load() {
    RunState& r = run_state;
    const StampResult& s = stamp_result;
    const ToolLoadLimit& limit = current_tool.limit;
    if (check_modes.optimise || check_modes.fast_run || current_move.type == MOVE_RAPID ||
        !s.material_removed || limit.kind == LIMIT_KIND_NONE || r.step_length <= 0.0) {
        return;
    }
    // Removed volume over path length is the mean cut section: 6 mm3 over a step of 0.5 mm gives
    // 12 mm2. The step length is known to be above zero from the test above.
    r.load_area = s.removed_volume / r.step_length;
    r.load_moment = s.removed_moment / r.step_length;
    // An unknown cut kind is held against the general limit, which also keeps the index inside the
    // table.
    const int kind = s.cut_kind >= 0 && s.cut_kind <= 3 ? s.cut_kind : CUT_KIND_GENERAL;
    const double value = limit.values[kind];
    // A limit of zero or less switches the check off for this kind of cut.
    if (value <= 0.0) return;
    // The limit kind makes two separate choices. LIMIT and LIMITP compare the section, the others
    // the volume per second: 12 mm2 at a feed of 600 gives 12 * 600 / 60 = 120. LIMIT and LIMITS
    // then mark an over-load, while the others write to the limit log.
    const bool area = limit.kind == LIMIT_KIND_LIMIT || limit.kind == LIMIT_KIND_LIMITP;
    const double load = area ? r.load_area : r.load_area * current_move.feed / 60.0;
    if (load <= value) return;
    const double* position = machine_position.program_position;
    const int tool = tool_table.current_tool_number;
    if (limit.kind == LIMIT_KIND_LIMIT || limit.kind == LIMIT_KIND_LIMITS) {
        r.overload = 1;
        engagement_stats.tool_number = tool;
        for (int a = 0; a < 3; ++a) engagement_stats.tool_position[a] = position[a];
        run_messages.overload_cut_kind = kind;
        return;
    }
    if (!limit_log.file) open_limit_log(tool);
    write_limit_entry(nc_source.main_line, position, load, s.cut_kind);
}

// Step 20: the optimiser sees every stamp of an optimising run.
void feed_optimiser(int index) {
    RunState& r = run_state;
    const StampResult& s = stamp_result;
    if (!check_modes.optimise) return;
    // Worked out again here because check_load returns before this calculation in an optimising
    // run.
    if (r.step_length > 0.0) {
        r.load_area = s.removed_volume / r.step_length;
        r.load_moment = s.removed_moment / r.step_length;
    }
    opt_nc_on_move(s.material_removed || s.cut_state != 0 ? 1 : 0, index);
}

bool stamp_interferes(bool nurbs) {
    const StampResult& s = stamp_result;
    const CheckModes& c = check_modes;
    const bool rapid = current_move.type == MOVE_RAPID;
    // A cutting feed at or above the rapid feed rate is held to the same check as a rapid move.
    const bool fast = rapid || current_move.feed >= define_settings.rapid_feedrate;
    if (c.rapid_check > 0 && fast && (!c.optimise || s.cut_state == CUT_STATE_CLEAR)) return true;
    if (c.spindle_check > 0 && s.material_removed && (spindle_stopped() || spindle_out_of_range()))
        return true;
    if (s.holder_contact || s.shank_contact || s.beyond_holder_contact || s.length_contact ||
        s.tip_contact) {
        return true;
    }
    // An over-load counts as interference for straight moves and arcs, but not for the stamps of a
    // curve.
    return !nurbs && run_state.overload;
}

// Step 21: air, interference or cutting, with the loop sounds.
void update_cutting_state(bool nurbs) {
    RunState& r = run_state;
    const StampResult& s = stamp_result;
    // The old state is kept because a loop sound starts on a change of state, not on each stamp.
    const int before = r.cutting_state;
    const bool sounds = r.run_mode < RUN_MODE_RESULT;
    if (!s.material_removed && s.cut_state < CUT_STATE_TOUCHED) {
        if (current_move.type == MOVE_RAPID) {
            r.cutting_state = CUTTING_NONE;
            if (before == CUTTING_MATERIAL) run_shell::play_sound(RUN_SOUND_AIR_LOOP);
        } else {
            r.cutting_state = CUTTING_AIR;
            if (sounds && before != CUTTING_AIR) run_shell::play_sound(RUN_SOUND_AIR_LOOP);
        }
        return;
    }
    // Tested ahead of plain cutting, so a stamp that removes material and also interferes ends up
    // as interference.
    if (stamp_interferes(nurbs)) {
        r.cutting_state = CUTTING_INTERFERENCE;
        return;
    }
    r.cutting_state = CUTTING_MATERIAL;
    if (sounds && before != CUTTING_MATERIAL) run_shell::play_sound(RUN_SOUND_CUTTING_LOOP);
}

void redraw_stamp() {
    run_shell::redraw_changed_region(define_settings.tool_display);
    if (define_settings.tool_display) run_shell::redraw_tool(machine_position.program_position);
}

// Step 22, drawing: whether this stamp goes on to the interference and stop-key checks.
bool draw_stamp(const StampTurn& t) {
    const int state = run_state.cutting_state;
    const bool interference = state == CUTTING_INTERFERENCE;
    switch (run_state.run_mode) {
        case RUN_MODE_REAL:
            // Air stamps change nothing on the grid and are not redrawn.
            if (t.nurbs ? state != CUTTING_AIR : (state == CUTTING_MATERIAL || interference))
                redraw_stamp();
            return true;
        case RUN_MODE_SKIP: {
            // In skip mode the stamps inside a straight move or arc return false, so leave_stamp
            // passes over the interference log and the stop key until the last stamp or an
            // interference. The stamps of a curve go on to the checks each time.
            const bool last = t.nurbs ? t.last_of_move : t.index == t.count;
            if (last || interference) {
                redraw_stamp();
                return true;
            }
            return t.nurbs != 0;
        }
        default:
            return true;
    }
}

// Step 22, checks: STEP_END_RUN when an interference or the stop key ends the run.
int check_stamp(const StampTurn& t) {
    if (run_state.cutting_state == CUTTING_INTERFERENCE) {
        // The log is opened by the first interference that needs it, and its mode is read only
        // after that.
        if (!interference_log.file) open_interference2_log();
        if (interference_log.interference2_mode) {
            write_interference2_entry();
            write_interference2_position(t.index, t.count, machine_position.program_position);
        }
        // An interference by itself does not end the run: when no collected flag asks for it, the
        // stop key still decides. aborted_by_check tells the two endings apart.
        if (collect_interference_flags()) {
            machining_run.aborted_by_check = 1;
            return STEP_END_RUN;
        }
    }
    return stop_key_ends_run() ? STEP_END_RUN : STEP_GO_ON;
}

int run_stamp(const StampTurn& t, const double point[3], const double inc[3]) {
    // Has to come before the kernel call, since it puts the previous and the present point into
    // stamp_context.
    enter_stamp(t, point);
    HeightGrid& g = height_grid;
    cut_at_position(g.heights, g.attributes, grid_config.line_layer_enabled ? g.line_tags : nullptr,
                    g.nx, g.ny, g.nx_1, g.ny_1, g.pitch, g.cell_area, run_state.run_mode, t.index,
                    inc[0], inc[1], inc[2]);
    return leave_stamp(t, point);
}

// Step 23 after a move or a NURBS span that did not end the run.
void finish_stepping() {
    // Written once after a finished move or curve span rather than at each stamp. A run that ends
    // in mid-move does not come here.
    if (run_state.interference_pause) write_interference_entry();
}

void straight_stamp_point(const CurrentMove& mv, int i, int r, double out[3]) {
    for (int a = 0; a < 3; ++a) {
        // The last stamp takes the end point itself, so that rounding in the increments cannot
        // leave it slightly off.
        out[a] = i >= r ? mv.transformed_end[a]
                        : mv.transformed_start[a] + i * run_state.step_increments[a];
    }
}

// Bound on the path between two neighbouring stamp points of a move of r stamps (mm): the
// increment of a straight move; for an arc the turn at the larger radius plus the radius
// change and the rise of one stamp.
double stamp_spacing(const CurrentMove& mv, int r) {
    const double* inc = run_state.step_increments;
    if (!is_arc(mv.type)) return std::sqrt(dot(inc, inc));
    const double n = static_cast<double>(r);
    double rise[3];
    for (int a = 0; a < 3; ++a) rise[a] = mv.transformed_end[a] - mv.transformed_start[a];
    // With a quarter turn, radii 10 and 12, a rise of 5 and 10 stamps, the turn is 0.157 * 12 =
    // 1.885, and with 0.2 for the radius and 0.5 for the rise the bound is 2.585 mm.
    const double turn = std::fabs(mv.angle) / n * std::max(std::fabs(mv.r1), std::fabs(mv.r2));
    return turn + std::fabs(mv.r2 - mv.r1) / n + std::fabs(dot(rise, mv.normal)) / n;
}

// Stamps first..last, whose footprints cannot reach the grid, are not cut. What such a
// stamp would have left is kept: the optimiser sees each one (one cut-data record per
// stamp), the cutting state turns to air and the next stamp starts from the last one.
void pass_over_stamps(const CurrentMove& mv, int first, int last, int r) {
    RunState& s = run_state;
    // Must come before the loop, or the optimiser and the cutting state would see what the last
    // real stamp removed.
    reset_stamp_result();
    double point[3] = {0.0, 0.0, 0.0};
    // Without the optimiser only the last point matters, so the loop starts there: for stamps 1 to
    // 40 it runs once instead of 40 times. The caller must pass first no greater than last, or the
    // point stays at zero.
    for (int i = check_modes.optimise ? first : last; i <= last; ++i) {
        stamp_point(mv, i, r, point);
        for (int a = 0; a < 3; ++a) machine_position.program_position[a] = point[a];
        if (check_modes.optimise) feed_optimiser(i);
    }
    for (int a = 0; a < 3; ++a) s.previous_point[a] = point[a];
    update_cutting_state(false);
}

void fill_stamp_context() {
    StampContext& c = stamp_context;
    const CurrentMove& mv = current_move;
    c.run_mode = run_state.run_mode;
    c.move_type = mv.type;
    c.move_feed = mv.feed;
    c.plane = nc_modal_state.plane;
    c.main_program_line = nc_source.main_line;
    c.move_line = nc_source.move_line;
    c.in_subprogram = subprogram_stack.depth > 0 ? 1 : 0;
    c.compensated = mv.compensated;
    c.compensation_alarm = controller_definition.compensation_alarm;
    c.paint_compensation_alarm = controller_definition.radius_offset_paint;
    c.rapid_feedrate = define_settings.rapid_feedrate;
    c.tool_clearance_enabled = define_settings.tool_clearance_mode != CLEARANCE_NO ? 1 : 0;
    c.torque_volume = settings.optimize.v_value == 1 ? 1 : 0;
    c.tool_number = tool_table.current_tool_number;
    // Switched off for every move, because set_peak_filter returns early for most conditions
    // without touching it.
    c.peak_filter_on = 0;
    c.peak_filter_factor = 1.0;
}

// Step 17: the peak filter of a one-stamp move much shorter than the work pitch.
void set_peak_filter(int r) {
    const RunState& s = run_state;
    const CurrentMove& mv = current_move;
    const double pitch = work_pitch();
    // The last test is negated so that a step length that is not a number also leaves the filter
    // off.
    if (!settings.optimize.peak_filter || r != 1 || s.pure_axis_move ||
        current_tool.shape.type == TOOL_TYPE_TAPER_BALL || pitch <= 0.0 ||
        !(s.step_length < PEAK_FILTER_PITCH_SHARE * pitch)) {
        return;
    }
    const double in_plane = is_arc(mv.type)
                                ? mv.length
                                : std::hypot(mv.transformed_end[0] - mv.transformed_start[0],
                                             mv.transformed_end[1] - mv.transformed_start[1]);
    StampContext& c = stamp_context;
    c.peak_filter_on = 1;
    c.peak_filter_depth = PEAK_FILTER_DEPTH_FACTOR * s.step_length;
    c.peak_filter_length = in_plane;
    // With a pitch of 0.5, the filter applies to steps below 0.1. A level move of 0.05 gets a
    // depth of 5 * 0.05 = 0.25 and a factor of 0.0025 / 0.25 = 0.01.
    c.peak_filter_factor = in_plane * in_plane / (pitch * pitch);
}

}  // namespace

// previous_point must still hold the stamp before this one. The context gets both points in grid
// coordinates, while machine_position keeps the unshifted point.
void place_stamp_point(const double point[3]) {
    StampContext& c = stamp_context;
    to_grid(run_state.previous_point, c.previous_point);
    for (int a = 0; a < 3; ++a) machine_position.program_position[a] = point[a];
    to_grid(point, c.program_position);
}

void enter_stamp(const StampTurn& t, const double point[3]) {
    place_stamp_point(point);
    if (!batch_mode) run_shell::pump_messages();
    if (run_state.run_mode != RUN_MODE_RESULT) run_shell::show_position_panes(t.index);
}

int leave_stamp(const StampTurn& t, const double point[3]) {
    // Only ever raised here, so one stamp on the measured point marks the whole run.
    if (stamp_result.measured_point_cut) machining_run.measured_point_cut = 1;
    // Moved on before the returns below, so the next stamp starts from the right place even when
    // this one skips its checks.
    for (int a = 0; a < 3; ++a) run_state.previous_point[a] = point[a];
    // The load comes before the cutting state, because the over-load flag set here can turn the
    // stamp into an interference.
    check_load();
    feed_optimiser(t.index);
    update_cutting_state(t.nurbs != 0);
    if (!draw_stamp(t)) return STEP_GO_ON;
    return check_stamp(t);
}

void stamp_point(const CurrentMove& mv, int i, int r, double out[3]) {
    if (is_arc(mv.type)) {
        arc_stamp_point(mv, i, r, out);
    } else {
        straight_stamp_point(mv, i, r, out);
    }
}

int move_stamp_count(double length, double move_pitch, double scriber_diameter) {
    // A missing pitch or length still gives one stamp, so callers can divide by the count.
    if (!(move_pitch > 0.0) || !(length > 0.0)) return 1;
    const double q = length / move_pitch;
    const double nearest = std::nearbyint(q);
    // The slack absorbs division noise: a quotient of 3.0000000000000004 gives 3 stamps and not 4,
    // while 10.5 is rounded up to 11.
    double r =
        std::fabs(q - nearest) <= STAMP_COUNT_SLACK * std::max(1.0, q) ? nearest : std::ceil(q);
    // Keeps a scriber's stamps about half a diameter apart. A length of 1 with a diameter of 0.3
    // gives 6.67 + 0.99, cut to 7, which overrides a smaller count from the pitch.
    if (scriber_diameter > 0.0) r = std::max(r, std::trunc(2.0 * length / scriber_diameter + 0.99));
    // Compared before the cast, since a count too large for an int must not be converted. The
    // negated form also catches a value that is not a number.
    if (!(r <= MAX_MOVE_STAMPS)) return MOVE_TOO_LONG;
    return r < 1.0 ? 1 : static_cast<int>(r);
}

void arc_stamp_point(const CurrentMove& mv, int i, int r, double out[3]) {
    // The end point is used as given, free of the rounding in the angle and rise sums.
    if (i >= r) {
        for (int a = 0; a < 3; ++a) out[a] = mv.transformed_end[a];
        return;
    }
    double v[3];
    // v lies in the arc's plane at a right angle to u1, so u1 carries the cosine and v the sine.
    // The handedness turns v round where the plane axes are left-handed.
    cross(mv.normal, mv.u1, v);
    const double hand = plane_handedness();
    const double t = static_cast<double>(i) / r;
    const double step = (mv.type == MOVE_CW_ARC ? -mv.angle : mv.angle) / r;
    const double phi = i * step;
    // The radius runs evenly from r1 to r2, so an arc whose ends differ in radius has no jump:
    // from 10 to 12 in 4 stamps, the first is at 10.5.
    const double radius = (1.0 - t) * mv.r1 + t * mv.r2;
    double rise_vector[3], lift_vector[3];
    for (int a = 0; a < 3; ++a) {
        rise_vector[a] = mv.transformed_end[a] - mv.transformed_start[a];
        lift_vector[a] = mv.transformed_centre[a] - mv.transformed_start[a];
    }
    // The rise per stamp is rounded to single precision before it is multiplied, as set_move_steps
    // does with an arc's tool-axis step.
    const float rise_step = static_cast<float>(dot(rise_vector, mv.normal) / r);
    // The centre may lie at another level along the normal than the start. Taking this distance
    // off puts the arc at the start's level, from which the rise then counts.
    const double lift = dot(lift_vector, mv.normal);
    const double c = std::cos(phi), s = std::sin(phi);
    for (int a = 0; a < 3; ++a) {
        out[a] = mv.transformed_centre[a] - lift * mv.normal[a] +
                 radius * (c * mv.u1[a] + s * hand * v[a]) +
                 i * static_cast<double>(rise_step) * mv.normal[a];
    }
}

// Rounds down and adds one, so an exact multiple gets an extra stamp: a span of 1 at a pitch of
// 0.25 gives 5, one of 0.1 gives 1. The cap keeps the result within an int, and there is no
// MOVE_TOO_LONG here.
int nurbs_span_stamp_count(double span_length, double move_pitch) {
    if (!(move_pitch > 0.0) || !(span_length > 0.0)) return 1;
    const double q = std::trunc(span_length / move_pitch);
    return q >= 2.0e9 ? 2000000000 : static_cast<int>(q) + 1;
}

void prepare_move_stamps(int r) {
    fill_stamp_context();
    // Curves pass 0, as their count is known only span by span, and so go without the peak filter.
    if (r > 0) set_peak_filter(r);
}

int step_move(int r) {
    const CurrentMove& mv = current_move;
    RunState& s = run_state;
    const bool arc = is_arc(mv.type);
    // The first stamp reaches back to the start of the move, not to where the last move stopped
    // stamping.
    for (int a = 0; a < 3; ++a) s.previous_point[a] = mv.transformed_start[a];
    double inc[3] = {0.0, 0.0, 0.0};
    if (!arc) {
        for (int a = 0; a < 3; ++a) inc[a] = s.step_increments[a];
    } else {
        // The first increment of an arc is an angle and not a distance, so only the tool-axis step
        // goes to the kernel.
        inc[2] = s.step_increments[2];
    }
    // A step case scans back to the previous stamp, so the footprint reaches one spacing more.
    const double spacing = stamp_spacing(mv, r);
    // The ranges are found with the same stamp_point that places the cuts, so both agree on where
    // each stamp lies.
    const std::vector<StampRange> ranges =
        reachable_stamp_ranges(r, spacing, stamp_reach_radius() + spacing,
                               [&](int i, double out[3]) { stamp_point(mv, i, r, out); });
    StampTurn t;
    t.count = r;
    const bool batched = stamp_batching_allowed(s.run_mode) != 0;
    int next = 1;
    for (const StampRange& range : ranges) {
        // Stamps in the gap before a range are passed over. With a first range of 20 to 40, stamps
        // 1 to 19 go this way and previous_point is then at stamp 19, where stamp 20 starts.
        if (range.first > next) pass_over_stamps(mv, next, range.first - 1, r);
        int first = range.first;
        // first is handed over by reference, and the loop below takes up the range from the value
        // it holds after the call.
        if (batched &&
            step_stamps_in_batches(mv, range.first, range.last, r, inc, first) == STEP_END_RUN)
            return STEP_END_RUN;
        for (int i = first; i <= range.last; ++i) {
            double point[3];
            stamp_point(mv, i, r, point);
            t.index = i;
            t.last_of_move = i == r;
            if (run_stamp(t, point, inc) == STEP_END_RUN) return STEP_END_RUN;
        }
        next = range.last + 1;
    }
    finish_stepping();
    return STEP_GO_ON;
}

// Expects stamp_result to hold the outcome of the whole move. It goes through the cutting state,
// drawing and checks as after a stamp, but does not call check_load or feed_optimiser.
int finish_swept_move() {
    if (stamp_result.measured_point_cut) machining_run.measured_point_cut = 1;
    update_cutting_state(false);
    StampTurn t;  // the move's only, and so its last, stamp
    if (draw_stamp(t) && check_stamp(t) == STEP_END_RUN) return STEP_END_RUN;
    finish_stepping();
    return STEP_GO_ON;
}

int step_nurbs_move() {
    RunState& s = run_state;
    CurrentMove& mv = current_move;
    const NurbsCurve& c = nurbs_curve;
    s.step_case = 0;
    prepare_move_stamps(0);
    for (int a = 0; a < 3; ++a) {
        s.previous_point[a] = mv.transformed_start[a];
        mv.transformed_end[a] = mv.transformed_start[a];
    }
    // Repeated knots make empty spans, so the last span with any length is looked up first to tell
    // which stamp closes the move. With order 4 and knots 0 0 0 0 1 1 2 2 2 2, spans 3 to 5 are
    // scanned, 4 is empty and 5 is the last. If all are empty, nothing is stamped.
    int last_span = -1;
    const int first = c.order - 1, past = c.knot_count - c.order;
    for (int i = first; i < past; ++i) {
        if (c.knots[static_cast<std::size_t>(i)] < c.knots[static_cast<std::size_t>(i) + 1])
            last_span = i;
    }
    StampTurn t;
    t.nurbs = 1;
    for (int i = first; i <= last_span; ++i) {
        const double t0 = c.knots[static_cast<std::size_t>(i)];
        const double t1 = c.knots[static_cast<std::size_t>(i) + 1];
        if (!(t0 < t1)) continue;
        const int n = nurbs_span_stamp_count(nurbs_span_length(i), grid_config.move_pitch);
        // The stamp count and index start afresh in each span, which is why last_of_move and not
        // the index marks the end of the curve.
        t.count = n;
        for (int j = 1; j <= n; ++j) {
            // Each curve point becomes the programmed end and is transformed like a block of its
            // own. The last stamp of a span uses the knot value itself, so neighbouring spans meet
            // exactly.
            nurbs_point(i, j == n ? t1 : t0 + j * (t1 - t0) / n, mv.end);
            transform_current_move();
            double inc[3];
            // A curve has no constant increment, so it is measured afresh from the previous stamp;
            // check_load and the optimiser divide by the step length stored here.
            for (int a = 0; a < 3; ++a) inc[a] = mv.transformed_end[a] - s.previous_point[a];
            s.step_length = std::sqrt(dot(inc, inc));
            t.index = j;
            t.last_of_move = i == last_span && j == n;
            if (run_stamp(t, mv.transformed_end, inc) == STEP_END_RUN) return STEP_END_RUN;
        }
        finish_stepping();
    }
    // Reached only when the curve was stepped to its end; a run that ends on the way leaves the
    // type as NURBS.
    mv.type = MOVE_RAPID;
    return STEP_GO_ON;
}
