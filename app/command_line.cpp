// The command-line scanner; see command_line.h. The text is read left to right by one
// cursor. Each option consumes exactly its own characters; an option whose required ",",
// ")" or closing quote is missing ends the scan there and has no effect, and the final
// rules are still applied. A number is taken from the first digit, sign or point from the
// cursor on, but the search never runs into the next option, so an option that lacks its
// number does not swallow the option after it.
#include "app/command_line.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <system_error>

#include "definitions/batch_request.h"
#include "definitions/define_settings.h"
#include "definitions/settings_records.h"
#include "definitions/text_syntax.h"
#include "platform/diagnostics.h"
#include "platform/switches.h"
#include "platform/system.h"
#include "workpiece/file_utils.h"
#include "workpiece/height_grid.h"
#include "workpiece/model_rotation.h"

CommandLinePlugins command_line_plugins;

void reset_command_line_plugins() {
    command_line_plugins = CommandLinePlugins{};
}

namespace {

struct Scan {
    const std::string& text;
    std::size_t pos = 0;
    bool stopped = false;  // a required character was missing: the scan ends
};

char at(const Scan& s, std::size_t i) {
    return i < s.text.size() ? s.text[i] : '\0';
}

char upper_at(const Scan& s, std::size_t i) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(at(s, i))));
}

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

bool ends_with_ci(const std::string& name, const std::string& suffix) {
    if (suffix.empty() || name.size() < suffix.size()) return false;
    const std::size_t from = name.size() - suffix.size();
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(name[from + i])) !=
            std::toupper(static_cast<unsigned char>(suffix[i])))
            return false;
    }
    return true;
}

bool equals_ci(const std::string& a, const std::string& b) {
    return a.size() == b.size() && ends_with_ci(a, b);
}

std::string with_suffix(const std::string& name, const char* suffix) {
    return ends_with_ci(name, suffix) ? name : name + suffix;
}

// End of the argument that starts at p: the next blank or tab outside double quotes.
std::size_t argument_end(const Scan& s, std::size_t p) {
    bool quoted = false;
    for (; p < s.text.size(); ++p) {
        if (s.text[p] == '"') quoted = !quoted;
        if (!quoted && is_blank(s.text[p])) break;
    }
    return p;
}

std::size_t next_blank(const Scan& s, std::size_t p) {
    while (p < s.text.size() && !is_blank(s.text[p])) ++p;
    return p;
}

// "-" starts an option; "/" only when the rest of its argument holds no further "/".
bool option_starts_at(const Scan& s, std::size_t p) {
    if (at(s, p) == '-') return true;
    if (at(s, p) != '/') return false;
    const std::size_t end = argument_end(s, p);
    return s.text.find('/', p + 1) >= end;
}

// A number starts with a digit or ".", or with "-" before a digit or ".".
bool number_starts_at(const Scan& s, std::size_t p) {
    const char c = at(s, p);
    if (is_digit(c) || c == '.') return true;
    return c == '-' && (is_digit(at(s, p + 1)) || at(s, p + 1) == '.');
}

// The next number from the cursor on (0 when none before the next option or the end);
// the cursor moves past it.
double read_number(Scan& s) {
    for (std::size_t p = s.pos; p < s.text.size(); ++p) {
        if (p > s.pos && is_blank(s.text[p - 1]) && !number_starts_at(s, p) &&
            option_starts_at(s, p))
            return 0.0;
        if (!number_starts_at(s, p)) continue;
        double value = 0.0;
        const char* first = s.text.data() + p;
        const auto [end, error] = std::from_chars(first, s.text.data() + s.text.size(), value,
                                                  std::chars_format::general);
        if (error != std::errc()) {
            s.pos = p + 1;  // a lone "." reads as 0
            return 0.0;
        }
        s.pos = static_cast<std::size_t>(end - s.text.data());
        return value;
    }
    return 0.0;
}

int read_int(Scan& s) {
    return truncate_to_int(read_number(s));
}

