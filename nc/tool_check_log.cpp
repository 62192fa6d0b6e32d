// The tool-check log; see tool_check_log.h. The tool is looked up by its magazine number
// with a bounds test: a number outside the table is an undefined tool.
#include "nc/tool_check_log.h"

#include <algorithm>

#include "definitions/batch_request.h"
#include "definitions/data_file.h"
#include "definitions/define_settings.h"
#include "definitions/plugin_tool_state.h"
#include "definitions/settings_records.h"
#include "definitions/text_output.h"
#include "definitions/tool_table.h"
#include "nc/nc_source.h"
#include "nc/run_state.h"
#include "platform/shell/shell_open.h"
#include "platform/switches.h"
#include "workpiece/check_modes.h"
#include "workpiece/current_tool.h"
#include "workpiece/file_utils.h"
#include "workpiece/stamp_result.h"

// Keeps the open log and builds one text line per used tool from the shared required values.
// open_tool_check_log starts the file and clears the values, write_tool_check_line formats them
// for the current tool and clears them again, and close_tool_check_log ends the file and may show
// it. The line is put together from the tool's number and type name, then one part for each check
// mode that is 1, then the stop mark. Because the values belong to whichever tool is current, a
// line has to be written before the current tool number changes.
ToolCheckLog tool_check_log;

namespace {

constexpr int NAMING_FIXED = 1;
constexpr int NAMING_AUTO = 2;
constexpr int LENGTH_TYPE1 = 1;
constexpr int LENGTH_TYPE4 = 4;
constexpr int TOOL_TYPE_T_THROW = 7;

struct TypeName {
    int type;
    const char* english;
    const char* japanese;
};

const TypeName TYPE_NAMES[] = {
    {TOOL_TYPE_BALL, "Ball End mill", "ボールエンドミル"},
    {TOOL_TYPE_FLAT, "Flat End mill", "フラットエンドミル"},
    {TOOL_TYPE_BULL, "Bull End mill", "ブルエンドミル"},
    {TOOL_TYPE_TAPER_BALL, "Taper Ball End mill", "テーパーボールエンドミル"},
    {TOOL_TYPE_VERTICAL, "Vertical Mill", "バーティカルミル"},
    {TOOL_TYPE_T_THROW, "T-Throw", "Tスロー"},
    {TOOL_TYPE_RADIUS, "Radius Mill", "ラジアスミル"},
    {TOOL_TYPE_SCRIBER, "Kegaki Tool", "ケガキ工具"},
};

// The records of the tool a line describes: slot 0 for a tool from the NC program, else
// the current magazine number; empty records when that is not a slot of the table.
struct CheckedTool {
    int number = 0;
    ToolShape shape;
    ToolLength length;
    ArborProfile arbor;
};

CheckedTool checked_tool() {
    CheckedTool t;
    t.number = plugin_tool_state.plugin_tool_active ? 0 : tool_table.current_tool_number;
    if (is_tool_slot(t.number)) {
        const auto slot = static_cast<std::size_t>(t.number);
        t.shape = tool_table.tool_shapes[slot];
        t.length = tool_table.tool_lengths[slot];
        t.arbor = tool_table.tool_arbors[slot];
    }
    return t;
}

// snprintf cuts the text at 95 characters plus the terminator, so an overlong result is shortened
// and does not run past the buffer.
std::string formatted(const char* format, double value) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

std::string formatted2(const char* format, double a, double b) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, format, a, b);
    return buffer;
}

int is_length2(int kind) {
    return kind == LENGTH_KIND_LENGTH2 || kind == LENGTH_KIND_LENGTH2A;
}
int is_length3(int kind) {
    return kind == LENGTH_KIND_LENGTH3 || kind == LENGTH_KIND_LENGTH3A;
}

