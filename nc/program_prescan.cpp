// The program pre-scan; see program_prescan.h. Each move is taken as the run takes it
// (tool change, transform), then counted: rapid moves are timed one by one, feed moves
// through the machining-time model (machining_time.h), dwells by the modal motion. The
// extents are of the tool tip in machine coordinates: the transformed point plus the work
// offset, the tool axis less the tool's shift. Zero-length rapid and linear moves count
// for nothing. Nothing is drawn, played or logged here except through the shell's
// progress box hooks.
#include "nc/program_prescan.h"

#include <algorithm>
#include <cmath>

#include "definitions/controller_definition.h"
#include "definitions/define_settings.h"
#include "definitions/machine_definition.h"
#include "definitions/plugin_tool_state.h"
#include "definitions/tool_selection.h"
#include "definitions/tool_table.h"
#include "nc/alarm_log.h"
#include "nc/arc_geometry.h"
#include "nc/canned_cycle.h"
#include "nc/coordinate_transform.h"
#include "nc/current_move.h"
#include "nc/cutter_compensation.h"
#include "nc/interpreter_reset.h"
#include "nc/machining_time.h"
#include "nc/modal_state.h"
#include "nc/move_generator.h"
#include "nc/nc_source.h"
#include "nc/nurbs_curve.h"
#include "nc/plugin_tool_loaders.h"
#include "nc/program_statistics.h"
#include "nc/reader_plugin.h"
#include "nc/run_shell_hooks.h"
#include "nc/subprogram_scan.h"
#include "nc/subprogram_stack.h"
#include "nc/tool_change.h"
#include "workpiece/current_tool.h"
#include "workpiece/geometry.h"
#include "workpiece/grid_config.h"
#include "workpiece/height_grid.h"
#include "workpiece/machine_position.h"