// Moves the cursor past the next c; a missing c stops the scan.
bool pass_char(Scan& s, char c) {
    const std::size_t found = s.text.find(c, s.pos);
    if (found == std::string::npos) {
        s.stopped = true;
        return false;
    }
    s.pos = found + 1;
    return true;
}

// count numbers, each after the next ","; with closing, the list ends at the next ")".
bool read_list(Scan& s, double* values, int count, bool closing) {
    for (int i = 0; i < count; ++i) {
        if (i > 0 && !pass_char(s, ',')) return false;
        values[i] = read_number(s);
    }
    return !closing || pass_char(s, ')');
}

void skip_spaces(Scan& s) {
    while (at(s, s.pos) == ' ') ++s.pos;
}

// A file name at the cursor: quoted (up to the next double quote, which must exist) or
// up to the next blank (or ",", when stop_at_comma). The cursor moves past it.
bool read_name(Scan& s, std::string& name, bool stop_at_comma = false, bool* quoted = nullptr) {
    if (quoted) *quoted = at(s, s.pos) == '"';
    if (at(s, s.pos) == '"') {
        const std::size_t close = s.text.find('"', s.pos + 1);
        if (close == std::string::npos) {
            s.stopped = true;
            return false;
        }
        name = s.text.substr(s.pos + 1, close - s.pos - 1);
        s.pos = close + 1;
        return true;
    }
    std::size_t end = s.pos;
    while (end < s.text.size() && !is_blank(s.text[end]) && !(stop_at_comma && s.text[end] == ','))
        ++end;
    name = s.text.substr(s.pos, end - s.pos);
    s.pos = end;
    return true;
}

bool loader_takes(const std::string& name) {
    for (const std::string& list : command_line_plugins.loader_suffixes) {
        if (file_has_suffix_in_list(name, list)) return true;
    }
    return false;
}

bool is_model_name(const std::string& name) {
    return ends_with_ci(name, ".DMF") || ends_with_ci(name, ".DMFZ") ||
           ends_with_ci(name, ".STL") || loader_takes(name);
}

// One model file name; ".DMF" is appended unless it names a model kind. An empty name
// (the option ended the text) leaves dest alone and returns false.
bool take_model_file_arg(Scan& s, std::string& dest) {
    std::string name;
    if (!read_name(s, name) || name.empty()) return false;
    dest = is_model_name(name) ? name : name + ".DMF";
    return true;
}

// A file name after an option, with its kind's suffix appended when missing.
bool take_named_file(Scan& s, std::string& dest, const char* suffix, bool stop_at_comma = false) {
    skip_spaces(s);
    std::string name;
    if (!read_name(s, name, stop_at_comma) || name.empty()) return false;
    dest = with_suffix(name, suffix);
    return true;
}

// ---- bare arguments ----

bool opens_as_file(const std::string& name) {
    std::error_code error;
    if (name.empty() || std::filesystem::is_directory(name, error)) return false;
    std::FILE* file = open_file(name, "r");
    if (!file) return false;
    std::fclose(file);
    return true;
}

void refuse_shortcut(const std::string& name) {
    write_diagnostic_line("", ui_text("Shortcut files (.lnk) cannot be used here; the argument "
                                      "is ignored: ",
                                      "ショートカット (.lnk) は使えません。引数を無視します: ") +
                                  name);
}

// Takes name as the file of its kind when that kind was not given yet. Returns false for
// a name of no known kind (an NC program).
bool take_known_kind(const std::string& name) {
    BatchRequest& r = batch_request;
    struct Kind {
        const char* suffix;
        std::string* file;
        int* given;
    };
    const Kind kinds[] = {{".INI", &r.settings_file, &r.settings_file_given},
                          {".CTC", &r.colour_file, &r.colour_file_given},
                          {".TTL", &r.tool_file, &r.tool_file_given},
                          {".CTL", &r.controller_file, &r.controller_file_given},
                          {".MTL", &r.machine_file, &r.machine_file_given}};
    for (const Kind& k : kinds) {
        if (!ends_with_ci(name, k.suffix)) continue;
        if (!*k.given) {
            *k.file = name;
            *k.given = 1;
        }
        return true;
    }
    if (is_model_name(name)) {
        if (!r.model_given) {
            r.model_file = name;
            r.model_given = 1;
        }
        return true;
    }
    if (ends_with_ci(name, ".lnk")) {
        refuse_shortcut(name);
        return true;
    }
    return false;
}