// LENGTH TYPE's share of the projection length: the holder must clear the shank above
// the required length under the neck.
void raise_projection_length(const ToolLength& length) {
    RequiredValues& r = required_values;
    const double lu = r.neck_length;
    if (define_settings.length_type == LENGTH_TYPE1) {
        if (is_length2(length.kind)) {
            // With a neck length of 20 and values[2] of 5, a projection length of 18 rises to 25,
            // while one of 30 stays as it is.
            r.projection_length = std::max(r.projection_length, lu + length.values[2]);
        } else if (is_length3(length.kind)) {
            r.projection_length =
                std::max(r.projection_length, lu + cutter_geometry.shank_taper_top);
        }
    } else if (define_settings.length_type == LENGTH_TYPE4) {
        // Here the neck length alone is the lower bound: with 20, a projection length of 18
        // becomes 20. Any other length type leaves the value alone.
        if (is_length2(length.kind) || is_length3(length.kind)) {
            r.projection_length = std::max(r.projection_length, lu);
        }
    }
}

std::string arbor_part(const CheckedTool& tool) {
    const RequiredValues& r = required_values;
    std::string text;
    if (!tool.arbor.defined && current_tool.attachment.shape == ATTACHMENT_SHAPE_NONE) {
        text = ui_text(":ARBOR not defined ", ":ARBOR未定義（算出不能） ");
    } else {
        // This changes the shared record that r refers to, so it must run before the value is
        // formatted. Repeating it does no harm, since it only takes a maximum of the same numbers.
        raise_projection_length(tool.length);
        text = formatted(ui_text(":Length=%8.3f", ":突出=%8.3f以上"), r.projection_length + 1.0);
    }
    if (tool.length.kind >= LENGTH_KIND_LENGTH2) {
        // A negative total length is printed as NG instead of a number. Zero and above are printed
        // with 1 added, like the neck length: 12.5 appears as 13.500.
        if (r.total_length >= 0.0) {
            text += formatted2(ui_text(":Lu=%7.3f or Lt=%7.3f", ":首下=%7.3f or Lt=%7.3f以上"),
                               r.neck_length + 1.0, r.total_length + 1.0);
        } else {
            text += formatted(ui_text(":Lu=%7.3f or Lt= NG", ":首下=%7.3f or Lt= NG"),
                              r.neck_length + 1.0);
        }
    }
    return text;
}

std::string tip_part(const ToolShape& shape) {
    if (shape.type == TOOL_TYPE_VERTICAL) {
        return formatted(ui_text(":TipW=%8.3f", ":チップ幅=%8.3f以上"), required_values.tip_width);
    }
    if (shape.type == TOOL_TYPE_RADIUS) {
        return formatted(ui_text(":CenterH=%8.3f", ":中心高さ=%8.3f以上"),
                         required_values.centre_height);
    }
    return ui_text(":NOT VERTICAL ", ":NOT VERTICAL（算出不能）");
}

// The order of the tests matters. A stop by the user wins over any reason, and 7 has to be tested
// before the range 1 to 100 that contains it. So 7 gives the overload text, 8 the interference
// text, 101 the NC error text, and 0 or a negative reason gives no mark.
const char* stop_mark(int stopped, int reason) {
    if (stopped == 1) return ui_text(" *Warning*STOP(Operation)", " *警告*中断(操作)");
    if (reason == 7) return ui_text(" *Warning*STOP(Over Load)", " *警告*中断(過負荷)");
    if (reason >= 1 && reason <= 100) {
        return ui_text(" *Warning*STOP(Interference etc)", " *警告*中断(干渉など)");
    }
    if (reason > 100) return ui_text(" *Warning*STOP(NC Error)", " *警告*中断(NCエラー)");
    return "";
}

// With only the length check on, an unnamed ball end mill in slot 5 and an effective length of 11,
// the English line is "T05:Ball End mill:Height=  12.000". The parts keep a fixed order: arbor,
// length, tip.
std::string check_line() {
    const CheckedTool tool = checked_tool();
    std::string line;
    if (plugin_tool_state.plugin_tool_active) {
        line = "TMP:";
    } else {
        char number[32];
        std::snprintf(number, sizeof number, "T%02d:", tool.number);
        line = number;
    }
    line += format_tool_type_name(tool.shape);
    if (check_modes.arbor_check == 1) line += arbor_part(tool);
    if (check_modes.length_check == 1) {
        line += formatted(ui_text(":Height=%8.3f", ":刃長=%8.3f以上"),
                          required_values.effective_length + 1.0);
    }
    if (check_modes.tip_check == 1) line += tip_part(tool.shape);
    return line;
}

}  // namespace

