// Section [Define] of the settings file. Each key has its default text; words follow the
// prefix rule in table order, numbers the standard conversion of the whole value, lists
// the number readers (first number, then one after each ","). Values that would break the
// program (a zero light vector, a pitch that is not positive, a magazine below one slot,
// a negative thread count, a zoom ratio that is not a positive finite number) keep their
// defaults.
#include "definitions/settings_define_reader.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "definitions/batch_request.h"
#include "definitions/color_table.h"
#include "definitions/colour_file.h"
#include "definitions/define_settings.h"
#include "definitions/definition_messages.h"
#include "definitions/settings_values.h"
#include "definitions/shading_light.h"
#include "definitions/tool_table.h"
#include "platform/system.h"
#include "workpiece/check_modes.h"
#include "workpiece/height_grid.h"

namespace {

// Fills the settings records from one section of the settings file in two passes: the first covers
// most keys, the second the view angles, zoom ratio, magazine size and thinning. Small helpers
// fetch a key's text or its default and turn it into a word's code, a number or a list; the
// readers store the result in shared records such as define_settings, grid_config and check_modes.
// Command-line values in batch_request win for the control point, pitches, offset distance and
// difference keys. Some keys build on earlier ones, so the order of the reads matters.
constexpr const char* DEFINE = "Define";
constexpr ValueWord YES_1[] = {{"YES", 1}};
constexpr ValueWord ON_1[] = {{"ON", 1}};
constexpr ValueWord OFF_0[] = {{"OFF", 0}};
constexpr ValueWord NO_OFF_0_ON_1[] = {{"NO", 0}, {"ON", 1}, {"OFF", 0}};
constexpr ValueWord CHECK_WORDS[] = {{"NO", 0}, {"OUTPUT", 1}, {"STOP", 3}};
constexpr ValueWord CONTROL_POINT_CHOICES[] = {{"BOX-TOP", 0}, {"CURRENT", 1}, {"SPECIFY", 2}};

// The fallback is written in the file's own notation, so a default goes through the same word
// match or number conversion as a value from the file.
std::string text_of(const char* key, const char* fallback) {
    return settings_text(DEFINE, key, fallback);
}
// A word that matches no row gives `otherwise`; that is how a default such as "YES" for OPTIMIZE
// DRAWING gets its code without having a row. Where a caller passes the field's current value as
// `otherwise`, an unmatched word leaves the field as it is.
template <std::size_t N>
int word_of(const char* key, const char* fallback, const ValueWord (&rows)[N], int otherwise) {
    return settings_word(DEFINE, key, fallback, rows, otherwise);
}
double double_of(const char* key, const char* fallback) {
    return value_to_double(text_of(key, fallback));
}
float float_of(const char* key, const char* fallback) {
    return static_cast<float>(double_of(key, fallback));
}
int int_of(const char* key, const char* fallback) {
    return value_to_int(text_of(key, fallback));
}

// The W and S keys multiply and divide the scale by the zoom ratio: only a positive, finite
// ratio keeps every projection finite; any other value is reported and the default used.
double zoom_ratio_of(const char* key) {
    const double ratio = double_of(key, "5.0");
    // The comparison is false for NaN as well as for 0 and negative numbers; isfinite then turns
    // away infinity.
    if (ratio > 0.0 && std::isfinite(ratio)) return ratio;
    show_definition_message(std::string(key) + " must be a positive number; 5.0 is used.",
                            std::string(key) + "は正の数値で指定して下さい。5.0を使用します。");
    return DEFAULT_EXPAND_RATE;
}

// Reads `count` numbers of a list into values; missing numbers read 0.
void list_of(const std::string& text, double* values, int count) {
    // The position is shared by all reads of the list, so each further number is looked for from
    // where the last read stopped. The values array must have room for count numbers; a single
    // double passed by address serves for count 1.
    int pos = 0;
    read_double_at(pos, text.c_str(), values[0]);
    for (int i = 1; i < count; ++i) read_next_double(pos, text.c_str(), values[i]);
}

// Ties a key to its slot in color_table.colors and to the colour text used when the key is
// missing.
struct ColourKeyRow {
    const char* key;
    int index;
    const char* fallback;
};

// Pens 2 to 7 are counted from COLOR_PEN1 (PEN4 is COLOR_PEN1 + 3), so the seven pen slots must
// stay adjacent and in order.
constexpr ColourKeyRow DEFINE_COLOURS[] = {
    {"WORK COLOR", COLOR_WORK, "(127,127,255)"},
    {"PEN1 COLOR", COLOR_PEN1, "(0,255,0)"},
    {"PEN2 COLOR", COLOR_PEN1 + 1, "(255,255,0)"},
    {"PEN3 COLOR", COLOR_PEN1 + 2, "(192,192,192)"},
    {"PEN4 COLOR", COLOR_PEN1 + 3, "(191,191,0)"},
    {"PEN5 COLOR", COLOR_PEN1 + 4, "(191,0,191)"},
    {"PEN6 COLOR", COLOR_PEN1 + 5, "(0,191,191)"},
    {"PEN7 COLOR", COLOR_PEN1 + 6, "(255,0,127)"},
    {"UP-CUT COLOR", COLOR_UP_CUT, "(106,181,181)"},
    {"DOWN-CUT COLOR", COLOR_DOWN_CUT, "(0,127,255)"},
    {"VERTICAL-CUT COLOR", COLOR_VERTICAL_CUT, "(127,0,255)"},
    {"PENKI COLOR", COLOR_PAINT, "(255,127,0)"},
    {"WORK COLOR2", COLOR_DISCOLORATION, "(255,128,255)"},
    {"TOOL-TOP COLOR", COLOR_TOOL_TOP, "(255,0,128)"},
    {"TOOL-SIDE COLOR", COLOR_TOOL_SIDE, "(128,128,192)"},
    {"ARBOR COLOR", COLOR_ARBOR, "(0,128,0)"},
    {"ATTACHMENT COLOR", COLOR_ATTACHMENT, "(0,128,128)"},
    {"TOP-PATH COLOR", COLOR_TOP_PATH, "(255,0,0)"},
    {"CONTROL-PATH COLOR", COLOR_CONTROL_PATH, "(255,128,0)"},
    {"CUT-PATH COLOR", COLOR_CUT_PATH, "(255,0,255)"},
    {"CONSTRUCTION COLOR", COLOR_CONSTRUCTION, "(255,255,0)"},
    {"PLUS COLOR", COLOR_PLUS, "(255,255,0)"},
    {"MINUS COLOR", COLOR_MINUS, "(255,0,0)"},
    {"BACKGROUND", COLOR_BACKGROUND, "(255,255,255)"},
};

// Besides define_settings this sets the live light, the target box in view_fit and the pending
// tool-top mode in color_table.
void read_display_keys() {
    DefineSettings& d = define_settings;
    double light[3] = {};
    list_of(text_of("LIGHT VECTOR", "(0.0,0.0,1.0)"), light, 3);
    set_shading_light(light[0], light[1], light[2]);  // a zero vector keeps the light
    // The values as read; the live light (changed by the view) is shading_light.
    for (int i = 0; i < 3; ++i) d.light_vector[i] = shading_light.vector[i];
    // Taken back from shading_light after the vector was set, so after a zero vector the settings
    // hold the light that stayed in force and not (0,0,0).
    d.light_azimuth = shading_light.azimuth;
    d.light_elevation = shading_light.elevation;
    // NO_OLD has to stand before NO: under the prefix rule NO would also match "NO_OLD" and give 0
    // instead of 1.
    static constexpr ValueWord DRAWING[] = {{"NO_OLD", 1}, {"NO", 0}};
    d.optimize_drawing = word_of("OPTIMIZE DRAWING", "YES", DRAWING, 2);
    d.optimize_drawing_copy = d.optimize_drawing;
    // Never below one dot: "0" or "-2" becomes 1.
    d.optimize_dots = std::max(1.0f, float_of("OPTIMIZE DOTS", "3"));
    d.mesh_mode = word_of("MESH MODE", "NO", YES_1, 0);
    static constexpr ValueWord GUIDANCE[] = {{"NO", 0}, {"YES", 1}};
    d.display_guidance = word_of("DISPLAY GUIDANCE", "DETAIL", GUIDANCE, 2);
    static constexpr ValueWord NO_0[] = {{"NO", 0}};
    const std::string target = text_of("TARGET AREA", "NO");
    // Any text that does not start with NO counts as a box, so the result is 1 and the same text
    // is read again as numbers.
    view_fit.target_area = match_value_word(target, NO_0, 1);
    if (view_fit.target_area) {
        double box[6] = {};
        list_of(target, box, 6);
        // The six numbers are the minimum corner and then the maximum corner: "(0,0,0,100,50,20)"
        // gives a box from the origin to (100, 50, 20). With NO the stored corners are not
        // touched, and target_area alone tells that they do not apply.
        view_fit.target_min = Vec3{box[0], box[1], box[2]};
        view_fit.target_max = Vec3{box[3], box[4], box[5]};
    }
    static constexpr ValueWord TOOL_PEN_0[] = {{"TOOL-PEN", 0}};
    d.color_mode = word_of("COLOR MODE", "TOOL-PEN", TOOL_PEN_0, 1);
    static constexpr ValueWord PEN_0[] = {{"PEN", TOOL_TOP_PEN_COLOR}};
    d.tool_top_color_mode = word_of("TOOL-TOP COLOR MODE", "SPECIFIED", PEN_0, TOOL_TOP_SPECIFIED);
    color_table.pending_tool_top_mode = d.tool_top_color_mode;
}

void read_colours() {
    for (const ColourKeyRow& row : DEFINE_COLOURS)
        parse_colour(text_of(row.key, row.fallback), color_table.colors[row.index]);
    // The tool selection replaces this with the pen colour when the mode is PEN.
    color_table.colors[COLOR_EFFECTIVE_TOOL_TOP] = color_table.colors[COLOR_TOOL_TOP];
    // Runs last, when the colours from the table and the effective tool-top colour derived from
    // them are in place.
    copy_colors_to_pending();
}

// The point must hold three doubles; coordinates missing from the text become 0.
void read_point(const char* key, const char* fallback, double* point) {
    list_of(text_of(key, fallback), point, 3);
}

void read_control_point_keys() {
    DefineSettings& d = define_settings;
    d.work_margin[0] = float_of("WORK MARGIN(X)", "0.0");
    d.work_margin[1] = float_of("WORK MARGIN(Y)", "0.0");
    d.work_margin[2] = float_of("WORK MARGIN(Z)", "0.0");
    if (!batch_request.control_point_given)
        read_point("CONTROL POINT", "(0.0,0.0,0.0)", d.control_point);
    // A missing key gives BOX-TOP (0), while an unknown word keeps the value already held. The
    // next key works the same way.
    d.new_control_point_d =
        word_of("NEW CONTROL POINTD", "BOX-TOP", CONTROL_POINT_CHOICES, d.new_control_point_d);
    d.new_control_point =
        word_of("NEW CONTROL POINT", "BOX-TOP", CONTROL_POINT_CHOICES, d.new_control_point);
    read_point("SPECIFIED POINTD", "(0.0,0.0,100.0)", d.specified_point_d);
    read_point("SPECIFIED POINT", "(0.0,0.0,100.0)", d.specified_point);
    static constexpr ValueWord BASE_POINTS[] = {{"BALL-CENTER", TOOL_BASE_BALL_CENTER},
                                                {"F-CENTER", TOOL_BASE_F_CENTER},
                                                {"R-HEIGHT", TOOL_BASE_R_HEIGHT},
                                                {"LENGTH-TOP", TOOL_BASE_LENGTH_TOP},
                                                {"ARBOR-TOP", TOOL_BASE_ARBOR_TOP}};
    // BOTTOM has no row; it is the result for every text outside the table, the default included.
    d.tool_base_point = word_of("TOOL BASE POINT", "BOTTOM", BASE_POINTS, TOOL_BASE_BOTTOM);
}

// The work pitch (mm) becomes the grid's pitch and the configured pitch.
void set_work_pitch(double pitch) {
    grid_config.work_pitch = pitch;
    grid_config.configured_pitch = pitch;
    height_grid.pitch = pitch;
}

// Tries the command line, then AUTO, then a plain number. Each path sets auto_pitch, so a flag
// left from an earlier read does not survive.
void read_work_pitch() {
    GridConfig& g = grid_config;
    if (batch_request.work_pitch > 0.0) {  // the command line's pitch wins
        g.auto_pitch = 0;
        set_work_pitch(batch_request.work_pitch);
        return;
    }
    const std::string value = text_of("PITCH(WORK)", "1.0");
    if (matches_word(value.c_str(), "AUTO")) {
        g.auto_pitch = 1;
        // With AUTO the pitch starts at 1.0, which gives the move pitch a positive value to
        // multiply when it is AUTO too. configured_pitch is not changed on this path.
        grid_config.work_pitch = 1.0;
        height_grid.pitch = 1.0;
        // The cell limit follows the four letters directly: "AUTO500000" gives 500000, while a
        // bare "AUTO" or a limit of 0 takes the default.
        const int limit = value.size() > 4 ? value_to_int(value.substr(4)) : 0;
        g.auto_cell_limit = limit > 0 ? limit : AUTO_PITCH_DEFAULT_CELLS;
        return;
    }
    g.auto_pitch = 0;
    const double pitch = value_to_double(value);
    set_work_pitch(pitch > 0.0 ? pitch : 1.0);  // no grid can be laid at a pitch <= 0
}

// Same three sources as the work pitch, but here AUTO means a multiple of the work pitch rather
// than a cell limit.
void read_move_pitch() {
    GridConfig& g = grid_config;
    if (batch_request.move_pitch > 0.0) {
        g.auto_move_pitch = 0;
        g.move_pitch = batch_request.move_pitch;
        return;
    }
    const std::string value = text_of("PITCH(MOVE)", "1.0");
    if (matches_word(value.c_str(), "AUTO")) {
        g.auto_move_pitch = 1;
        // "AUTO0.5" with a work pitch of 2.0 gives a move pitch of 1.0; without a positive factor
        // the move pitch equals the work pitch.
        const double factor = value.size() > 4 ? value_to_double(value.substr(4)) : 0.0;
        g.move_pitch_factor = factor > 0.0 ? factor : 1.0;
        g.move_pitch = g.move_pitch_factor * g.work_pitch;
        return;
    }
    g.auto_move_pitch = 0;
    const double pitch = value_to_double(value);
    g.move_pitch = pitch > 0.0 ? pitch : 1.0;  // a move cannot be stepped at a pitch <= 0
}

void read_pitch_keys() {
    grid_config.minimum_pitch = double_of("MINIMUM PITCH(WORK)", "0.001");
    // Must run before the move pitch, whose AUTO form multiplies the work_pitch set here.
    read_work_pitch();
    read_move_pitch();
}

// The numbers are stored as converted, without a range check at this point. Welding, grinder and
// paper each have a pen key with default 0; brush and hera have a width only.
void read_hand_tools() {
    DefineSettings& d = define_settings;
    d.welding_height = float_of("WELDING(HEIGHT)", "0.5");
    d.welding_width = float_of("WELDING(WIDTH)", "5.0");
    d.welding_pen = int_of("WELDING(PEN)", "0");
    d.grinder_depth = float_of("GRINDER(DEPTH)", "1.0");
    d.grinder_width = float_of("GRINDER(WIDTH)", "3.0");
    d.grinder_pen = int_of("GRINDER(PEN)", "0");
    d.paper_depth = float_of("PAPER(DEPTH)", "0.1");
    d.paper_width = float_of("PAPER(WIDTH)", "1.0");
    d.paper_pen = int_of("PAPER(PEN)", "0");
    d.brush_width = float_of("BRUSH(WIDTH)", "1.0");
    d.hera_width = float_of("HERA(WIDTH)", "1.0");
}

// SPINDLE CHECK limits: from the value's fourth character the first number is the lower
// limit and the number after the next "," the upper; both 0 unless both are found.
void read_spindle_limits(const std::string& value) {
    CheckModes& c = check_modes;
    c.spindle_min = c.spindle_max = 0.0;
    c.spindle_limits_given = 0;
    if (value.size() <= 3) return;
    const char* text = value.c_str();
    // The scan starts behind a three-letter word: in "YES(100,8000)" it passes the bracket and
    // stops at 100, and the comma search from there leads to 8000.
    std::size_t first = 3;
    while (text[first] && !is_number_start(text[first])) ++first;
    if (!text[first]) return;
    const std::size_t comma = value.find(',', first);
    // A single number, as in "YES(100)", is not taken as a lower limit: both limits stay 0 and
    // spindle_limits_given stays 0.
    if (comma == std::string::npos) return;
    std::size_t second = comma;
    while (text[second] && !is_number_start(text[second])) ++second;
    if (!text[second]) return;
    int pos = static_cast<int>(first);
    read_double_at(pos, text, c.spindle_min);
    read_next_double(pos, text, c.spindle_max);
    c.spindle_limits_given = 1;
}

// INTERFERENCE has to come before ARBOR CHECK, which may replace its arbor part, and the pause
// flag is worked out only when all five checks are known.
void read_check_keys() {
    CheckModes& c = check_modes;
    DefineSettings& d = define_settings;
    // INTERFERENCE sets the rapid check (tens) and the arbor check (units).
    static constexpr ValueWord INTERFERENCE[] = {
        {"NO", 1}, {"TOOL", 11}, {"ARBOR", 3}, {"STOP", 23}};
    // YES has no row and gives 13, so rapid check 1 and arbor check 3; STOP gives 23, so rapid
    // check 2 and arbor check 3.
    const int both = word_of("INTERFERENCE", "YES", INTERFERENCE, 13);
    c.rapid_check = both / 10;
    c.arbor_check = both % 10;
    static constexpr ValueWord LENGTH_TYPES[] = {{"TYPE2", 2}, {"TYPE3", 3}, {"TYPE4", 4}};
    d.length_type = word_of("LENGTH TYPE", "TYPE1", LENGTH_TYPES, 1);
    static constexpr ValueWord ARBOR_CHECK[] = {
        {"NO", 0}, {"OUTPUT", 1}, {"CUT", 2}, {"YES", 3}, {"STOP", 4}};
    // The default "NG" matches no row, so without this key the arbor check stays as INTERFERENCE
    // left it. Code 4 (STOP) can come only from here.
    c.arbor_check = word_of("ARBOR CHECK", "NG", ARBOR_CHECK, c.arbor_check);
    // YES, like any other word outside the table, gives 2, between OUTPUT (1) and STOP (3).
    c.length_check = word_of("HEIGHT CHECK", "NO", CHECK_WORDS, 2);
    c.tip_check = word_of("CHIP-W CHECK", "NO", CHECK_WORDS, 2);
    static constexpr ValueWord SPINDLE[] = {{"NO", 0}, {"STOP", 2}};
    const std::string spindle = text_of("SPINDLE CHECK", "NO");
    c.spindle_check = match_value_word(spindle, SPINDLE, 1);
    if (c.spindle_check != 0) read_spindle_limits(spindle);
    // The stopping code differs from check to check: 2 for rapid and spindle, 3 for length and
    // tip, 4 for arbor. A code changed in one of the tables above has to be changed here too.
    c.any_check_pauses = (c.rapid_check == 2 || c.arbor_check == 4 || c.length_check == 3 ||
                          c.tip_check == 3 || c.spindle_check == 2)
                             ? 1
                             : 0;

    static constexpr ValueWord NO_0[] = {{"NO", 0}};
    const std::string rapid = text_of("RAPID FEEDRATE", "999999999.0");
    // The match serves as a yes/no test: NO gives 0 and selects the same rate as the default text,
    // while "5000" matches no row, gives 1 and is converted.
    d.rapid_feedrate = match_value_word(rapid, NO_0, 1) ? value_to_double(rapid) : 999999999.0;
    static constexpr ValueWord CLEARANCE[] = {{"NO", CLEARANCE_NO}, {"YES", CLEARANCE_YES}};
    const std::string tool = text_of("TOOL CLEARANCE", "NO");
    d.tool_clearance_mode = match_value_word(tool, CLEARANCE, CLEARANCE_VALUE);
    // A text that is neither NO nor YES is itself the distance. With NO or YES the stored distance
    // is left as it was and only the mode changes.
    if (d.tool_clearance_mode == CLEARANCE_VALUE) list_of(tool, &d.tool_clearance, 1);
    const std::string arbor = text_of("ARBOR CLEARANCE", "NO");
    d.arbor_clearance_mode = match_value_word(arbor, CLEARANCE, CLEARANCE_VALUE);
    if (d.arbor_clearance_mode == CLEARANCE_VALUE) list_of(arbor, &d.arbor_clearance, 1);
}

void read_run_keys() {
    DefineSettings& d = define_settings;
    // Only YES changes this flag; any other word, the default NO included, keeps the value already
    // held. CONSTRUCTION POINT with ON and IGNORE G00 with YES follow the same pattern.
    d.path_start = word_of("PATH(START)", "NO", YES_1, d.path_start);
    d.path_result = word_of("PATH(RESULT)", "YES", YES_1, 0);
    d.tool_display = word_of("TOOL DISPLAY", "ON", OFF_0, 1);
    d.construction_point = word_of("CONSTRUCTION POINT", "OFF", ON_1, d.construction_point);
    d.boundary_box = word_of("BOUNDARY BOX", "ON", OFF_0, 1);
    // YES reaches 1 through the last argument, so only a word starting with NO or OFF switches the
    // axis off; the progress bar follows the same rule.
    d.basic_axis = word_of("BASIC AXIS", "YES", NO_OFF_0_ON_1, 1);
    d.progress_bar = word_of("PROGRESS BAR", "YES", NO_OFF_0_ON_1, 1);
    d.progress_name = settings_limited_text(DEFINE, "PROGRESS NAME", "", PROGRESS_NAME_MAX_CHARS,
                                            d.progress_name);
    static constexpr ValueWord UPDATE[] = {{"YES", 1}, {"FULL", 1}};
    d.update = word_of("UPDATE", "NO", UPDATE, 0);
    d.sound = word_of("SOUND", "OFF", OFF_0, 1);
    d.ignore_g00 = word_of("IGNORE G00", "NO", YES_1, d.ignore_g00);
    static constexpr ValueWord DIFFERENCE_MODES[] = {{"ALWAYS", 1}, {"TMP", 0}};
    d.difference_mode = word_of("DIFFERENCE MODE", "TMP", DIFFERENCE_MODES, d.difference_mode);
    // Asked once and used for both keys: threadnc sets the cutting threads, threadno the offset
    // threads.
    const int processors = platform::processor_count();
    parse_thread_count(text_of("threadnc", "NO").c_str(), processors, d.cut_thread_count,
                       d.cut_extra_threads);
    parse_thread_count(text_of("threadno", "NO").c_str(), processors, d.offset_thread_count,
                       d.offset_extra_threads);
}

void read_unit_and_key_keys() {
    DefineSettings& d = define_settings;
    static constexpr ValueWord M3[] = {{"m3", 1}};
    d.volume_unit = word_of("VOLUME UNIT", "mm3", M3, 0);
    // A nonzero offset code means that the command line asked for an offset, and then the file's
    // OFFSET VALUE is not read at all.
    if (batch_request.offset_code != 0)
        d.offset_value = batch_request.offset_value;  // the command line's offset distance
    else
        d.offset_value = float_of("OFFSET VALUE", "5.0");
    static constexpr ValueWord HOLD_KEYS[] = {{"SPACE", 32}, {"PAUSE", 19}};
    // The key names and fields cross over: STOP KEY sets hold_key, and ESCAPE KEY sets stop_key.
    // The defaults CTRL and ESC have no rows and come out as 17 and 27.
    d.hold_key = word_of("STOP KEY", "CTRL", HOLD_KEYS, 17);
    static constexpr ValueWord STOP_KEYS[] = {{"BREAK", 3}, {"PAUSE", 19}};
    d.stop_key = word_of("ESCAPE KEY", "ESC", STOP_KEYS, 27);
    d.perspective = word_of("PERSPECTIVE", "ON", OFF_0, 1);
    discolour_levels.mode = word_of("DISCOLORATION MODE", "OFF", ON_1, discolour_levels.mode);
    discolour_levels.upper_level = float_of("DISCOLORATION UPPER LEVEL", "0.0");
    discolour_levels.lower_level = float_of("DISCOLORATION LOWER LEVEL", "0.0");
}

void read_difference_keys() {
    // Leaves before the first key is read, so none of the difference settings, colour and offset
    // included, is overwritten by the file.
    if (batch_request.difference_pending) return;  // the command line gave them
    DefineSettings& d = define_settings;
    static constexpr ValueWord MINUS[] = {{"MINUS", -1}};
    d.difference_area = word_of("DIFFERENCE AREA", "PLUS", MINUS, 1);
    d.difference_margin = double_of("DIFFERENCE MARGIN", "0.01");
    static constexpr ValueWord NORMAL[] = {{"NORMAL", 1}};
    d.difference_direction = word_of("DIFFERENCE DIRECTION", "HEIGHT", NORMAL, 0);
    const std::string colour = text_of("DIFFERENCE COLOR", "PENKI");
    // PENKI must be tested before PEN, because PEN is a prefix of it and would otherwise catch it.
    // A text matching neither leaves the flag and the pen unchanged.
    if (matches_word(colour.c_str(), "PENKI")) {
        d.difference_pen_flag = 0;
    } else if (matches_word(colour.c_str(), "PEN")) {
        const int pen = value_to_int(colour.substr(3));
        d.difference_pen_flag = 1;
        // "PEN3" selects pen 3; a number outside 1 to 7, as in "PEN9", selects pen 1.
        d.difference_pen = pen >= 1 && pen <= 7 ? pen : 1;
    }
    static constexpr ValueWord YES_0[] = {{"YES", 0}};
    // The sense is reversed between key and field: YES (keep the colour) gives 0, any other word
    // gives 1.
    d.difference_recolour = word_of("DIFFERENCE KEEP SAME COLOR", "NO", YES_0, 1);
    d.difference_offset = double_of("DIFFERENCE OFFSET", "0.0");
}

// Makes the tool tables for max_magazine tools and, when that fails, tells the user and tries
// again with the default size.
void allocate_magazine() {
    if (alloc_tool_tables()) return;
    show_definition_message("Not enough memory for " +
                                std::to_string(define_settings.max_magazine) +
                                " tools (MAX MAGAZINE); the table is made for " +
                                std::to_string(DEFAULT_MAX_MAGAZINE) + ".",
                            "工具" + std::to_string(define_settings.max_magazine) +
                                "本分のメモリがありません (MAX MAGAZINE)。" +
                                std::to_string(DEFAULT_MAX_MAGAZINE) + "本で確保します。");
    // Changed only after the message is built, so the text still names the number of tools that
    // was asked for.
    define_settings.max_magazine = DEFAULT_MAX_MAGAZINE;
    alloc_tool_tables();
}

}  // namespace