// An unquoted NC name that does not open is extended by the blanks and the next word and
// classified again, so a name holding blanks is found; the extension never takes a word
// that starts an option. When nothing opens, the name as given is kept for the NC
// selection, which then reports it missing.
void take_unquoted_argument(Scan& s) {
    const std::size_t start = s.pos;
    std::size_t end = next_blank(s, start);
    const std::string first = s.text.substr(start, end - start);
    for (;;) {
        const std::string name = s.text.substr(start, end - start);
        s.pos = end;
        if (take_known_kind(name)) return;
        if (opens_as_file(name)) {
            batch_request.nc_file = name;
            batch_request.nc_given = 1;
            return;
        }
        std::size_t word = end;
        while (word < s.text.size() && is_blank(s.text[word])) ++word;
        if (word >= s.text.size() || option_starts_at(s, word)) break;
        end = next_blank(s, word);
    }
    batch_request.nc_file = first;
    batch_request.nc_given = 1;
}

void take_bare_argument(Scan& s) {
    if (at(s, s.pos) != '"') {
        take_unquoted_argument(s);
        return;
    }
    std::string name;
    if (!read_name(s, name) || name.empty() || take_known_kind(name)) return;
    batch_request.nc_file = name;
    batch_request.nc_given = 1;
}

// ---- options ----

// The spelling of name + suffix that exists in folder, the appended suffix compared
// without case (a file written as "other.ini" for "-Iother"); "" when none does.
std::string suffix_variant_in(const std::filesystem::path& folder, const std::string& file,
                              const std::string& suffix) {
    std::error_code error;
    if (std::filesystem::is_regular_file(folder / (file + suffix), error)) return file + suffix;
    std::string found;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string entry = it->path().filename().string();
        if (entry.size() == file.size() + suffix.size() &&
            entry.compare(0, file.size(), file) == 0 && ends_with_ci(entry, suffix) &&
            it->is_regular_file(error) && (found.empty() || entry < found))
            found = entry;
    }
    return found;
}

// name with the suffix appended, spelt as the file that exists: in the name's own folder,
// and for a bare name also in the program folder, where the settings reader looks next.
std::string with_existing_suffix(const std::string& name, const char* suffix) {
    if (ends_with_ci(name, suffix)) return name;
    const std::filesystem::path path(to_slash_path(name));
    const std::string file = path.filename().string();
    const bool bare = !path.has_parent_path();
    const std::filesystem::path folder = bare ? std::filesystem::path(".") : path.parent_path();
    std::string spelt = suffix_variant_in(folder, file, suffix);
    if (spelt.empty() && bare) spelt = suffix_variant_in(platform::program_folder(), file, suffix);
    if (spelt.empty()) return name + suffix;
    return bare ? spelt : (path.parent_path() / spelt).string();
}

void option_settings_file(Scan& s) {
    BatchRequest& r = batch_request;
    if (upper_at(s, s.pos) == 'C' && at(s, s.pos + 1) == ' ') {
        ++s.pos;
        if (take_named_file(s, r.colour_file, ".CTC")) r.colour_file_given = 1;
        return;
    }
    skip_spaces(s);
    std::string name;
    if (!read_name(s, name) || name.empty()) return;
    r.settings_file = with_existing_suffix(name, ".INI");
    r.settings_file_given = 1;
}

void option_tool_file(Scan& s) {
    BatchRequest& r = batch_request;
    if (!take_named_file(s, r.tool_file, ".TTL", true)) return;
    r.tool_file_given = 1;
    if (at(s, s.pos) == ',') {
        ++s.pos;
        r.start_tool = read_int(s);
    }
}

