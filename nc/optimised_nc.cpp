// The optimised NC output; see optimised_nc.h. A pending block is written when a stamp of
// another kind, another move or another feed arrives, before T, M and S words, at G92 and
// at the end. Regular blocks become G01/G02/G03 lines; escape candidates become a rapid
// lift (only when the tool is not above the block top), a rapid traverse and a descent.
// An escape that stays inside one move and one NC line and moves no farther than the
// escape width is left out: the next block then runs on from the same written position
// along that same move.
#include "nc/optimised_nc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <system_error>

#include "definitions/controller_definition.h"
#include "definitions/data_file.h"
#include "definitions/machine_definition.h"
#include "definitions/settings_records.h"
#include "definitions/text_output.h"
#include "definitions/tool_table.h"
#include "nc/current_move.h"
#include "nc/modal_state.h"
#include "nc/nc_source.h"
#include "nc/nc_word_format.h"
#include "nc/run_state.h"
#include "workpiece/current_tool.h"
#include "workpiece/file_utils.h"
#include "workpiece/grid_config.h"
#include "workpiece/grid_queries.h"
#include "workpiece/height_grid.h"
#include "workpiece/machine_position.h"
#include "workpiece/stamp_result.h"

OptNcOutput opt_nc_output;

namespace {

constexpr int OPT_CUT_NO = 0;
constexpr int OPT_CUT_ESCAPE = 2;
constexpr int OPT_AIRCUT_ESCAPE = 1;
constexpr int OPT_AIRCUT_MAXOPTF = 2;
constexpr int OPT_AIRCUT_MACHINE_MAX = 3;
constexpr int CUT_DATA_BINARY_FIRST = 3;
constexpr int V_VALUE_TORQUE = 1;
constexpr double ESCAPE_WIDTH_PITCHES = 3.0;
// Sub-program calls and returns, already expanded into the optimised program's moves.
const int SUBPROGRAM_M_CODES[] = {98, 99, 198};

const char* const AXIS_LETTERS[3] = {"X", "Y", "Z"};

int unit() {
    return controller_definition.length_unit > 0 ? controller_definition.length_unit : 1000;
}

int x_factor() {
    return settings.output.machine_type == 2 ? 2 : 1;
}

double work_pitch() {
    return height_grid.pitch > 0.0 ? height_grid.pitch : grid_config.work_pitch;
}

bool opt_nc_on() {
    return settings.optimize.opt_nc != 0;
}

bool is_arc_motion(int motion) {
    return motion == OPT_MOTION_CW || motion == OPT_MOTION_CCW;
}

// The stamp's cut kind and load; a stamp that cut nothing has neither, whatever an earlier
// stamp left in the shared records.
int stamp_cut_kind(int cut) {
    const int kind = stamp_result.cut_kind;
    return cut && kind >= CUT_KIND_GENERAL && kind <= CUT_KIND_DOWN ? kind : CUT_KIND_UNSET;
}

double stamp_load(int cut) {
    if (!cut) return 0.0;
    return settings.optimize.v_value == V_VALUE_TORQUE ? run_state.load_moment
                                                       : run_state.load_area;
}

long truncated_feed(double feed) {
    if (!(feed > -2147483647.0)) return 0;
    if (feed > 2147483647.0) return 2147483647L;
    return static_cast<long>(std::trunc(feed));
}

long machine_highest_feed() {
    const float* f = machine_definition.max_feedrate;
    return truncated_feed(std::max({f[0], f[1], f[2]}));
}

char start_line_char() {
    const char c = controller_definition.start_code;
    return c == ' ' || c == '\0' ? '\0' : c;
}

void put(std::FILE* stream, const std::string& text) {
    if (stream) std::fputs(text.c_str(), stream);
}

void write_start_line(std::FILE* stream) {
    const char c = start_line_char();
    if (c) put(stream, std::string(1, c) + "\n");
}

void put_word(const std::string& word) {
    OptNcOutput& o = opt_nc_output;
    if (!o.prefix.empty()) {
        put(o.nc_file, o.prefix);
        if (o.prefix_plane != OPT_UNKNOWN) o.last.plane = o.prefix_plane;
        if (o.prefix_motion != OPT_UNKNOWN) o.last.motion = o.prefix_motion;
        o.prefix.clear();
        o.prefix_plane = o.prefix_motion = OPT_UNKNOWN;
    }
    put(o.nc_file, word);
    o.line_open = 1;
}

void end_line() {
    OptNcOutput& o = opt_nc_output;
    if (o.line_open) put(o.nc_file, "\n");
    o.line_open = 0;
    o.prefix.clear();
    o.prefix_plane = o.prefix_motion = OPT_UNKNOWN;
}

// The motion word goes in front of the line's first address word, when it changed.
void want_motion(int motion) {
    OptNcOutput& o = opt_nc_output;
    if (motion == o.last.motion) return;
    char word[16];
    std::snprintf(word, sizeof word, "G%02d", motion);
    o.prefix += word;
    o.prefix_motion = motion;
}

void want_plane(int plane) {
    OptNcOutput& o = opt_nc_output;
    if (plane == o.last.plane) return;
    char word[16];
    std::snprintf(word, sizeof word, "G%d", plane);
    o.prefix += word;
    o.prefix_plane = plane;
}

void write_nc_word(const char* letter, std::int64_t count) {
    put_word(format_nc_word(letter, count, unit(), controller_definition.decimal_point_mode));
}

// The axis word of value mm when its count differs from the last written; 1 when written.
int write_axis(int axis, double mm) {
    OptNcOutput& o = opt_nc_output;
    const std::int64_t count = position_count(mm, unit());
    if (o.last.count_known[axis] && count == o.last.count[axis]) return 0;
    write_nc_word(AXIS_LETTERS[axis], axis == 0 ? count * x_factor() : count);
    o.last.count[axis] = count;
    o.last.count_known[axis] = 1;
    return 1;
}

int write_xyz_words(int x, int y, int z) {
    const double* end = opt_nc_output.pending.end;
    int written = 0;
    if (x) written |= write_axis(0, end[0]);
    if (y) written |= write_axis(1, end[1]);
    if (z) written |= write_axis(2, end[2]);
    return written;
}

void write_ijk_words() {
    const OptNcBlock& b = opt_nc_output.pending;
    int axes[2] = {0, 1};  // plane 17: I then J
    const int plane = std::abs(b.plane);
    if (plane == 18) axes[0] = 2, axes[1] = 0;  // K then I
    if (plane == 19) axes[0] = 1, axes[1] = 2;  // J then K
    static const char* const LETTERS[3] = {"I", "J", "K"};
    for (int axis : axes) {
        const std::int64_t count = position_count(b.centre[axis] - b.start[axis], unit());
        if (count != 0) write_nc_word(LETTERS[axis], count);
    }
}

void write_feed_word(long feed) {
    OptNcOutput& o = opt_nc_output;
    if (feed == o.last.feed) return;
    char word[32];
    std::snprintf(word, sizeof word, "F%ld", feed);
    put_word(word);
    o.last.feed = feed;
}

double last_written_mm(int axis) {
    return static_cast<double>(opt_nc_output.last.count[axis]) / unit();
}

// A point of the current work frame (mm) in the output's frame, and back.
void to_output_frame(const double point[3], double out[3]) {
    for (int a = 0; a < 3; ++a)
        out[a] = point[a] + machine_position.work_offset[a] - opt_nc_output.frame_offset[a];
}
void from_output_frame(const double point[3], double out[3]) {
    for (int a = 0; a < 3; ++a)
        out[a] = point[a] + opt_nc_output.frame_offset[a] - machine_position.work_offset[a];
}

// The last written Z as a tool-tip height in machine coordinates, above the block top.
bool last_z_above_block() {
    const double machine_z =
        last_written_mm(2) + opt_nc_output.frame_offset[2] - current_tool.shift;
    return machine_z > height_grid.top_z;
}

bool purely_vertical(const OptNcBlock& b) {
    return position_count(b.start[0], unit()) == position_count(b.end[0], unit()) &&
           position_count(b.start[1], unit()) == position_count(b.end[1], unit());
}

// Rapid lift before the traverse when the tool is not above the block top: ESCAPE-HEIGHT
// over the highest material along the straight line, written as a program height (the tip
// height less the work offset, plus the tool's shift); never lower than where it is.
void write_escape_lift() {
    const OptNcBlock& b = opt_nc_output.pending;
    if (last_z_above_block()) return;
    double z = b.end[2];
    if (!purely_vertical(b)) {
        double start[3], end[3];
        from_output_frame(b.start, start);
        from_output_frame(b.end, end);
        const float top = max_height_along_move(start, end);
        if (top <= NO_MATERIAL_HEIGHT) return;  // no material anywhere along the line
        z = current_tool.shift + settings.optimize.escape_height + top -
            opt_nc_output.frame_offset[2];
        z = std::max(z, last_written_mm(2));
    }
    want_motion(OPT_MOTION_RAPID);
    write_axis(2, z);
    end_line();
}

void write_traverse() {
    want_motion(OPT_MOTION_RAPID);
    write_xyz_words(1, 1, 0);
    end_line();
}

// The descent at the end of an escape: by rapid to V-APPROACH above the end, then G01 at
// the approach feed; with V-APPROACH 0 by rapid all the way.
void write_escape_descent() {
    OptNcOutput& o = opt_nc_output;
    const double approach = settings.optimize.v_approach;
    want_motion(OPT_MOTION_RAPID);
    if (approach == 0.0) {
        write_xyz_words(0, 0, 1);
        end_line();
        return;
    }
    const double stop = o.pending.end[2] + approach;
    if (stop < last_written_mm(2)) {
        write_axis(2, stop);
        end_line();
    }
    o.prefix.clear();
    o.prefix_motion = OPT_UNKNOWN;
    want_motion(OPT_MOTION_LINEAR);
    const int moved = write_xyz_words(0, 0, 1);
    if (moved) write_feed_word(truncated_feed(current_tool.opt_feed_floor));
    if (moved) o.last.regular = 1;
    end_line();
}

// The final escape (end of the program, before T, M and S words): to the end Z, then X and
// Y. When the end lies below the block top, Z first could run a rapid into the material,
// so the escape lifts and traverses first and comes down at the end.
void write_final_escape() {
    const OptNcBlock& b = opt_nc_output.pending;
    const double end_machine_z = b.end[2] + opt_nc_output.frame_offset[2] - current_tool.shift;
    if (end_machine_z > height_grid.top_z) {
        want_motion(OPT_MOTION_RAPID);
        write_xyz_words(0, 0, 1);
        end_line();
        write_traverse();
        return;
    }
    write_escape_lift();
    write_traverse();
    want_motion(OPT_MOTION_RAPID);
    write_xyz_words(0, 0, 1);
    end_line();
}

// Whether an escape may be left out: it is short, stays in one NC line, and it and the
// stamp that ends it belong to one straight or circular move, so running on from the last
// written position retraces that move exactly.
bool escape_left_out(const OptNcBlock& b) {
    const OptNcOutput& o = opt_nc_output;
    const bool crosses_lines = b.line != nc_source.move_line || b.line != o.last.line;
    const bool far = std::fabs(b.end[0] - b.start[0]) > o.escape_width ||
                     std::fabs(b.end[1] - b.start[1]) > o.escape_width;
    const bool one_move = !b.spans_moves && b.move_serial == o.move_serial && !b.nurbs;
    return !crosses_lines && !far && one_move;
}

// Writes an escape block; false when it was left out.
bool write_escape(int final) {
    OptNcOutput& o = opt_nc_output;
    if (!final && escape_left_out(o.pending)) return false;
    o.last.regular = 0;
    if (final) {
        write_final_escape();
    } else {
        write_escape_lift();
        write_traverse();
        write_escape_descent();
    }
    return true;
}

// A block after an escape that ended by rapid: to the block start, then down to 2 mm above
// it by rapid and the rest at the block's feed.
void write_escape_follow_up() {
    OptNcOutput& o = opt_nc_output;
    const OptNcBlock& b = o.pending;
    want_motion(OPT_MOTION_RAPID);
    write_axis(0, b.start[0]);
    write_axis(1, b.start[1]);
    end_line();
    if (o.last.count_known[2] && position_count(b.start[2], unit()) == o.last.count[2]) return;
    want_motion(OPT_MOTION_RAPID);
    write_axis(2, b.start[2] + OPT_PLUNGE_CLEARANCE);
    end_line();
    want_motion(OPT_MOTION_LINEAR);
    write_axis(2, b.start[2]);
    write_feed_word(b.feed);
    end_line();
}

void write_regular() {
    OptNcOutput& o = opt_nc_output;
    const OptNcBlock& b = o.pending;
    const bool follows_escape =
        o.last.motion == OPT_MOTION_RAPID &&
        ((b.kind == 1 && settings.optimize.opt_aircut == OPT_AIRCUT_ESCAPE) ||
         (b.kind == 0 && settings.optimize.opt_cut == OPT_CUT_ESCAPE));
    if (follows_escape) write_escape_follow_up();
    const int motion = b.motion == OPT_MOTION_RAPID ? OPT_MOTION_LINEAR : b.motion;
    const bool arc = is_arc_motion(motion);
    if (arc) want_plane(std::abs(b.plane));
    want_motion(motion);
    write_xyz_words(1, 1, 1);
    if (arc) write_ijk_words();
    write_feed_word(b.feed);
    end_line();
    o.last.regular = 1;
}

int stamp_motion() {
    const int type = current_move.type;
    if (type == MOVE_NURBS) return OPT_MOTION_LINEAR;
    return type >= MOVE_RAPID && type <= MOVE_CCW_ARC ? type : OPT_MOTION_LINEAR;
}

void open_block(int regular, int cut) {
    OptNcOutput& o = opt_nc_output;
    OptNcBlock& b = o.pending;
    b.motion = stamp_motion();
    b.regular = regular;
    b.kind = cut;
    to_output_frame(machine_position.program_position, b.end);
    to_output_frame(current_move.transformed_centre, b.centre);
    b.plane = nc_modal_state.plane;
    b.line = nc_source.move_line;
    b.feed = o.output_feed;
    b.nurbs = current_move.type == MOVE_NURBS ? 1 : 0;
    b.move_serial = o.move_serial;
    b.spans_moves = 0;
}

// Whether the stamp joins the pending block: escape candidates always do; regular stamps
// within their move at the block's feed (arcs also in its plane). NURBS stamps never do:
// a chord over several of them would leave the curve.
bool stamp_extends_block(int regular, int stamp) {
    const OptNcOutput& o = opt_nc_output;
    const OptNcBlock& b = o.pending;
    if (regular != b.regular) return false;
    if (regular == 0) return true;
    if (stamp <= 1 || current_move.type == MOVE_NURBS) return false;
    if (is_arc_motion(b.motion) && nc_modal_state.plane != b.plane) return false;
    return o.output_feed == b.feed;
}

void write_cut_data_record(int cut, int stamp) {
    OptNcOutput& o = opt_nc_output;
    const double* p = machine_position.program_position;
    const int kind = stamp_cut_kind(cut);
    if (!o.cut_data_binary) {
        put(o.cut_data_file,
            format_cut_data_line(nc_source.move_line, stamp, current_move.type, p,
                                 static_cast<int>(truncated_feed(current_move.feed)), kind,
                                 cut ? run_state.load_area : 0.0, static_cast<int>(o.output_feed)));
        return;
    }
    CutDataRecord r;
    r.tool = static_cast<std::int16_t>(tool_table.current_tool_number);
    r.line = nc_source.move_line;
    r.type = static_cast<std::uint8_t>(current_move.type);
    for (int a = 0; a < 3; ++a) r.position[a] = static_cast<float>(p[a]);
    r.feed = static_cast<std::int32_t>(truncated_feed(current_move.feed));
    r.cut_kind = static_cast<std::int8_t>(kind);
    r.load = static_cast<float>(stamp_load(cut));
    r.output_feed = static_cast<std::int32_t>(o.output_feed);
    write_cut_data_binary(o.cut_data_file, o.binary, r);
}

std::string title_with_suffix(const std::string& suffix) {
    return file_name_of(nc_source.nc_path, 0) + "." + suffix;
}

std::string output_folder(const std::string& folder) {
    return folder.empty() ? settings.folders.nc_dir : folder;
}

// True when path names the NC program itself, which must never be overwritten.
bool is_nc_program(const std::string& path) {
    std::error_code error;
    return !nc_source.nc_path.empty() &&
           std::filesystem::equivalent(path, nc_source.nc_path, error) && !error;
}

std::FILE* create_output(const std::string& folder, const std::string& name, std::string& path) {
    path = join_path(folder, name);
    if (is_nc_program(path)) {
        path.clear();
        return nullptr;
    }
    // Text and binary streams are alike here; the binary log gets no line translation.
    std::FILE* stream = open_text_file(0, path, folder, 0);
    if (!stream) path.clear();
    return stream;
}

void close_stream(std::FILE*& stream) {
    if (stream) std::fclose(stream);
    stream = nullptr;
}

}  // namespace

