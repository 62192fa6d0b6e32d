// The plug-in run's calls per tool and per move; see plugin_run_moves.h. Segments follow
// the normal run's stamp points with the fast run's count (the integer part of L / PITCH(MOVE)
// + 0.99, one for a pure tool-axis move) and single-precision steps; NURBS spans are cut
// into the normal run's span points. Every segment is a straight move (type 1) from the
// previous point to the next.
#include "nc/plugin_run_moves.h"

#include <cmath>
#include <cstring>

#include "definitions/plugin_host.h"
#include "definitions/plugin_table.h"
#include "definitions/plugin_tool_export.h"
#include "definitions/plugin_tool_state.h"
#include "nc/coordinate_transform.h"
#include "nc/current_move.h"
#include "nc/fast_run_moves.h"
#include "nc/modal_state.h"
#include "nc/move_processing.h"
#include "nc/move_stepping.h"
#include "nc/nc_source.h"
#include "nc/nurbs_curve.h"
#include "nc/reader_plugin.h"
#include "workpiece/current_tool.h"
#include "workpiece/grid_config.h"
#include "workpiece/machine_position.h"

// Passes the current tool and the transformed moves to the chosen simulation plug-in and brings
// back its status. The run resets this state, stores the plug-in index, lets the set-up fill the
// options and exports the tool; after that it transforms each move before hand_move_to_plugin
// picks one whole call, straight segments or NURBS points. All three ways end in cut_work, which
// counts the call and keeps the status here. A status of 0 or below skips the remaining segments
// and goes back to the run's loop, which then ends.
PluginMoveState plugin_move_state;

