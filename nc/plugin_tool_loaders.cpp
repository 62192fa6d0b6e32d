// The plug-in tool loaders; see plugin_tool_loaders.h. Every query works on copies of slot
// 0's records and commits them only on a positive answer, so a plug-in that finds nothing
// leaves the tool as it was. The bottom angle and its limit travel as a pair of their own,
// because the plug-in may write the limit into the float after the angle.
#include "nc/plugin_tool_loaders.h"

#include <cmath>
#include <optional>
#include <string>

#include "definitions/plugin_host.h"
#include "definitions/plugin_table.h"
#include "definitions/plugin_tool_export.h"
#include "definitions/plugin_tool_import.h"
#include "definitions/plugin_tool_state.h"
#include "definitions/tool_selection.h"
#include "definitions/tool_table.h"
#include "nc/current_move.h"
#include "nc/modal_state.h"
#include "nc/nc_source.h"
#include "nc/reader_plugin.h"
#include "nc/run_shell_hooks.h"
#include "nc/run_state.h"
#include "nc/tool_change.h"
#include "workpiece/cell_attribute.h"
#include "workpiece/current_tool.h"
#include "workpiece/machine_position.h"

namespace {

constexpr int PEN_LAST = 7;
constexpr int STATUS_DO_NOT_ASK_AGAIN = 2;

// What a plug-in's tool query leaves: the shape (imported), the shift and the pen.
struct ToolAnswer {
    ToolShape shape;
    float shift = TOOL_SHIFT_NOT_GIVEN;
    int pen = -1;
};

// The current pen follows a pen 0..7; any other value keeps the pen in use.
void take_current_pen(int pen) {
    if (pen < 0 || pen > PEN_LAST) return;
    current_tool.pen = pen;
    current_tool.pen_colour = COLOUR_POSITION_TABLE[pen];
}

// Slot 0's name (and the answer's, and the current tool's while slot 0 is current) := the
// text the plug-in returned, none when it is empty.
void take_tool_name(char name[KX_TOOL_NAME_SIZE], ToolShape& answer) {
    end_plugin_text(name, KX_TOOL_NAME_SIZE);
    const std::optional<std::string> value =
        name[0] ? std::optional<std::string>(name) : std::nullopt;
    answer.name = value;
    tool_table.tool_shapes[0].name = value;
    if (tool_table.current_tool_number == 0) current_tool.shape.name = value;
}

// Calls ask with the KXREADTOOL arguments pointing into the answer and the exchange
// buffers, then takes the name and imports the shape.
template <typename Ask>
void ask_for_tool(ToolAnswer& a, Ask ask) {
    PluginToolState& p = plugin_tool_state;
    ToolShape& s = a.shape;
    float bottom[2] = {s.bottom_angle, s.bottom_angle_limit};
    char name[KX_TOOL_NAME_SIZE] = {};
    ask(&s.type, &s.diameter, p.plugin_radii, &s.corner_offset, &s.corner_height, bottom,
        p.plugin_taper, p.plugin_widths, &s.length, name, &a.shift, &a.pen);
    s.bottom_angle = bottom[0];
    s.bottom_angle_limit = bottom[1];
    take_tool_name(name, s);
    import_plugin_tool(s, p.plugin_radii, p.plugin_taper, p.plugin_widths);
}

template <typename Ask>
void ask_for_length(ToolLength& length, Ask ask) {
    float* extra = plugin_tool_state.plugin_length_extra;
    ask(&length.kind, &length.values[0], &length.values[1], &length.values[2], extra);
    import_plugin_tool_length(length, extra);
}

// The section count is the plug-in's word: it is bounded before any section is read.
template <typename Ask>
void ask_for_arbor(ArborProfile& arbor, Ask ask) {
    ask(&arbor.defined, &arbor.kind, &arbor.count, arbor.diameters, arbor.lengths, arbor.flags);
    arbor.count = clamp_plugin_count(arbor.count, ARBOR_MAX_SECTIONS);
}

void make_slot_zero_current() {
    current_tool.shape = tool_table.tool_shapes[0];
    plugin_tool_state.plugin_tool_active = 1;
    tool_table.current_tool_number = 0;
    tool_table.shown_tool_number = 0;
}

// The program's tool selected again with its geometry, shown and the tool panel repainted.
void reselect_program_tool() {
    const int n = tool_table.current_tool_number;
    select_tool(n, 1, 0.0);
    select_tool(n, 0, work_pitch());
    run_shell::tool_selected();
    run_shell::repaint_tool_panel(TOOL_PANEL_TOOL_CHANGED);
}

// A tool the NC-comment plug-in found becomes slot 0 and the current tool.
void take_comment_tool(ToolAnswer& a) {
    ToolTable& t = tool_table;
    derive_tool_geometry(a.shape);
    a.shape.defined = 1;
    t.tool_shapes[0] = a.shape;
    t.tool_shifts[0] = a.shift;
    current_tool.shift = a.shift;
    t.tool_pens[0] = a.pen;
    take_current_pen(a.pen);
    make_slot_zero_current();
    current_tool.length = t.tool_lengths[0];
    current_tool.arbor = t.tool_arbors[0];
}

// The NC-comment plug-in's three queries about text (a block, or a program's path).
struct CommentQueries {
    KxNccomToolFn tool;
    KxNccomToolLenFn length;
    KxNccomArborFn arbor;
};

// Asks each present query whose status is not "do not ask again"; the answers go into the
// statuses and what was found into slot 0. Returns 1 when any status is then positive.
int ask_comment_plugin(const CommentQueries& q, const char* text, int& tool_status,
                       int& length_status, int& arbor_status) {
    ToolTable& t = tool_table;
    if (q.tool && tool_status != STATUS_DO_NOT_ASK_AGAIN) {
        ToolAnswer a;
        a.shape = t.tool_shapes[0];
        ask_for_tool(a, [&](auto... args) { q.tool(text, args..., &tool_status); });
        if (tool_status > 0) take_comment_tool(a);
    }
    if (q.length && length_status != STATUS_DO_NOT_ASK_AGAIN) {
        ToolLength length = t.tool_lengths[0];
        ask_for_length(length, [&](auto... args) { q.length(text, args..., &length_status); });
        if (length_status > 0) t.tool_lengths[0] = length;
    }
    if (q.arbor && arbor_status != STATUS_DO_NOT_ASK_AGAIN) {
        ArborProfile arbor = t.tool_arbors[0];
        ask_for_arbor(arbor, [&](auto... args) { q.arbor(text, args..., &arbor_status); });
        if (arbor_status > 0) t.tool_arbors[0] = arbor;
    }
    // A length or holder found goes to slot 0 only: the current tool takes it through the
    // new selection while slot 0 is current, so a tool-file tool never gets a plug-in's.
    return (tool_status > 0 || length_status > 0 || arbor_status > 0) ? 1 : 0;
}

// The reader plug-in's tool: slot 0 and the current tool, with the length record and then
// the holder; a negative type code means no tool and changes only slot 0's type and name.
void take_reader_tool(const ReaderEntries& e) {
    ToolTable& t = tool_table;
    ToolAnswer a;
    a.shape = t.tool_shapes[0];
    a.shape.type = 0;
    a.shift = t.tool_shifts[0];
    a.pen = t.tool_pens[0];
    ask_for_tool(a, [&](auto... args) { e.tool(args...); });
    if (a.shape.type < 0) {
        t.tool_shapes[0].type = a.shape.type;
        return;
    }
    derive_tool_geometry(a.shape);
    a.shape.defined = 1;
    t.tool_shapes[0] = a.shape;
    t.tool_shifts[0] = a.shift;
    t.tool_pens[0] = a.pen;
    if (a.shift != TOOL_SHIFT_NOT_GIVEN) current_tool.shift = a.shift;
    take_current_pen(a.pen);
    make_slot_zero_current();
    t.tool_arbors[0].defined = current_tool.arbor.defined = 0;
    t.tool_lengths[0].kind = current_tool.length.kind = LENGTH_KIND_NONE;
    if (!e.tool_len) return;  // a tool without length data has no holder either
    ask_for_length(t.tool_lengths[0], [&](auto... args) { e.tool_len(args...); });
    current_tool.length = t.tool_lengths[0];
    if (!e.arbor) return;
    ask_for_arbor(t.tool_arbors[0], [&](auto... args) { e.arbor(args...); });
    current_tool.arbor = t.tool_arbors[0];
}

// The reader's start point becomes where the run starts and where the tool stands.
void take_start_point(const ReaderEntries& e) {
    double point[3];
    for (int a = 0; a < 3; ++a) point[a] = machine_position.program_position[a];
    e.start_point(point);
    for (double v : point) {
        if (!std::isfinite(v)) return;
    }
    CurrentMove& mv = current_move;
    for (int a = 0; a < 3; ++a) {
        run_state.start_position[a] = point[a];
        run_state.previous_point[a] = point[a];
        machine_position.program_position[a] = point[a];
        work_coordinates.programmed_position[a] = point[a];
        mv.start[a] = mv.end[a] = point[a];
        mv.transformed_start[a] = mv.transformed_end[a] = point[a];
    }
}

}  // namespace