void reset_opt_nc_output() {
    OptNcOutput& o = opt_nc_output;
    close_stream(o.nc_file);
    close_stream(o.cut_data_file);
    o = OptNcOutput{};
}

void reset_opt_nc_state() {
    OptNcOutput& o = opt_nc_output;
    run_state.load_area = 0.0;
    run_state.load_moment = 0.0;
    o.last = OptNcWritten{};
    for (int a = 0; a < 3; ++a) o.last.count[a] = position_count(o.pending.start[a], unit());
    o.pending.regular = OPT_UNKNOWN;
    o.output_feed = 0;
    o.move_serial = 0;
    o.prefix.clear();
    o.prefix_plane = o.prefix_motion = OPT_UNKNOWN;
    o.line_open = 0;
    o.binary.header_pending = 1;
    o.binary.position_forced = 0;
    const double width = settings.optimize.escape_width;
    o.escape_width = width == 0.0 ? ESCAPE_WIDTH_PITCHES * work_pitch() : width;
}

std::string default_opt_nc_name() {
    return default_opt_nc_name(settings.optimize);
}

std::string default_cut_data_name() {
    return default_cut_data_name(settings.optimize);
}

std::string default_opt_nc_name(const OptimizeSettings& s) {
    return s.opt_nc_name_mode == 1 ? title_with_suffix(s.opt_nc_suffix) : "OPTNC.NC";
}