// The name's end decides the output type; ",b", ",b2", ",z" are cut off the stored name.
void option_output(Scan& s) {
    BatchRequest& r = batch_request;
    skip_spaces(s);
    std::string name;
    bool quoted = false;
    if (!read_name(s, name, false, &quoted) || name.empty()) return;
    if (quoted) {  // a suffix just after the closing quote counts as part of the name
        for (const std::string tail : {",b2", ",b", ",z"}) {
            if (!equals_ci(s.text.substr(s.pos, tail.size()), tail)) continue;
            name += s.text.substr(s.pos, tail.size());
            s.pos += tail.size();
            break;
        }
    }
    struct Ending {
        const char* text;
        std::size_t cut;  // characters cut off the stored name
        int type;
    };
    static constexpr Ending ENDINGS[] = {{".STL", 0, OUTPUT_STL_TEXT},
                                         {".STL,b", 2, OUTPUT_STL_BINARY},
                                         {".STL,b2", 3, OUTPUT_STL_BINARY_BIG_ENDIAN},
                                         {".WRL", 0, OUTPUT_VRML_FACES},
                                         {".WRL,z", 2, OUTPUT_VRML_ELEVATION}};
    for (const Ending& e : ENDINGS) {
        if (!ends_with_ci(name, e.text)) continue;
        r.output_file = name.substr(0, name.size() - e.cut);
        r.output_type = e.type;
        return;
    }
    for (int i = 0; i < 3; ++i) {
        if (!file_has_suffix_in_list(name, command_line_plugins.saver_suffixes[i])) continue;
        r.output_file = name;
        r.output_type = OUTPUT_SAVER_PLUGIN_FIRST + i;
        return;
    }
    r.output_type = OUTPUT_DMF;
    const bool dmf = ends_with_ci(name, ".DMF") || ends_with_ci(name, ".DMFZ");
    r.output_file = dmf ? name : name + ".DMF";
}

// -D(: the maximum corner, then the minimum corner; corners given the other way round on
// an axis are taken as the block they span.
void option_block(Scan& s) {
    double v[6] = {};
    if (!read_list(s, v, 6, true)) return;
    block_box.max_corner = Vec3{std::max(v[0], v[3]), std::max(v[1], v[4]), std::max(v[2], v[5])};
    block_box.min_corner = Vec3{std::min(v[0], v[3]), std::min(v[1], v[4]), std::min(v[2], v[5])};
    batch_request.model_file.clear();
    batch_request.block_given = 1;
    batch_request.model_given = 1;
}

// -DX, -DY, -DZ: the model is tilted about that axis while it loads; without the bracket
// about the origin by 90 degrees. The bracket gives the centre's two other coordinates.
void option_tilted_model(Scan& s, int axis) {
    double centre_a = 0.0, centre_b = 0.0, sine = 1.0, cosine = 0.0;
    skip_spaces(s);
    if (at(s, s.pos) == '(') {
        double v[3] = {};
        if (!read_list(s, v, 3, true)) return;
        centre_a = v[0];
        centre_b = v[1];
        const double radians = v[2] * std::numbers::pi / 180.0;
        sine = std::sin(radians);
        cosine = std::cos(radians);
    }
    skip_spaces(s);
    if (!take_model_file_arg(s, batch_request.model_file)) return;
    static constexpr int OTHER_AXES[3][2] = {{1, 2}, {0, 2}, {0, 1}};
    model_rotation.axis = axis;
    model_rotation.centre[axis] = 0.0;
    model_rotation.centre[OTHER_AXES[axis][0]] = centre_a;
    model_rotation.centre[OTHER_AXES[axis][1]] = centre_b;
    model_rotation.sine = sine;
    model_rotation.cosine = cosine;
    model_rotation.tilt_on_load = 1;
    batch_request.model_given = 1;
}

