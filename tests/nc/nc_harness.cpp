// NC interpreter harness. Each next_move call is one trace line; after it the move is
// transformed and the tool is taken to its end (program_position := CurrentMove end), as
// a run would leave it.
#include "tests/nc/nc_harness.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "definitions/controller_definition.h"
#include "definitions/ctl_reader.h"
#include "definitions/define_settings.h"
#include "definitions/definition_files.h"
#include "definitions/machine_definition.h"
#include "definitions/offset_memory.h"
#include "definitions/plugin_tool_state.h"
#include "definitions/run_log.h"
#include "definitions/settings_records.h"
#include "definitions/subprogram_index.h"
#include "definitions/tool_table.h"
#include "nc/block_interpreter.h"
#include "nc/canned_cycle.h"
#include "nc/compensation_state.h"
#include "nc/coordinate_transform.h"
#include "nc/current_move.h"
#include "nc/interpreter_reset.h"
#include "nc/modal_state.h"
#include "nc/move_generator.h"
#include "nc/nc_display_hooks.h"
#include "nc/nc_source.h"
#include "nc/nurbs_curve.h"
#include "nc/program_statistics.h"
#include "nc/reader_plugin.h"
#include "nc/run_hooks.h"
#include "nc/run_state.h"
#include "nc/subprogram_scan.h"
#include "nc/subprogram_stack.h"
#include "workpiece/current_tool.h"
#include "workpiece/grid_config.h"
#include "workpiece/height_grid.h"
#include "workpiece/machine_position.h"

namespace fs = std::filesystem;

namespace {

std::string point_text(const double p[3]) {
    return "(" + format_number(p[0]) + "," + format_number(p[1]) + "," + format_number(p[2]) + ")";
}

// name=value pairs of the modal values a trace line reports when they change.
std::vector<std::pair<std::string, std::string>> modal_snapshot() {
    // The list always holds the same names in the same order, because move_line_text pairs the
    // entries of two snapshots by index. An entry that joins several values, such as "comp" or
    // "mirror", is compared as one text, so a change of any part prints the whole entry again.
    const NcModalState& m = nc_modal_state;
    const CannedCycleBuffer& c = canned_cycle_buffer;
    const CoordinateTransform& t = coordinate_transform;
    return {
        {"plane", std::to_string(m.plane)},
        {"incremental", std::to_string(m.incremental)},
        {"motion_type", std::to_string(m.motion_type)},
        {"centre_mode", std::to_string(m.centre_mode)},
        {"feed", format_number(m.modal_feed)},
        {"tool", std::to_string(m.tool_to_change)},
        {"comp", std::to_string(m.comp_side) + "/" + format_number(m.comp_radius) + "/" +
                     std::to_string(compensation_state.state)},
        {"length", std::to_string(m.length_comp) + "/" + format_number(m.length_offset)},
        {"work",
         std::to_string(work_coordinates.work_index) + point_text(machine_position.work_offset)},
        {"cycle", std::to_string(c.cycle_code) + " R" + format_number(c.r_level) + " Z" +
                      format_number(c.bottom) + " ret" + std::to_string(c.return_mode)},
        {"dwell", format_number(c.dwell)},
        {"scaling", std::to_string(t.scaling_on) + point_text(t.scaling_centre)},
        {"mirror", std::to_string(t.mirror_on[0]) + std::to_string(t.mirror_on[1]) +
                       std::to_string(t.mirror_on[2]) + point_text(t.mirror_positions)},
        {"rotation", std::to_string(t.rotation_state) + "/" + std::to_string(t.rotation_count)},
        {"ref", std::to_string(m.ref_kind) + "/" + std::to_string(m.ref_point)},
        {"end_state", std::to_string(m.end_state)},
        {"depth", std::to_string(subprogram_stack.depth)},
    };
}

// The level a call reads from, named as the NC panel names it.
std::string level_name() {
    // At depth 0 there is no sub-program level to ask, so the name is fixed. The result depends on
    // the stack as it stands, which is why run_nc_program takes it before next_move: the block
    // itself may call or return.
    return subprogram_stack.depth == 0 ? std::string("main") : current_subprogram_level().name;
}

// Compares the printed texts, not the doubles, so points that differ by less than the trace can
// show count as equal. For example 1.0000001 and 1 both print as "1", and no "cut=" appears for
// them.
bool same_point(const double a[3], const double b[3]) {
    return format_number(a[0]) == format_number(b[0]) &&
           format_number(a[1]) == format_number(b[1]) && format_number(a[2]) == format_number(b[2]);
}

// One next_move result: where it came from, the block, the move and what changed.
std::string move_line_text(const std::string& level,
                           const std::vector<std::pair<std::string, std::string>>& before) {
    const CurrentMove& mv = current_move;
    // The reader ends a block with a line feed, which would break the trace line in two inside the
    // quotes.
    std::string text = nc_source.block_text;
    if (!text.empty() && text.back() == '\n') text.pop_back();
    std::string out = level + ":" + std::to_string(nc_source.move_line) + " \"" + text + "\" G" +
                      std::to_string(nc_modal_state.g_code) + " M" +
                      std::to_string(nc_modal_state.m_code) + " type=" + std::to_string(mv.type);
    // The fields from here on appear only when they say something: motion only when it is 0, the
    // arc data only for the two arc types, the feed for all but rapids, the cut end only where the
    // transform moved the point. Changing one of these conditions changes the expected text of the
    // golden cases.
    if (!mv.motion) out += " motion=0";
    if (mv.compensated) out += " compensated";
    out += " start=" + point_text(mv.start) + " end=" + point_text(mv.end);
    if (mv.type == MOVE_CW_ARC || mv.type == MOVE_CCW_ARC) {
        out += " centre=" + point_text(mv.centre) + " angle=" + format_number(mv.angle) +
               " length=" + format_number(mv.length) + " r=" + format_number(mv.r1) + "/" +
               format_number(mv.r2);
    }
    if (mv.type != MOVE_RAPID) out += " f=" + format_number(mv.feed);
    if (!same_point(mv.transformed_end, mv.end)) out += " cut=" + point_text(mv.transformed_end);
    if (nc_modal_state.error_code) out += " error=" + std::to_string(nc_modal_state.error_code);
    // Taken after next_move, while `before` was taken ahead of it, so the differences are what
    // this one call changed.
    std::vector<std::pair<std::string, std::string>> after = modal_snapshot();
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (after[i].second != before[i].second)
            out += " " + after[i].first + "=" + after[i].second;
    }
    return out;
}