// With 8 processors "ON" gives count 8 and extra 7, "3" gives 3 and 2, and "NO" gives 0 and 0, as
// far as MAX_WORKER_THREADS allows. For ON, a processor count below 1 is taken as 1.
void parse_thread_count(const char* value, int processors, int& count, int& extra) {
    static constexpr ValueWord THREAD_WORDS[] = {{"NO", 0}, {"OFF", 0}, {"ON", 1}, {"YES", 1}};
    // No row has the code -1, so it marks a text to be read as a number.
    const int word = match_value_word(value, THREAD_WORDS, -1);
    if (word == 0)
        count = 0;
    else if (word == 1)
        count = std::max(1, processors);
    else
        count = value_to_int(value);
    // Applies to the ON case as well as to written numbers, and must come before extra is derived
    // from the count.
    count = std::clamp(count, 0, MAX_WORKER_THREADS);
    extra = count > 0 ? count - 1 : 0;
}

// batch_request has to be filled before this call, since several of the readers check it to decide
// whether the file's value counts.
void read_define_first_pass() {
    read_display_keys();
    read_colours();
    read_control_point_keys();
    read_pitch_keys();
    read_hand_tools();
    read_check_keys();
    read_run_keys();
    read_unit_and_key_keys();
    read_difference_keys();
    static constexpr ValueWord OLD_0[] = {{"OLD", 0}};
    define_settings.ime_version = word_of("IME VERSION", "NEW", OLD_0, 1);
}

// Besides storing values, this pass allocates the tool tables and may show a message, for an
// unusable zoom ratio or a magazine too large for memory.
void read_define_second_pass() {
    DefineSettings& d = define_settings;
    d.angle_a = float_of("ANGLE-A", "315.0");
    d.angle_b = float_of("ANGLE-B", "45.0");
    d.expand_rate = zoom_ratio_of("EXPAND RATE");
    const int magazine = int_of("MAX MAGAZINE", "200");
    d.max_magazine = magazine >= 1 ? magazine : DEFAULT_MAX_MAGAZINE;
    // The allocation is given no size, so max_magazine must already hold its checked value of at
    // least 1.
    allocate_magazine();
    d.thin_count = int_of("THIN COUNT", "5");
    static constexpr ValueWord ADD_1[] = {{"ADD", 1}};
    // ADD is the default and the only word that gives 1; any other text gives 0.
    d.thin_x_edge = word_of("THIN X-EDGE", "ADD", ADD_1, 0);
    d.thin_y_edge = word_of("THIN Y-EDGE", "ADD", ADD_1, 0);
}