// -DPX, -DPY: the model is reversed while it loads; up to three digits, "1" keeping the
// paint mark, the pen colour and the cutting direction.
void option_reversed_model(Scan& s, int axis) {
    BatchRequest& r = batch_request;
    int keep[3] = {0, 0, 0};
    for (int i = 0; i < 3 && is_digit(at(s, s.pos)); ++i, ++s.pos) keep[i] = at(s, s.pos) == '1';
    skip_spaces(s);
    if (!take_model_file_arg(s, r.model_file)) return;
    r.reverse_on_load = 1;
    r.reverse_axis = axis;
    for (int i = 0; i < 3; ++i) r.reverse_keep[i] = keep[i];
    r.model_given = 1;
}

void option_model(Scan& s) {
    const char c = upper_at(s, s.pos);
    if (c == '(') {
        option_block(s);
    } else if (c == 'X' || c == 'Y' || c == 'Z') {
        ++s.pos;
        option_tilted_model(s, c - 'X');
    } else if (c == 'P' && (upper_at(s, s.pos + 1) == 'X' || upper_at(s, s.pos + 1) == 'Y')) {
        const int axis = upper_at(s, s.pos + 1) == 'X' ? REVERSE_AXIS_X : REVERSE_AXIS_Y;
        s.pos += 2;
        option_reversed_model(s, axis);
    } else {
        skip_spaces(s);
        if (take_model_file_arg(s, batch_request.model_file)) batch_request.model_given = 1;
    }
}

void option_control_point(Scan& s) {
    double v[3] = {};
    if (!read_list(s, v, 3, true)) return;
    for (int i = 0; i < 3; ++i) define_settings.control_point[i] = v[i];
    batch_request.control_point_given = 1;
}

void option_pitches(Scan& s) {
    double v[2] = {};
    if (!read_list(s, v, 2, true)) return;
    batch_request.work_pitch = v[0];
    batch_request.move_pitch = v[1];
}

void option_report(Scan& s) {
    BatchRequest& r = batch_request;
    const char c = upper_at(s, s.pos);
    r.report_variant = 1;
    if (c == '5' || c == '6') r.report_variant = c - '0';
    if (c == 'A') r.report_after_run = 1;
    if (c == '5' || c == '6' || c == 'A') ++s.pos;
}

void option_window_place(Scan& s) {
    double v[4] = {};
    if (!read_list(s, v, 4, true)) return;
    SavedWindowSettings& save = settings.save;
    save.x = truncate_to_int(v[0]);
    save.y = truncate_to_int(v[1]);
    save.wide = truncate_to_int(v[2]);
    save.height = truncate_to_int(v[3]);
    batch_request.window_place_given = 1;
}

// ---- /X: run modes and workpiece operations ----

struct RunSuffix {
    const char* text;
    int fast_run;
    int quiet_tool_log;
    int quiet_check_logs;
    int sim_plugin;
    bool blank_after;  // matches only when a blank follows
};

constexpr RunSuffix SKIP_SUFFIXES[] = {{"fn", 1, 1, 0, 0, false},
                                       {"nf", 1, 1, 0, 0, false},
                                       {"f", 1, 0, 0, 0, false},
                                       {"n", 0, 1, 0, 0, false}};
constexpr RunSuffix RESULT_SUFFIXES[] = {
    {"fn", 1, 1, 0, 0, false},  {"nf", 1, 1, 0, 0, false},  {"ns1", 0, 1, 0, 1, false},
    {"s1n", 0, 1, 0, 1, false}, {"ns2", 0, 1, 0, 2, false}, {"s2n", 0, 1, 0, 2, false},
    {"ns3", 0, 1, 0, 3, false}, {"s3n", 0, 1, 0, 3, false}, {"ns", 0, 1, 0, 1, false},
    {"sn", 0, 1, 0, 1, false},  {"s1", 0, 0, 0, 1, false},  {"s2", 0, 0, 0, 2, false},
    {"s3", 0, 0, 0, 3, false},  {"s", 0, 0, 0, 1, true},    {"f", 1, 0, 0, 0, false},
    {"n", 0, 1, 0, 0, false}};