void load_nccom_block_tool_data(const char* block_text) {
    const NccomEntries& e = plugin_table.nccom_entries;
    PluginToolState& p = plugin_tool_state;
    if (!e.tool || !p.nccom_enabled || !block_text || !is_tool_slot(0)) return;
    const int found =
        ask_comment_plugin({e.tool, e.tool_len, e.arbor}, block_text, p.nccom_tool_status,
                           p.nccom_length_status, p.nccom_arbor_status);
    if (found && p.plugin_tool_active) reselect_program_tool();
}

void load_nccom_file_tool_data() {
    const NccomEntries& e = plugin_table.nccom_entries;
    PluginToolState& p = plugin_tool_state;
    const std::string& path = nc_source.nc_path;
    if (!e.tool_f || !p.nccom_enabled || path.empty() || !is_tool_slot(0)) return;
    int tool_status = 0, length_status = 0, arbor_status = 0;
    ask_comment_plugin({e.tool_f, e.tool_len_f, e.arbor_f}, path.c_str(), tool_status,
                       length_status, arbor_status);
    if (tool_status > 0) p.file_tool_loaded = p.file_tool_kept = 1;
    if (p.plugin_tool_active) reselect_program_tool();
}

int load_reader_plugin_tool_data() {
    const ReaderEntries* e = active_reader_entries();
    if (!e) return 0;
    if (e->open) e->open(nc_source.nc_path.c_str());
    if (e->tool && is_tool_slot(0)) take_reader_tool(*e);
    if (plugin_tool_state.plugin_tool_active) reselect_program_tool();
    if (e->start_point) take_start_point(*e);
    return 1;
}

void close_reader_plugin_source() {
    const ReaderEntries* e = active_reader_entries();
    if (e && e->close) e->close();
}

int reader_gives_start_point() {
    const ReaderEntries* e = active_reader_entries();
    return (e && e->start_point) ? 1 : 0;
}