std::string default_cut_data_name(const OptimizeSettings& s) {
    const bool binary = s.cut_data >= CUT_DATA_BINARY_FIRST;
    if (s.cut_data_name_mode == 1)
        return title_with_suffix(binary ? s.cut_data_suffix_bin : s.cut_data_suffix_txt);
    return binary ? "CUTDATA.BIN" : "CUTDATA.TXT";
}

void open_opt_nc_outputs() {
    OptNcOutput& o = opt_nc_output;
    close_stream(o.nc_file);
    close_stream(o.cut_data_file);
    o.nc_path.clear();
    o.cut_data_path.clear();
    const OptimizeSettings& s = settings.optimize;
    if (s.opt_nc != 0) {
        o.nc_file = create_output(output_folder(settings.folders.opt_nc_dir), default_opt_nc_name(),
                                  o.nc_path);
        write_start_line(o.nc_file);
    }
    o.cut_data_binary = s.cut_data >= CUT_DATA_BINARY_FIRST ? 1 : 0;
    if (s.cut_data != 0) {
        o.cut_data_file = create_output(output_folder(settings.folders.cut_data_dir),
                                        default_cut_data_name(), o.cut_data_path);
        if (!o.cut_data_binary) write_start_line(o.cut_data_file);
    }
    for (int a = 0; a < 3; ++a) {
        o.pending.start[a] = run_state.start_position[a];
        o.pending.end[a] = run_state.start_position[a];
        o.frame_offset[a] = machine_position.work_offset[a];
    }
    reset_opt_nc_state();
    start_cut_data_binary(o.binary, tool_table.current_tool_number, run_state.start_position);
}