// Modes 5 and 6 (6 runs as 5 does, without a window).
constexpr RunSuffix CHECKED_SUFFIXES[] = {{"fn", 1, 0, 1, 0, false}, {"nf", 1, 0, 1, 0, false},
                                          {"f", 1, 0, 0, 0, false},  {"s1", 0, 0, 0, 1, false},
                                          {"s2", 0, 0, 0, 2, false}, {"s3", 0, 0, 0, 3, false},
                                          {"s", 0, 0, 0, 1, true},   {"n", 0, 0, 1, 0, false}};

template <std::size_t N>
void take_run_suffix(Scan& s, const RunSuffix (&table)[N]) {
    BatchRequest& r = batch_request;
    for (const RunSuffix& suffix : table) {
        const std::size_t length = std::char_traits<char>::length(suffix.text);
        if (!equals_ci(s.text.substr(s.pos, length), suffix.text)) continue;
        if (suffix.blank_after && !is_blank(at(s, s.pos + length))) continue;
        s.pos += length;
        if (suffix.fast_run) r.fast_run = 1;
        if (suffix.quiet_tool_log) r.quiet_tool_log = 1;
        if (suffix.quiet_check_logs) r.quiet_check_logs = 1;
        if (suffix.sim_plugin) r.sim_plugin = suffix.sim_plugin;
        return;
    }
}

void option_run_mode(Scan& s, int mode) {
    BatchRequest& r = batch_request;
    r.run_mode = mode;
    if (mode == 3) take_run_suffix(s, SKIP_SUFFIXES);
    if (mode == 4) take_run_suffix(s, RESULT_SUFFIXES);
    if (mode == 5 || mode == 6) take_run_suffix(s, CHECKED_SUFFIXES);
    if (mode >= 5) r.exit_code_mode = 1;
    if (mode >= 6) r.batch_mode = 1;
}

void option_offset(Scan& s) {
    BatchRequest& r = batch_request;
    static constexpr char DIRECTIONS[] = "NZH";
    const char letter = upper_at(s, s.pos);
    const char* found = letter ? std::char_traits<char>::find(DIRECTIONS, 3, letter) : nullptr;
    if (!found) {
        s.pos = next_blank(s, s.pos);
        return;
    }
    const int direction = static_cast<int>(found - DIRECTIONS) + 1;
    ++s.pos;
    int variant = 1;
    if (at(s, s.pos) == '2' || (at(s, s.pos) == '3' && direction != 2)) {
        variant = at(s, s.pos) - '0';
        ++s.pos;
    }
    r.offset_code = 10 * (direction - 1) + variant;
    r.offset_value = static_cast<float>(read_number(s));
    r.batch_mode = 1;
    s.pos = next_blank(s, s.pos);
}

void option_merge(Scan& s) {
    BatchRequest& r = batch_request;
    const char c = upper_at(s, s.pos);
    if (c == 'H' || c == 'L') {
        r.merge_mode = c == 'H' ? 1 : -1;
        ++s.pos;
    }
    skip_spaces(s);
    take_model_file_arg(s, r.merge_model_file);
    r.batch_mode = 1;
}

void option_move(Scan& s) {
    BatchRequest& r = batch_request;
    const char c = upper_at(s, s.pos);
    if (c != 'S' && c != 'O') return;
    ++s.pos;
    double v[3] = {};
    if (!read_list(s, v, 3, true)) return;
    r.move_mode = c == 'S' ? 1 : 2;
    for (int i = 0; i < 3; ++i) r.move_vector[i] = v[i];
    r.batch_mode = 1;
}

void option_rotate(Scan& s) {
    const char c = at(s, s.pos);
    if (c < '1' || c > '5') return;
    ++s.pos;
    batch_request.rotate_mode = c - '0';
    batch_request.batch_mode = 1;
}

// -XPP paints all, -XPC strips the paint, -XPnC strips pen n, -XPAC strips every pen.
void option_paint(Scan& s) {
    BatchRequest& r = batch_request;
    const char c = upper_at(s, s.pos);
    if (c == 'P' || c == 'C') {
        r.paint_mode = c == 'P' ? 1 : 2;
        r.batch_mode = 1;
    } else if (c >= '1' && c <= '7' && upper_at(s, s.pos + 1) == 'C') {
        r.pen_strip = c - '0';
        r.batch_mode = 1;
    } else if (c == 'A' && upper_at(s, s.pos + 1) == 'C') {
        r.pen_strip = 8;
        r.batch_mode = 1;
    }
    s.pos = next_blank(s, s.pos);
}