namespace {

constexpr int M_TOOL_CHANGE = 6;

int tool_axis() {
    return std::clamp(grid_axis_map.axis[2], 0, 2);
}

bool is_arc(int type) {
    return type == MOVE_CW_ARC || type == MOVE_CCW_ARC;
}

bool is_feed_move(int type) {
    return type == MOVE_LINEAR || is_arc(type) || type == MOVE_NURBS;
}

bool below_rapid_feedrate(double feed) {
    return feed < define_settings.rapid_feedrate;
}

PrescanToolEntry& current_entry() {
    ProgramStatistics& s = program_statistics;
    return s.tool_entries[std::clamp(s.tool_entry_count, 1, PRESCAN_TOOL_ENTRIES)];
}

// ---- tool changes: the run's rules, without drawing, sounds or logs ----

// A tool goes into the spindle. Only a change to another tool costs the tool-change time
// and may begin a new entry of the tool list; the segment being timed ends first, since
// the machine stops for the change.
void put_tool_in_during_scan(int n) {
    ProgramStatistics& s = program_statistics;
    const bool change = n != tool_table.current_tool_number;
    tool_table.current_tool_number = n;
    select_tool(n, 0, grid_config.work_pitch);
    if (!change) return;
    flush_pending_segment_time();
    s.TIME1 += machine_definition.tool_change_time;
    s.TIMER += machine_definition.tool_change_time;
    if (current_entry().time > 0.0 && s.tool_entry_count < PRESCAN_TOOL_ENTRIES)
        ++s.tool_entry_count;
    current_entry().tool = n;
}

void scan_tool_change() {
    NcModalState& m = nc_modal_state;
    const int tool = m.tool_to_change;
    if (tool == 0) return;
    const int atc = machine_definition.atc_type;
    const bool m06 = m.m_code == M_TOOL_CHANGE;
    ToolChangeState& t = tool_change_state;
    if (atc == ATC_TYPE_WAIT2 && m06 && m.t_word > 0 && tool_is_defined(tool)) {
        if (tool_is_defined(t.preselected_tool)) put_tool_in_during_scan(t.preselected_tool);
        t.preselected_tool = tool;
    } else if (atc == ATC_TYPE_DIRECT || m06 || reader_registers.active) {
        if (tool_is_defined(tool)) {
            t.preselected_tool = tool;
            put_tool_in_during_scan(tool);
        }
    } else {
        if (tool_is_defined(tool)) t.preselected_tool = tool;
        return;
    }
    m.tool_to_change = 0;
}

// ---- extents ----

void widen(double max[3], double min[3], const double p[3]) {
    for (int a = 0; a < 3; ++a) {
        max[a] = std::max(max[a], p[a]);
        min[a] = std::min(min[a], p[a]);
    }
}

// A transformed point as the tool tip in machine coordinates, into the extents.
void add_extent_point(const double p[3], bool cut) {
    ProgramStatistics& s = program_statistics;
    const int w = tool_axis();
    double q[3];
    for (int a = 0; a < 3; ++a) {
        q[a] = p[a] + machine_position.work_offset[a];
        if (a == w) q[a] -= current_tool.shift;
    }
    widen(s.max_all, s.min_all, q);
    if (cut) widen(s.max_cut, s.min_cut, q);
}

void add_arc_extents(const CurrentMove& mv, bool cut) {
    const int* p = nc_modal_state.plane_axes;
    const Vec3 start{mv.transformed_start[0], mv.transformed_start[1], mv.transformed_start[2]};
    const Vec3 end{mv.transformed_end[0], mv.transformed_end[1], mv.transformed_end[2]};
    const Vec3 centre{mv.transformed_centre[0], mv.transformed_centre[1],
                      mv.transformed_centre[2]};
    Vec3 lo, hi;
    arc_extent_in_plane(p[0], p[1], p[2], mv.type, start, end, centre, mv.r1, mv.angle, lo, hi);
    const double low[3] = {lo.x, lo.y, lo.z};
    const double high[3] = {hi.x, hi.y, hi.z};
    add_extent_point(low, cut);
    add_extent_point(high, cut);
}

// Control points in single precision, the tool axis less the shift (and plus the length
// offset in force, which the points do not carry).
void add_nurbs_extents(bool cut) {
    ProgramStatistics& s = program_statistics;
    const NurbsCurve& c = nurbs_curve;
    const NcModalState& m = nc_modal_state;
    const int w = tool_axis();
    const float lift = m.length_comp != 0 ? static_cast<float>(m.length_offset) : 0.0f;
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(c.point_count),
                                                std::min({c.x.size(), c.y.size(), c.z.size()}));
    for (std::size_t i = 0; i < n; ++i) {
        float point[3] = {static_cast<float>(c.x[i]), static_cast<float>(c.y[i]),
                          static_cast<float>(c.z[i])};
        double q[3];
        for (int a = 0; a < 3; ++a) {
            float v = point[a] + static_cast<float>(machine_position.work_offset[a]);
            if (a == w) v -= current_tool.shift - lift;
            q[a] = v;
        }
        widen(s.max_all, s.min_all, q);
        if (cut) widen(s.max_cut, s.min_cut, q);
    }
}

// ---- one move ----

double move_delta(const CurrentMove& mv, double delta[3]) {
    for (int a = 0; a < 3; ++a) delta[a] = mv.transformed_end[a] - mv.transformed_start[a];
    return std::sqrt(delta[0] * delta[0] + delta[1] * delta[1] + delta[2] * delta[2]);
}

// The feed the time model uses: rigid tapping in G74 or G84 runs at pitch x spindle speed.
double timed_feed(const CurrentMove& mv) {
    const NcModalState& m = nc_modal_state;
    const int cycle = canned_cycle_buffer.cycle_code;
    if (m.rigid_tap && (cycle == 74 || cycle == 84)) return m.tap_feed * m.tap_speed;
    return mv.feed;
}

void add_dwell(double seconds) {
    ProgramStatistics& s = program_statistics;
    flush_pending_segment_time();
    if (nc_modal_state.motion_type == MOVE_RAPID) {
        s.TIME1 += seconds;
        s.TIMER += seconds;
    } else {
        s.TIME2 += seconds;
        s.TIMEF += seconds;
    }
    current_entry().time += seconds;
}