// Reads in binary, so line ends stay as they are in the file. A file that cannot be opened gives
// an empty text and no error; a golden case without expected.txt therefore compares as an empty
// trace.
std::string read_file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

std::string format_number(double v) {
    // Anything that would round to zero at six decimals is made a plain zero first, or -0.0000003
    // would print as "-0.000000" and end up as "-0".
    if (std::fabs(v) < 5e-7) v = 0.0;
    char buf[64];
    // Six decimals are printed every time, so the stripping of zeros below stops at the decimal
    // point at the latest: 12.500000 becomes "12.5", and 100.000000 becomes "100." and then "100",
    // not "1".
    std::snprintf(buf, sizeof buf, "%.6f", v);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// mkdtemp replaces the X characters in place, so it gets a writable copy with its own terminating
// zero. Returns an empty string when the folder cannot be made.
std::string make_temp_folder() {
    std::string pattern = (fs::temp_directory_path() / "kirnex_nc_XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    const char* made = mkdtemp(buf.data());
    return made ? std::string(made) : std::string();
}

// An empty name, as make_temp_folder returns on failure, is skipped. The error code form keeps a
// failed removal from throwing out of a test.
void remove_temp_folder(const std::string& folder) {
    std::error_code ec;
    if (!folder.empty()) fs::remove_all(folder, ec);
}

void write_text_file(const std::string& folder, const std::string& name, const std::string& text) {
    std::ofstream out(fs::path(folder) / name, std::ios::binary);
    out << text;
}

// The interpreter's state lives in globals shared by all tests of the process, so a module left
// out here would carry values from one case into the next. The open main file and the call stack
// are dropped first, before the state they belong to is reset.
void reset_nc_modules() {
    close_nc_main_file();
    clear_subprogram_stack();
    reset_controller_definition();
    reset_machine_definition();
    reset_define_settings();
    free_tool_tables();
    reset_tool_table();
    reset_current_tool();
    reset_height_grid();
    grid_config = GridConfig{};
    grid_axis_map = GridAxisMap{};
    reset_offset_memory();
    free_subprogram_index();
    reset_plugin_tool_state();
    reset_modal_state();
    reset_current_move();
    reset_coordinate_transform();
    reset_canned_cycle_buffer();
    reset_compensation_state();
    reset_run_state();
    reset_run_log();
    reset_settings();
    free_nurbs_buffers();
    reader_registers = ReaderRegisters{};
    nc_run_hooks = NcRunHooks{};
    reset_nc_display_hooks();
    program_statistics = ProgramStatistics{};
    machine_position = MachinePosition{};
    // The source record is cleared field by field, with its line counters left to
    // reset_nc_line_counters; a new field that must not survive a case needs its own line here.
    nc_source.nc_path.clear();
    nc_source.nc_folder.clear();
    nc_source.block_text.clear();
    nc_source.block_length = 0;
    reset_nc_line_counters();
}

void load_controller(const std::string& folder, const std::string& controller) {
    if (controller.empty()) return;
    write_text_file(folder, "test.ctl", controller);
    // read_ctl_file takes no path, so the name has to be set before it is called. The reading is
    // then applied as a separate step; both must follow reset_nc_modules, which would put the
    // defaults back.
    definition_files.controller.name = folder + "/test.ctl";
    read_ctl_file();
    apply_controller_reading();
}

std::vector<std::string> run_nc_program(const NcCase& c, const std::function<void()>& after_move) {
    std::vector<std::string> trace;
    std::string folder = make_temp_folder();
    // The order matters: the reset comes before the controller is loaded, and the program is on
    // disk with its path set before the index is built and the main file opened.
    reset_nc_modules();
    load_controller(folder, c.controller);
    for (const auto& f : c.files) write_text_file(folder, f.first, f.second);
    write_text_file(folder, "main.nc", c.program);
    set_nc_path(folder + "/main.nc");
    subprogram_index.image_time = 0;
    build_subprogram_index();
    reset_interpreter();
    open_nc_main_file();
    // A program that reaches max_blocks simply stops, without the "end lines" line, so it still
    // differs from the trace of one that ended.
    for (int n = 0; n < c.max_blocks; ++n) {
        // The snapshot and the level must be taken before next_move changes them.
        std::vector<std::pair<std::string, std::string>> before = modal_snapshot();
        std::string level = level_name();
        next_move();
        // Fills the transformed end that both after_move and the trace line read, so it has to run
        // before them.
        transform_current_move();
        if (after_move) after_move();
        const NcModalState& m = nc_modal_state;
        trace.push_back(move_line_text(level, before));
        // The failing call is already in the trace with its error code; the run stops there with
        // no end line.
        if (m.error_code) break;
        // Only the ended state stops the loop. While the state is merely ending, next_move is
        // called again, so that moves still pending are traced too.
        if (m.end_state == END_STATE_ENDED) {
            trace.push_back("end lines=" + std::to_string(nc_source.main_line));
            break;
        }
        // The next move starts from the programmed end, not from the transformed cut end.
        for (int a = 0; a < 3; ++a) machine_position.program_position[a] = current_move.end[a];
    }
    // The file is closed and the levels are dropped before their folder is deleted. The other
    // modules keep their last values until the next reset, so a caller can still look at them.
    close_nc_main_file();
    clear_subprogram_stack();
    remove_temp_folder(folder);
    return trace;
}

NcCase read_golden_case(const std::string& case_dir) {
    NcCase c;
    c.program = read_file_text(case_dir + "/input.nc");
    // The folder is listed in no particular order, which does no harm as each file is stored under
    // its own name. A case folder that does not exist throws here.
    for (const auto& entry : fs::directory_iterator(case_dir)) {
        std::string name = entry.path().filename().string();
        // Leaves out the traces, so that an actual.txt from an earlier mismatch is not copied
        // beside the program as a sub-program file.
        if (name == "input.nc" || name == "expected.txt" || name == "actual.txt") continue;
        if (name == "controller.ctl") {
            c.controller = read_file_text(entry.path().string());
        } else {
            c.files.emplace_back(name, read_file_text(entry.path().string()));
        }
    }
    return c;
}

std::vector<CaseMove> golden_case_moves(const std::string& case_dir) {
    std::vector<CaseMove> moves;
    // The callback runs after the transform and before the error check, so a move of a call that
    // fails is still taken if it has motion.
    run_nc_program(read_golden_case(case_dir), [&moves]() {
        const CurrentMove& mv = current_move;
        // Calls without motion are left out, so positions in the result do not match line numbers
        // of the trace.
        if (!mv.motion) return;
        CaseMove m;
        m.line = nc_source.move_line;
        m.type = mv.type;
        m.length = mv.length;
        m.feed = mv.feed;
        for (int a = 0; a < 3; ++a) {
            m.end[a] = mv.end[a];
            m.cut[a] = mv.transformed_end[a];
            m.centre[a] = mv.centre[a];
        }
        moves.push_back(m);
    });
    return moves;
}

std::string check_golden_case(const std::string& case_dir) {
    const NcCase c = read_golden_case(case_dir);
    std::string actual;
    for (const std::string& line : run_nc_program(c)) actual += line + "\n";
    std::string expected_path = case_dir + "/expected.txt";
    const char* update = std::getenv("KIRNEX_UPDATE_GOLDEN");
    // In update mode the new trace is written and success returned without comparing, so the
    // changed files have to be read by hand.
    if (update && std::string(update) == "1") {
        write_text_file(case_dir, "expected.txt", actual);
        return "";
    }
    std::string expected = read_file_text(expected_path);
    if (expected == actual) {
        // Removes what an earlier mismatch left. The error code is ignored because the file is
        // usually not there.
        std::error_code ec;
        fs::remove(case_dir + "/actual.txt", ec);
        return "";
    }
    write_text_file(case_dir, "actual.txt", actual);
    std::istringstream e(expected), a(actual);
    std::string el, al;
    for (int line = 1;; ++line) {
        bool has_e = static_cast<bool>(std::getline(e, el));
        bool has_a = static_cast<bool>(std::getline(a, al));
        if (!has_e && !has_a) break;
        if (!has_e || !has_a || el != al) {
            return "line " + std::to_string(line) + ":\n  expected: " + (has_e ? el : "<none>") +
                   "\n  actual:   " + (has_a ? al : "<none>");
        }
    }
    // Reached when the texts differ but no line does, as when expected.txt lacks its last line
    // feed, which getline does not show.
    return "traces differ";
}