// -XD[+|-]margin{H|N}{P|pen}[K][,width]: the difference-painting keys of [Define].
void option_difference(Scan& s) {
    DefineSettings& d = define_settings;
    const std::size_t end = next_blank(s, s.pos);
    d.difference_area = 1;
    if (at(s, s.pos) == '+' || at(s, s.pos) == '-') {
        if (at(s, s.pos) == '-') d.difference_area = -1;
        ++s.pos;
    }
    d.difference_margin = number_starts_at(s, s.pos) ? read_number(s) : 0.01;
    d.difference_direction = 0;
    const std::size_t letter = s.text.find_first_of("hnHN", s.pos);
    if (letter < end) {
        d.difference_direction = upper_at(s, letter) == 'N' ? 1 : 0;
        s.pos = letter + 1;
    }
    d.difference_pen_flag = 0;
    if (upper_at(s, s.pos) == 'P') {
        ++s.pos;
    } else if (is_digit(at(s, s.pos))) {
        int pen = at(s, s.pos++) - '0';
        if (is_digit(at(s, s.pos))) pen = pen * 10 + (at(s, s.pos++) - '0');
        d.difference_pen_flag = 1;
        d.difference_pen = pen >= 1 && pen <= 7 ? pen : 1;  // as the settings reader does
    }
    d.difference_recolour = 1;
    if (upper_at(s, s.pos) == 'K') {
        d.difference_recolour = 0;
        ++s.pos;
    }
    d.difference_offset = 0.0;
    if (at(s, s.pos) == ',') {
        ++s.pos;
        d.difference_offset = read_number(s);
    }
    batch_request.difference_pending = 1;
    batch_request.batch_mode = 1;
    s.pos = next_blank(s, s.pos);
}

// -X followed by a model-modifier module's name; only while one such module is loaded.
bool option_modifier(Scan& s) {
    const CommandLinePlugins& p = command_line_plugins;
    if (p.modifier_modules[0].empty() && p.modifier_modules[1].empty() &&
        p.modifier_modules[2].empty())
        return false;
    const std::size_t end = next_blank(s, s.pos);
    const std::string word = s.text.substr(s.pos, end - s.pos);
    int command = 0;
    for (int i = 0; i < 3 && command == 0; ++i) {
        if (!p.modifier_modules[i].empty() && equals_ci(word, p.modifier_modules[i]))
            command = i + 1;
    }
    static const char* const MODULE_NAMES[] = {"kxmod", "kxmod1", "kxmod2", "kxmod3"};
    bool known = command > 0;
    for (const char* name : MODULE_NAMES) known = known || equals_ci(word, name);
    if (!known) return false;
    s.pos = end;
    batch_request.modifier_command = command;
    if (command > 0) batch_request.batch_mode = 1;
    return true;
}

// The workpiece operations after -X, by their letter.
struct OptionRow {
    char letter;  // upper case
    void (*take)(Scan& s);
};

constexpr OptionRow OPERATION_OPTIONS[] = {{'O', option_offset}, {'A', option_merge},
                                           {'M', option_move},   {'R', option_rotate},
                                           {'P', option_paint},  {'D', option_difference}};

void option_x(Scan& s) {
    const char letter = upper_at(s, s.pos);
    for (const OptionRow& row : OPERATION_OPTIONS) {
        if (row.letter != letter) continue;
        ++s.pos;
        row.take(s);
        return;
    }
    if (option_modifier(s)) return;
    std::size_t p = s.pos;
    while (at(s, p) == ' ') ++p;
    const char c = at(s, p);
    if (c >= '0' && c <= '7') {
        s.pos = p + 1;
        option_run_mode(s, c - '0');
    }
}

void option_controller_file(Scan& s) {
    BatchRequest& r = batch_request;
    if (take_named_file(s, r.controller_file, ".CTL")) r.controller_file_given = 1;
}