void note_used_numbers() {
    ProgramStatistics& s = program_statistics;
    const NcModalState& m = nc_modal_state;
    if (m.d_number > 0 && m.d_number < USED_OFFSET_COUNT) s.used_d[m.d_number] = 1;
    if (m.h_number > 0 && m.h_number < USED_OFFSET_COUNT) s.used_h[m.h_number] = 1;
    // The block register is 0 when the block gave no T word, so T0 cannot be told apart.
    const int t = m.t_word;
    if (t <= 0) return;
    const std::size_t slot = static_cast<std::size_t>(t);
    if (slot < s.used_t.size()) s.used_t[slot] = 1;
    if (slot < tool_table.tool_used_flags.size()) tool_table.tool_used_flags[slot] = 1;
}

void count_rapid(const CurrentMove& mv) {
    flush_pending_segment_time();
    double delta[3];
    const double length = move_delta(mv, delta);
    if (length == 0.0) return;
    ProgramStatistics& s = program_statistics;
    PrescanToolEntry& e = current_entry();
    s.LEN1 += length;
    s.LENR += length;
    e.total_length += length;
    const double t = rapid_move_time(delta);
    s.TIME1 += t;
    s.TIMER += t;
    e.time += t;
    add_extent_point(mv.transformed_end, false);
}

// A linear move of a dwelling cycle that goes down also waits at the bottom.
void add_cycle_dwell(const CurrentMove& mv) {
    const int cycle = canned_cycle_buffer.cycle_code;
    if (cycle != 76 && cycle != 82 && cycle != 88 && cycle != 89) return;
    const int w = tool_axis();
    if (!(mv.transformed_end[w] < mv.transformed_start[w])) return;
    const double dwell = canned_cycle_buffer.dwell;
    program_statistics.TIME2 += dwell;
    program_statistics.TIMEF += dwell;
    current_entry().time += dwell;
}

void note_feed(double feed) {
    if (!(feed > 0.0)) return;
    ProgramStatistics& s = program_statistics;
    s.MAXF = std::max(s.MAXF, feed);
    if (below_rapid_feedrate(feed)) s.MAXF2 = std::max(s.MAXF2, feed);
    s.MINF = std::min(s.MINF, feed);
}

void count_feed_move(const CurrentMove& mv) {
    static const double NO_DIRECTION[3] = {0.0, 0.0, 0.0};
    double delta[3];
    double length = move_delta(mv, delta);
    const double feed = timed_feed(mv);
    if (mv.type == MOVE_LINEAR) {
        if (!(length > 0.0)) return;
        add_move_time(mv.type, mv.transformed_start, mv.transformed_end, feed, length, delta);
    } else if (is_arc(mv.type)) {
        length = arc_path_length(mv);
        if (length > 0.0)
            add_move_time(mv.type, mv.transformed_start, mv.transformed_end, feed, length,
                          NO_DIRECTION);
    } else {
        length = nurbs_total_length();
        if (length > 0.0)
            add_move_time(mv.type, mv.transformed_start, mv.transformed_end, feed, length,
                          NO_DIRECTION);
    }
    note_feed(mv.feed);
    if (mv.type == MOVE_LINEAR) add_cycle_dwell(mv);
    const bool cut = below_rapid_feedrate(mv.feed);
    if (mv.type == MOVE_LINEAR) {
        add_extent_point(mv.transformed_end, cut);
    } else if (is_arc(mv.type)) {
        if (length > 0.0) add_arc_extents(mv, cut);
    } else {
        add_nurbs_extents(cut);
    }
}

// Calls passed over entirely: before the start code, start and end codes, and blocks the
// compensation still holds.
bool move_is_passed_over() {
    const NcModalState& m = nc_modal_state;
    if (!m.started || m.skip) return true;
    if (controller_definition.pre_read && compensation_block_pending()) return true;
    return false;
}