void write_opt_nc_header() {
    OptNcOutput& o = opt_nc_output;
    const double* point = machine_position.program_position;
    flush_opt_nc_block(1);
    o.last.motion = o.last.regular = o.last.kind = o.last.plane = OPT_UNKNOWN;
    o.last.feed = OPT_UNKNOWN;
    if (opt_nc_on()) {
        put_word("G92");
        for (int a = 0; a < 3; ++a) {
            const std::int64_t count = position_count(point[a], unit());
            write_nc_word(AXIS_LETTERS[a], a == 0 ? count * x_factor() : count);
        }
        end_line();
    }
    for (int a = 0; a < 3; ++a) {
        o.last.count[a] = position_count(point[a], unit());
        o.last.count_known[a] = 1;
    }
    if (o.cut_data_binary) {
        cut_data_binary_origin(o.binary, point);
    } else {
        put(o.cut_data_file, format_cut_data_origin(point, x_factor()));
    }
    for (int a = 0; a < 3; ++a) {
        o.pending.start[a] = o.pending.end[a] = point[a];
        o.frame_offset[a] = machine_position.work_offset[a];
    }
    o.pending.regular = OPT_UNKNOWN;
}

int opt_nc_outputs_to_open(std::string paths[2]) {
    const OptNcOutput& o = opt_nc_output;
    const OptimizeSettings& s = settings.optimize;
    int n = 0;
    if (s.opt_nc == 2 && !o.nc_path.empty()) paths[n++] = o.nc_path;
    if ((s.cut_data == 2 || s.cut_data == 4) && !o.cut_data_path.empty())
        paths[n++] = o.cut_data_path;
    return n;
}