namespace {

constexpr double WHOLE_MOVE_MIN_SHIFT = 0.1;  // mm in X or Y for a straight move sent whole
constexpr int MAX_PLUGIN_PEN = 7;

// The index is used unchecked: run_simulation_plugin has bounded it and found cut_work present
// before storing it, so cut_work is called without a null test while the tool entries are tested.
const SimulatorEntries& entries() {
    return plugin_table.simulator_entries[plugin_move_state.simulator];
}

bool is_arc(int type) {
    return type == MOVE_CW_ARC || type == MOVE_CCW_ARC;
}

bool valid_length_kind(int kind) {
    return kind == LENGTH_KIND_NONE || kind == LENGTH_KIND_LENGTH || kind == LENGTH_KIND_LENGTH2 ||
           kind == LENGTH_KIND_LENGTH3 || kind == LENGTH_KIND_LENGTH2A ||
           kind == LENGTH_KIND_LENGTH3A;
}

void export_shape(KxSimGetToolFn get_tool) {
    CurrentTool& t = current_tool;
    PluginToolState& x = plugin_tool_state;
    ToolShape& s = t.shape;
    export_tool_record(s, x.plugin_type_code, x.plugin_radii, x.plugin_taper, x.plugin_widths);
    // The two angles travel as one array and the pen as a local, so a pen out of range can be
    // dropped; the other figures are written straight into the current tool.
    float bottom[2] = {s.bottom_angle, s.bottom_angle_limit};
    int pen = t.pen;
    get_tool(&x.plugin_type_code, &s.diameter, x.plugin_radii, &s.corner_offset, &s.corner_height,
             bottom, x.plugin_taper, x.plugin_widths, &s.length, &t.shift, &pen);
    s.bottom_angle = bottom[0];
    s.bottom_angle_limit = bottom[1];
    if (pen >= 0 && pen <= MAX_PLUGIN_PEN) t.pen = pen;
    derive_tool_geometry(s);
}

void export_length(KxToolLenFn get_tool_len) {
    ToolLength& l = current_tool.length;
    // Copied before the export and the call, so an unknown kind brings back the three values along
    // with the old kind.
    const ToolLength before = l;
    export_tool_length(l, plugin_tool_state.plugin_length_extra);
    get_tool_len(&l.kind, &l.values[0], &l.values[1], &l.values[2],
                 plugin_tool_state.plugin_length_extra);
    if (!valid_length_kind(l.kind)) l = before;
}

void export_arbor(KxArborFn get_arbor) {
    ArborProfile& a = current_tool.arbor;
    get_arbor(&a.defined, &a.kind, &a.count, a.diameters, a.lengths, a.flags);
    a.count = clamp_plugin_count(a.count, ARBOR_MAX_SECTIONS);
}

// One KXSIMCUTWORK call; the plug-in gets copies of everything.
int cut_work(int type, const double from[3], const double to[3]) {
    const CurrentMove& mv = current_move;
    int line = nc_source.move_line;
    int plane = nc_modal_state.plane;
    double feed = mv.feed;
    double a[3], b[3], c[3];
    for (int k = 0; k < 3; ++k) {
        a[k] = from[k];
        b[k] = to[k];
        c[k] = mv.transformed_centre[k];
    }
    char text[KX_PATH_TEXT_SIZE];
    std::memcpy(text, reader_registers.text, sizeof text);
    // The copy fills the whole buffer, so the last byte is forced to zero to give the plug-in a
    // terminated string even when the register is full.
    text[KX_PATH_TEXT_SIZE - 1] = '\0';
    // Preset to 1, so a plug-in that leaves the status alone keeps the run going.
    int ok = 1;
    entries().cut_work(&line, &type, a, b, c, &plane, &feed, text, &ok);
    ++plugin_move_state.cut_calls;
    plugin_move_state.ok = ok;
    return ok;
}

// The normal falls back to Z (2) when the plane's entry is outside 0..2. An arc with normal 1
// needs other_axis_arcs besides whole_arcs; an XY arc from Z 5 to Z 3 is not planar and needs
// helical_arcs. The heights are compared exactly, so the smallest difference counts as a rise.
bool arc_taken_whole() {
    const CurrentMove& mv = current_move;
    const PluginPathOptions& o = plugin_move_state.options;
    const int normal = nc_modal_state.plane_axes[2] >= 0 && nc_modal_state.plane_axes[2] <= 2
                           ? nc_modal_state.plane_axes[2]
                           : 2;
    const bool planar = mv.transformed_start[normal] == mv.transformed_end[normal];
    return o.whole_arcs && (normal == 2 || o.other_axis_arcs) && (planar || o.helical_arcs);
}

// A straight move or an arc as type-1 segments between its stamp points.
int send_segments() {
    const CurrentMove& mv = current_move;
    double d[3];
    for (int k = 0; k < 3; ++k) d[k] = mv.transformed_end[k] - mv.transformed_start[k];
    const bool arc = is_arc(mv.type);
    const bool pure_axis = !arc && d[0] == 0.0 && d[1] == 0.0 && d[2] != 0.0;
    const int r = pure_axis ? 1 : fast_stamp_count(cut_move_length(), grid_config.move_pitch);
    double inc[3];
    for (int k = 0; k < 3; ++k) inc[k] = static_cast<float>(d[k] / r);
    double previous[3];
    for (int k = 0; k < 3; ++k) previous[k] = mv.transformed_start[k];
    int ok = 1;
    for (int i = 1; i <= r && ok > 0; ++i) {
        double point[3];
        if (arc) {
            arc_stamp_point(mv, i, r, point);
        } else {
            // The rounded steps may not add up to the full distance, so the last point is the
            // move's own end.
            for (int k = 0; k < 3; ++k)
                point[k] = i == r ? mv.transformed_end[k] : mv.transformed_start[k] + i * inc[k];
        }
        ok = cut_work(MOVE_LINEAR, previous, point);
        for (int k = 0; k < 3; ++k) previous[k] = point[k];
    }
    return ok;
}

// A NURBS move span by span, each span cut into its stamp points.
int send_nurbs() {
    CurrentMove& mv = current_move;
    const NurbsCurve& c = nurbs_curve;
    double previous[3];
    for (int k = 0; k < 3; ++k) previous[k] = mv.transformed_start[k];
    int ok = 1;
    // The curve's spans lie between these knots: order 4 with 10 knots gives spans 3, 4 and 5.
    // Repeated knots make empty spans, which are passed over.
    const int first = c.order - 1, past = c.knot_count - c.order;
    for (int i = first; i < past && ok > 0; ++i) {
        const double t0 = c.knots[static_cast<std::size_t>(i)];
        const double t1 = c.knots[static_cast<std::size_t>(i) + 1];
        if (!(t0 < t1)) continue;
        const int n = nurbs_span_stamp_count(nurbs_span_length(i), grid_config.move_pitch);
        for (int j = 1; j <= n && ok > 0; ++j) {
            // Each point goes through mv.end because transform_current_move works on the current
            // move. The last one uses t1 itself, so rounding cannot leave a gap before the next
            // span.
            nurbs_point(i, j == n ? t1 : t0 + j * (t1 - t0) / n, mv.end);
            transform_current_move();
            ok = cut_work(MOVE_LINEAR, previous, mv.transformed_end);
            for (int k = 0; k < 3; ++k) previous[k] = mv.transformed_end[k];
        }
    }
    // The run's loop had already set the program position from the move's end; this replaces it
    // with the last point sent, also when the plug-in stopped the curve early.
    for (int k = 0; k < 3; ++k) machine_position.program_position[k] = previous[k];
    mv.type = MOVE_RAPID;
    return ok;
}

}  // namespace

// This clears the plug-in index too, so the index must be stored after this call.
void reset_plugin_move_state() {
    plugin_move_state = PluginMoveState{};
}

void export_tool_to_plugin() {
    const SimulatorEntries& e = entries();
    if (e.get_tool) export_shape(e.get_tool);
    if (e.get_tool_len) export_length(e.get_tool_len);
    if (e.get_arbor) export_arbor(e.get_arbor);
}

int hand_move_to_plugin() {
    const CurrentMove& mv = current_move;
    if (mv.type == MOVE_NURBS) return send_nurbs();
    if (mv.type == MOVE_RAPID || mv.type == MOVE_LINEAR) {
        // Only X and Y decide: 0.05 in X with 10 down in Z goes out in segments, as type 1 even
        // for a rapid, while 0.2 in X goes whole under its own type.
        const double dx = mv.transformed_end[0] - mv.transformed_start[0];
        const double dy = mv.transformed_end[1] - mv.transformed_start[1];
        if (std::fabs(dx) > WHOLE_MOVE_MIN_SHIFT || std::fabs(dy) > WHOLE_MOVE_MIN_SHIFT)
            return cut_work(mv.type, mv.transformed_start, mv.transformed_end);
        return send_segments();
    }
    if (arc_taken_whole()) return cut_work(mv.type, mv.transformed_start, mv.transformed_end);
    return send_segments();
}