void option_machine_file(Scan& s) {
    BatchRequest& r = batch_request;
    if (take_named_file(s, r.machine_file, ".MTL")) r.machine_file_given = 1;
}

void option_reference_model(Scan& s) {
    skip_spaces(s);
    take_model_file_arg(s, batch_request.reference_model_file);
}

void option_ideal_processor(Scan& s) {
    batch_request.ideal_processor = read_int(s);
}

void option_pane_font(Scan& s) {
    batch_request.pane_font_height = read_int(s);
}

constexpr OptionRow OPTIONS[] = {{'I', option_settings_file},   {'T', option_tool_file},
                                 {'C', option_controller_file}, {'M', option_machine_file},
                                 {'O', option_output},          {'K', option_reference_model},
                                 {'D', option_model},           {'S', option_control_point},
                                 {'P', option_pitches},         {'G', option_ideal_processor},
                                 {'F', option_pane_font},       {'V', option_report},
                                 {'(', option_window_place},    {'X', option_x}};

// An option letter after "-" or "/"; any other letter is skipped.
void take_option(Scan& s) {
    const char letter = upper_at(s, s.pos + 1);
    s.pos += letter ? 2 : 1;
    for (const OptionRow& row : OPTIONS) {
        if (row.letter == letter) {
            row.take(s);
            return;
        }
    }
}

// ---- final rules ----

// Drops every pending workpiece operation when there is no model or no output; any
// operation excludes a run. Returns 1 when an operation remains.
int settle_operations() {
    BatchRequest& r = batch_request;
    int* const flags[] = {&r.offset_code,      &r.merge_mode,        &r.move_mode,
                          &r.rotate_mode,      &r.paint_mode,        &r.pen_strip,
                          &r.modifier_command, &r.difference_pending};
    int remaining = 0;
    for (int* flag : flags) {
        if (*flag == 0) continue;
        if (!r.model_given || r.output_type == OUTPUT_NONE)
            *flag = 0;
        else
            remaining = 1;
        r.nc_given = 0;
        r.run_mode = -1;
    }
    return remaining;
}

void apply_final_rules() {
    BatchRequest& r = batch_request;
    if (!r.nc_given) r.run_mode = -1;
    const int operation = settle_operations();
    if (r.run_mode < 2 && !operation) {
        if (r.run_mode == -1 && r.output_type > 0 && (r.model_given != 0) != (r.nc_given != 0))
            r.batch_mode = 1;  // a conversion: load or select, then save
        else
            r.output_type = OUTPUT_NONE;
    }
    if (r.run_mode > 0 && (r.report_variant == 5 || r.report_variant == 6)) r.report_variant = 1;
    if (r.report_variant == 6) r.batch_mode = 1;
    if (r.model_given || r.nc_given || operation) r.batch_pending = 1;
}

}  // namespace

int file_has_suffix_in_list(const std::string& name, const std::string& list) {
    if (name.empty()) return 0;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(';', start);
        if (end == std::string::npos) end = list.size();
        if (end > start && ends_with_ci(name, list.substr(start, end - start))) return 1;
        start = end + 1;
    }
    return 0;
}

void parse_command_line(const std::string& text) {
    Scan s{text};
    while (!s.stopped && s.pos < text.size()) {
        if (is_blank(text[s.pos])) {
            ++s.pos;
        } else if (option_starts_at(s, s.pos)) {
            take_option(s);
        } else {
            take_bare_argument(s);
        }
    }
    apply_final_rules();
    batch_mode = batch_request.batch_mode;
}

std::string command_line_text(int argc, const char* const* argv) {
    std::string text;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i] ? argv[i] : "";
        if (arg.empty()) continue;
        if (!text.empty()) text += ' ';
        const Scan probe{arg};
        const bool blank = arg.find_first_of(" \t") != std::string::npos;
        if (blank && !option_starts_at(probe, 0) && arg.find('"') == std::string::npos)
            text += '"' + arg + '"';
        else
            text += arg;
    }
    return text;
}