void reset_tool_check_log() {
    // The file is closed first because assigning a fresh record drops the handle, after which
    // nothing could close it.
    if (tool_check_log.file) std::fclose(tool_check_log.file);
    tool_check_log = ToolCheckLog{};
}

std::string format_tool_type_name(const ToolShape& shape) {
    if (!shape.defined) return ui_text("No Tool", "工具無し");
    // A name given to the tool wins over its type. An empty name counts as none and falls through
    // to the type.
    if (shape.name && !shape.name->empty()) return *shape.name;
    if (shape.type == TOOL_TYPE_OVAL) {
        // Oval tools are named here and not through the table because the name depends on their
        // dimensions. The comparison is strict: with a diameter of 10, a corner offset of 5 is
        // still the plain oval and 5.5 is the Oval-R.
        return shape.corner_offset > shape.diameter / 2.0f ? ui_text("Oval-R Mill", "複合楕円ミル")
                                                           : ui_text("Oval Mill", "オーバルミル");
    }
    for (const TypeName& t : TYPE_NAMES) {
        if (t.type == shape.type) return ui_text(t.english, t.japanese);
    }
    return ui_text("Other Tool", "その他の工具");
}

int tool_check_computes() {
    const CheckModes& m = check_modes;
    // Only the value 1 counts; a check mode with another nonzero value does not start the
    // computation.
    return (m.arbor_check == 1 || m.length_check == 1 || m.tip_check == 1) ? 1 : 0;
}

std::string tool_check_log_path() {
    const std::string& folder = settings.folders.length_dir;
    switch (settings.output.naming_mode_length) {
        case NAMING_FIXED:
            return join_path(folder, "length.txt");
        case NAMING_AUTO: {
            const std::string& nc = nc_source.nc_path;
            return directory_of(nc) + file_name_of(nc, 0) + "_length.txt";
        }
        default:
            break;
    }
    const char* name = "length.txt";
    // The first check that is on decides, so with both the arbor and the length check on, the file
    // is named for the arbor check. The preset name stays when none of the three is 1.
    if (check_modes.arbor_check == 1) {
        name = ui_text("length.txt", "突出し長.txt");
    } else if (check_modes.length_check == 1) {
        name = ui_text("height.txt", "有効刃長.txt");
    } else if (check_modes.tip_check == 1) {
        name = ui_text("chip-w.txt", "チップ幅.txt");
    }
    return join_path(folder, name);
}

int open_tool_check_log() {
    reset_tool_check_log();
    tool_check_log.path = tool_check_log_path();
    // Under AUTO the log lies beside the NC program, so the folder handed over must be that
    // program's and not the configured one.
    const std::string folder = settings.output.naming_mode_length == NAMING_AUTO
                                   ? directory_of(nc_source.nc_path)
                                   : settings.folders.length_dir;
    tool_check_log.file =
        open_text_file(settings.output.create_mode_length, tool_check_log.path, folder, 1);
    if (tool_check_log.file) std::fprintf(tool_check_log.file, "%s\n", nc_source.nc_path.c_str());
    // The values and the flag are cleared even when the file could not be opened, so the run
    // starts from a clean count either way.
    reset_required_values();
    tool_check_log.tool_used = 0;
    return tool_check_log.file ? 1 : 0;
}

void write_tool_check_line(int stopped, int reason) {
    // Leaving here touches neither the required values nor the flag. A tool that was changed in
    // but never moved therefore gets no line.
    if (!tool_check_computes() || run_state.run_mode >= 4 || !tool_check_log.tool_used) return;
    if (std::FILE* f = tool_check_log.file) {
        const std::string line = check_line() + stop_mark(stopped, reason) + "\n";
        std::fputs(line.c_str(), f);
    }
    // The reset follows the output because check_line reads these values. It also happens without
    // an open file, so that one tool's requirements are not carried over to the next.
    reset_required_values();
    tool_check_log.tool_used = 0;
}

void close_tool_check_log() {
    if (!tool_check_log.file) return;
    std::fclose(tool_check_log.file);
    // Clearing the handle makes a second call return at once and keeps reset_tool_check_log from
    // closing the same file twice. The path is kept, as the shell call below needs it.
    tool_check_log.file = nullptr;
    if (!run_state.run_log_active && !batch_request.quiet_tool_log) {
        platform::shell_open(tool_check_log.path);
    }
}