long feed_for_cutting_load(const ToolFeedTable& feeds, int cut_kind, double load,
                           double programmed_feed) {
    const bool known_kind = cut_kind >= FEED_TABLE_GENERAL && cut_kind < FEED_TABLE_COUNT;
    const FeedTable* table = &feeds.tables[known_kind ? cut_kind : FEED_TABLE_GENERAL];
    if (!table->enabled) table = &feeds.tables[FEED_TABLE_GENERAL];
    if (!table->enabled) return truncated_feed(programmed_feed);
    const int n = std::clamp(table->count, 0, FEED_TABLE_MAX_LOADS);
    for (int i = 0; i < n; ++i) {
        if (table->loads[i] < load) return truncated_feed(table->feeds[i]);
    }
    return truncated_feed(table->feeds[n]);
}

long select_output_feed(int regular) {
    const OptNcOutput& o = opt_nc_output;
    const OptimizeSettings& s = settings.optimize;
    const double programmed = current_move.feed;
    const long approach = truncated_feed(current_tool.opt_feed_floor);
    const bool air_block = o.pending.regular != OPT_UNKNOWN && o.pending.kind == 0;
    const auto load_feed = [&] {
        return feed_for_cutting_load(current_tool.feeds, stamp_cut_kind(o.stamp_cut),
                                     stamp_load(o.stamp_cut), programmed);
    };
    if (current_move.type == MOVE_RAPID) {
        if (!regular) return truncated_feed(programmed);
        if (s.opt_cut == OPT_CUT_NO || air_block) return approach;
        return load_feed();
    }
    if (regular) {
        if (s.opt_cut == OPT_CUT_NO || s.opt_cut == OPT_CUT_ESCAPE)
            return truncated_feed(programmed);
        return air_block ? approach : load_feed();
    }
    if (s.opt_aircut == OPT_AIRCUT_MAXOPTF) return truncated_feed(current_tool.opt_feed_ceiling);
    if (s.opt_aircut == OPT_AIRCUT_MACHINE_MAX) return machine_highest_feed();
    return truncated_feed(programmed);
}