// Blocks that count for nothing: G92 and G68 blocks, and under a rotation rapid or linear
// blocks that do not move and arcs of zero length.
bool block_is_not_counted(const CurrentMove& mv) {
    const NcModalState& m = nc_modal_state;
    if (m.g_code == 92 || m.g_code == 68) return true;
    if (coordinate_transform.rotation_state != ROTATION_ACTIVE) return false;
    if ((mv.type == MOVE_RAPID || mv.type == MOVE_LINEAR) && !mv.motion) return true;
    return is_arc(mv.type) && mv.length == 0.0;
}

// One call of next_move and what it gave. Returns false when an NC error ends the scan.
bool scan_one_move() {
    next_move();
    CurrentMove& mv = current_move;
    NcModalState& m = nc_modal_state;
    ProgramStatistics& s = program_statistics;
    s.MAXS = std::max(s.MAXS, static_cast<double>(m.s_word));
    if (move_is_passed_over()) return true;
    scan_tool_change();
    if (block_is_not_counted(mv)) return true;
    transform_current_move();
    if (mv.type == MOVE_NURBS) transform_nurbs_points();
    if (define_settings.progress_bar) run_shell::update_progress_box();
    for (int a = 0; a < 3; ++a) machine_position.program_position[a] = mv.transformed_end[a];
    if (m.error_code != 0) return false;
    if (m.dwell_active) {
        m.dwell_active = 0;  // counted once, even when later calls give no new block
        add_dwell(canned_cycle_buffer.dwell);
        return true;
    }
    note_used_numbers();
    if (mv.type == MOVE_RAPID) {
        count_rapid(mv);
    } else if (is_feed_move(mv.type)) {
        count_feed_move(mv);
    }
    return true;
}

// ---- the scan ----

bool open_scan_source() {
    if (reader_registers.active) return load_reader_plugin_tool_data() != 0;
    return open_nc_main_file() != 0;
}

void close_scan_source() {
    clear_subprogram_stack();
    if (reader_registers.active) {
        close_reader_plugin_source();
    } else {
        close_nc_main_file();
    }
}

void reset_used_tool_flags() {
    std::fill(tool_table.tool_used_flags.begin(), tool_table.tool_used_flags.end(),
              std::uint8_t{0});
}

}  // namespace

void transform_nurbs_points() {
    NurbsCurve& c = nurbs_curve;
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(c.point_count),
                                                std::min({c.x.size(), c.y.size(), c.z.size()}));
    for (std::size_t i = 0; i < n; ++i) {
        double p[3] = {c.x[i], c.y[i], c.z[i]};
        transform_point(p);
        c.x[i] = p[0];
        c.y[i] = p[1];
        c.z[i] = p[2];
    }
}

void prescan_nc_program(platform::WindowId) {
    ProgramStatistics& s = program_statistics;
    s.prescan_running = 1;
    build_subprogram_index();
    const int saved_tool = tool_table.current_tool_number;
    const int saved_preselected = tool_change_state.preselected_tool;
    if (define_settings.progress_bar) run_shell::open_progress_box("データチェック", "Check Data");
    reset_program_statistics(saved_tool, tool_table.max_magazine);
    reset_used_tool_flags();
    reset_time_model();
    forget_alarm_log();
    reset_interpreter();
    NcModalState& m = nc_modal_state;
    if (open_scan_source()) {
        while (m.end_state != END_STATE_ENDED && m.error_code == 0) {
            if (!scan_one_move()) break;
        }
    }
    if (!m.started && m.error_code == 0) m.error_code = NC_ERROR_NO_START_CODE;
    close_scan_source();
    if (!plugin_tool_state.plugin_tool_active) {
        tool_table.current_tool_number = saved_tool;
        select_tool(saved_tool, 0, grid_config.work_pitch);
        tool_change_state.preselected_tool = saved_preselected;
    }
    flush_pending_segment_time();
    if (nurbs_curve.allocated) free_nurbs_buffers();
    s.line_count = nc_source.main_line;
    if (define_settings.progress_bar) run_shell::close_progress_box();
    close_alarm_log();
    s.prescan_running = 0;
}