void opt_nc_on_move(int cut, int stamp) {
    OptNcOutput& o = opt_nc_output;
    const OptimizeSettings& s = settings.optimize;
    if (stamp <= 1) ++o.move_serial;
    o.stamp_cut = cut ? 1 : 0;
    int regular = 1;
    if ((!cut && s.opt_aircut == OPT_AIRCUT_ESCAPE) || (cut && s.opt_cut == OPT_CUT_ESCAPE))
        regular = 0;
    o.output_feed = select_output_feed(regular);
    if (s.cut_data != 0) write_cut_data_record(cut, stamp);
    if (!opt_nc_on()) return;
    OptNcBlock& b = o.pending;
    if (b.regular == OPT_UNKNOWN) {
        open_block(regular, cut);
    } else if (stamp_extends_block(regular, stamp)) {
        to_output_frame(machine_position.program_position, b.end);
        if (o.move_serial != b.move_serial) b.spans_moves = 1;
    } else {
        flush_opt_nc_block(0);
        open_block(regular, cut);
    }
}

void flush_opt_nc_block(int final) {
    OptNcOutput& o = opt_nc_output;
    OptNcBlock& b = o.pending;
    if (b.regular == OPT_UNKNOWN) {
        for (int a = 0; a < 3; ++a) b.start[a] = b.end[a];
        return;
    }
    bool written = true;
    if (b.regular == 0) {
        written = write_escape(final);
    } else {
        write_regular();
    }
    if (written) {
        for (int a = 0; a < 3; ++a) b.start[a] = b.end[a];
        o.last.kind = b.kind;
        o.last.line = b.line;
    }
    b.regular = OPT_UNKNOWN;
}

void finish_opt_nc_block() {
    OptNcOutput& o = opt_nc_output;
    flush_opt_nc_block(1);
    o.last.motion = o.last.regular = o.last.kind = o.last.plane = OPT_UNKNOWN;
    o.last.feed = OPT_UNKNOWN;
    o.pending.regular = OPT_UNKNOWN;
}

void write_opt_nc_words(int t_word, int m_code, int s_word) {
    const bool subprogram_code =
        std::find(std::begin(SUBPROGRAM_M_CODES), std::end(SUBPROGRAM_M_CODES), m_code) !=
        std::end(SUBPROGRAM_M_CODES);
    const bool m_word = m_code >= 0 && !subprogram_code;
    if (t_word == 0 && !m_word && s_word == 0) return;
    finish_opt_nc_block();
    char word[32];
    if (t_word != 0) {
        std::snprintf(word, sizeof word, "T%02d", t_word);
        put_word(word);
    }
    if (m_word) {
        std::snprintf(word, sizeof word, "M%02d", m_code);
        put_word(word);
    }
    if (s_word != 0) {
        std::snprintf(word, sizeof word, "S%d", s_word);
        put_word(word);
    }
    end_line();
}

void write_cut_data_tool_line(int tool) {
    OptNcOutput& o = opt_nc_output;
    if (o.cut_data_binary) return;
    char text[32];
    std::snprintf(text, sizeof text, "T%02d\n", tool);
    put(o.cut_data_file, text);
}

void close_opt_nc_outputs() {
    OptNcOutput& o = opt_nc_output;
    if (o.nc_file) {
        flush_opt_nc_block(1);
        write_start_line(o.nc_file);
    }
    if (o.cut_data_file && !o.cut_data_binary) write_start_line(o.cut_data_file);
    close_stream(o.nc_file);
    close_stream(o.cut_data_file);
    o.pending.regular = OPT_UNKNOWN;
}
