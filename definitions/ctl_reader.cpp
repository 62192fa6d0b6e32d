// Controller definition reader: the reading frame, the keyword table and the handlers of
// the single-value keywords. Keywords are matched at the start of a line in table order
// (the first match wins; a longer keyword comes before a keyword that is its prefix);
// value words follow the same prefix rule. A malformed value leaves its field unchanged.
#include "definitions/ctl_reader.h"

#include <cstring>

#include "definitions/controller_definition.h"
#include "definitions/ctl_line_handlers.h"
#include "definitions/definition_files.h"
#include "definitions/offset_memory.h"
#include "definitions/subprogram_index.h"
#include "definitions/text_syntax.h"
#include "platform/text_file.h"

namespace {

ControllerDefinition& ctl() {
    return controller_definition;
}

// Returns NUL outside the line, so handlers can look one or two characters ahead without testing
// the length first.
char char_at(const std::string& line, int pos) {
    return (pos >= 0 && static_cast<std::size_t>(pos) < line.size()) ? line[pos] : '\0';
}

// Rows are tried in order and compared as prefixes, so a word must stand before any shorter word
// it begins with.
struct ValueWord {
    const char* word;
    int value;
};

// Skips blanks and "=" from pos and sets `field` from the first matching value word.
template <std::size_t N>
bool read_value_word(const std::string& line, int pos, const ValueWord (&words)[N], int& field) {
    skip_blanks_equals(pos, line.c_str());
    for (const ValueWord& w : words) {
        if (matches_word(line.c_str() + pos, w.word)) {
            field = w.value;
            return true;
        }
    }
    // No word matched and `field` is untouched; the result lets a caller such as
    // read_decimal_point choose a fallback.
    return false;
}

// Sets `flag` to 1 when the value word is YES (or `word`).
void read_yes_flag(const std::string& line, int pos, int& flag, const char* word = "YES") {
    skip_blanks_equals(pos, line.c_str());
    // The flag is only ever set here. Any other word leaves it as it is, so the 0 comes from
    // reset_for_reading.
    if (matches_word(line.c_str() + pos, word)) flag = 1;
}

void read_controller_name(const std::string& line, int pos, int) {
    skip_blanks_equals(pos, line.c_str());
    std::size_t end = line.find_first_of("\r\n", pos);
    // Without a line end the count is npos, which takes the rest of the line. Trailing blanks stay
    // part of the name.
    std::string name = line.substr(pos, end == std::string::npos ? end : end - pos);
    if (name.size() > CONTROLLER_NAME_MAX) {
        // name[cut] is the first byte to be dropped. While it is a UTF-8 continuation byte the cut
        // moves back: for a three-byte character in bytes 510 to 512 it goes from 511 to 510, and
        // the whole character is left out.
        std::size_t cut = CONTROLLER_NAME_MAX;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
        name.resize(cut);  // a display text: cut at a character boundary
    }
    ctl().controller_name = name;
}

// `pos` moves on with the numbers read, so the six values are taken in the order text red, green,
// blue, then background red, green, blue.
void read_name_colours(const std::string& line, int pos, int) {
    float value = 0.0f;
    read_float_at(pos, line.c_str(), value);
    ctl().name_colours[0] = truncate_to_int(value);
    for (int i = 1; i < 6; ++i) {
        read_next_float(pos, line.c_str(), value);
        ctl().name_colours[i] = truncate_to_int(value);
    }
}

// The slash belongs to the set so that a fraction such as "1/1000" stays one token.
bool is_increment_char(char c) {
    return (c >= '0' && c <= '9') || c == '.' || c == '/';
}

// The increment text at the first number start after pos ("1/10000", ".001" ...).
std::string increment_token(const std::string& line, int pos) {
    while (char_at(line, pos) != '\0' && !is_number_start(line[pos])) ++pos;
    // If no increment character stands here, `end` equals `pos` and the token is empty. It then
    // equals none of the accepted spellings, and the unit stays unchanged.
    int end = pos;
    while (is_increment_char(char_at(line, end))) ++end;
    return line.substr(pos, end - pos);
}

// The comparison is exact, not by prefix, because "1/1000" is the beginning of "1/10000".
bool token_is(const std::string& token, const char* a, const char* b, const char* c) {
    return token == a || token == b || token == c;
}

// UNIT(SCALE) (arg 0) and UNIT(DEG) (arg 1).
void read_fine_unit(const std::string& line, int pos, int arg) {
    // Only these two increments are known for scale and angle. Another one, for example 1/10000,
    // matches neither test and leaves the field as it was.
    int& field = arg == 0 ? ctl().scale_unit : ctl().angle_unit;
    std::string token = increment_token(line, pos);
    if (token_is(token, "1/100000", "0.00001", ".00001")) field = 100000;
    if (token_is(token, "1/1000", "0.001", ".001")) field = 1000;
}

void read_length_unit(const std::string& line, int pos, int) {
    // The keyword "UNIT" also matches a line such as "UNIT(" followed by something other than
    // SCALE) or DEG). The bracket, directly or after one character, shows that the line is not
    // about the length unit, so it is ignored.
    if (char_at(line, pos) == '(' || char_at(line, pos + 1) == '(') return;
    std::string token = increment_token(line, pos);
    if (token_is(token, "1/10000", "0.0001", ".0001")) {
        ctl().length_unit = 10000;
        // Half of one least increment: 1/10000 mm divided by 2 is 0.00005 mm.
        ctl().rounding_tolerance = 0.00005;
    } else if (token_is(token, "1/1000", "0.001", ".001")) {
        ctl().length_unit = 1000;
        ctl().rounding_tolerance = 0.0005;
    } else if (token_is(token, "1/100", "0.01", ".01")) {
        ctl().length_unit = 100;
        ctl().rounding_tolerance = 0.0005;
    }
}

void read_decimal_point(const std::string& line, int pos, int) {
    // NORMAL has to come before NO: it begins with the same two letters and would otherwise be
    // read as 0.
    static const ValueWord words[] = {{"NORMAL", 3}, {"NO", 0}, {"YES", 1}};
    if (!read_value_word(line, pos, words, ctl().decimal_point_mode)) {
        // Unlike the other word lists, this one has a value for an unknown word. A missing word
        // also ends here and gives 2.
        ctl().decimal_point_mode = 2;
    }
}

// The dialect_ flags add up when several PRODUCT lines are given, while `dialect` holds the last
// OSP or HEIDENHAIN. MAZAK and SIEMENS leave `dialect` alone, so on their own they keep the
// default rule for the start work offset in finish_reading.
void read_product(const std::string& line, int pos, int) {
    skip_blanks_equals(pos, line.c_str());
    const char* text = line.c_str() + pos;
    if (matches_word(text, "OSP")) {
        ctl().dialect = DIALECT_OSP;
        ctl().dialect_osp = 1;
        // Index 0 selects the EXOFS entry as the start offset; finish_reading turns the index into
        // coordinates once the MEMORY lines are known.
        start_work_offset.work_index = 0;
    } else if (matches_word(text, "MAZAK")) {
        ctl().dialect_mazak = 1;
    } else if (matches_word(text, "SIEMENS")) {
        ctl().dialect_siemens = 1;
    } else if (matches_word(text, "HEIDENHAIN")) {
        ctl().dialect = DIALECT_HEIDENHAIN;
        ctl().dialect_heidenhain = 1;
    }
}

// A digit anywhere in the rest of the line wins over the word, so "NEW 3" gives 3 blocks; NEW
// counts as 10 only when the line holds no digit.
void read_pre_read(const std::string& line, int pos, int) {
    std::size_t digit = line.find_first_of("0123456789", pos);
    if (digit != std::string::npos) {
        int at = static_cast<int>(digit);
        ctl().pre_read = read_digit_run(at, line.c_str());
        return;
    }
    skip_blanks_equals(pos, line.c_str());
    if (matches_word(line.c_str() + pos, "NEW")) ctl().pre_read = 10;
}

void read_only_g40(const std::string& line, int pos, int) {
    static const ValueWord words[] = {{"OFFSET", 1}, {"RESET", 2}};
    read_value_word(line, pos, words, ctl().only_g40_mode);
}

void read_initial_plane(const std::string& line, int pos, int) {
    static const ValueWord words[] = {{"XY", 17},  {"G17", 17}, {"ZX", 18},
                                      {"G18", 18}, {"YZ", 19},  {"G19", 19}};
    read_value_word(line, pos, words, ctl().initial_plane);
}

// The prefix rule makes any word beginning with a capital R select the R level.
void read_return_level(const std::string& line, int pos, int) {
    static const ValueWord words[] = {{"R", 0}, {"G99", 0}, {"INITIAL", 1}, {"G98", 1}};
    read_value_word(line, pos, words, ctl().return_level);
}

// CHECK F0 (0), CODE CHECK (1), CHECK REVERSE ARC (2), CHECK OVER OFFSET (3).
void read_check_flag(const std::string& line, int pos, int arg) {
    // The order of this array must agree with the argument column of CTL_KEYWORDS; an argument
    // outside 0..3 would index past its end.
    int* flags[] = {&ctl().check_f0, &ctl().code_check, &ctl().check_reverse_arc,
                    &ctl().check_over_offset};
    read_yes_flag(line, pos, *flags[arg]);
}

// R-TOLERANCE (0), SMOOTH ANGLE (1), CYCLE(D) (2), G73_D (3), G83_D (4).
void read_float_value(const std::string& line, int pos, int arg) {
    // The fields set here are the ones reset_for_reading carries over, so a value stays in force
    // in later readings until a file gives a new one.
    float value = 0.0f;
    read_float_at(pos, line.c_str(), value);
    switch (arg) {
        case 0:
            ctl().r_tolerance = value;
            break;
        case 1:
            ctl().smooth_angle = value;
            break;
        case 2:
            // CYCLE(D) sets both depths, so line order matters. With 2 here and a later G83_D of 5
            // the depths are 2 and 5; in the reverse order both are 2.
            ctl().g73_peck_depth = ctl().g83_peck_depth = value;
            break;
        case 3:
            ctl().g73_peck_depth = value;
            break;
        default:
            ctl().g83_peck_depth = value;
            break;
    }
}

// SCALE(X), SCALE(Y), SCALE(Z) (arg 0..2), ROTATION ANGLE (3).
void read_double_value(const std::string& line, int pos, int arg) {
    double value = 0.0;
    read_double_at(pos, line.c_str(), value);
    if (arg < 3) {
        ctl().scale_factors[arg] = value;
    } else {
        ctl().rotation_angle = value;
    }
}

// Takes the text between the first two double quotes. Without a closing quote the earlier set
// stays; an empty pair stores an empty set, which turns the restriction off.
void read_check_characters(const std::string& line, int pos, int) {
    std::size_t open = line.find('"', pos);
    if (open == std::string::npos) return;
    std::size_t close = line.find('"', open + 1);
    if (close == std::string::npos) return;
    ctl().check_characters = line.substr(open + 1, close - open - 1);
}

void read_radius_offset_checks(const std::string& line, int pos, int) {
    ControllerDefinition& c = ctl();
    struct CheckWord {
        const char* word;
        int* field;
        int value;
    };
    // LIST and OPEN share one field, so the later one on the line wins. The words are looked for
    // at each position reached by the scan, not only at its start.
    const CheckWord words[] = {{"STOP", &c.radius_offset_stop, 1},
                               {"LIST", &c.radius_offset_list, 1},
                               {"OPEN", &c.radius_offset_list, 2},
                               {"PENKI", &c.radius_offset_paint, 1}};
    skip_blanks_equals(pos, line.c_str());
    while (char_at(line, pos) != '\0' && char_at(line, pos) != '\n') {
        int step = 1;  // "+" and any other character are passed over
        for (const CheckWord& w : words) {
            if (matches_word(line.c_str() + pos, w.word)) {
                *w.field = w.value;
                // Stepping over the whole word resumes the scan behind it: "STOP+LIST" moves by 4,
                // 1 and 4 characters and sets both fields.
                step = static_cast<int>(std::strlen(w.word));
                break;
            }
        }
        pos += step;
    }
    // The summary flag is derived after the scan and is not cleared here, so it also covers words
    // from an earlier line.
    if (c.radius_offset_stop || c.radius_offset_list || c.radius_offset_paint) {
        c.radius_offset_check = 1;
    }
}

void read_feed_mode(const std::string& line, int pos, int) {
    // INDIRECT cannot be taken for DIRECT, because a word is compared only at the start of the
    // value.
    static const ValueWord words[] = {{"DIRECT", 0}, {"INDIRECT", 1}, {"AUTO1", 2}, {"AUTO2", 3}};
    read_value_word(line, pos, words, ctl().feed_mode);
}

void read_offset_memory_type(const std::string& line, int pos, int) {
    skip_blanks_equals(pos, line.c_str());
    char c = char_at(line, pos);
    // Only capital A, B and C are accepted; B gives 'B' - 'A' + 1 = 2.
    if (c >= 'A' && c <= 'C') ctl().offset_memory_type = c - 'A' + 1;
}

// Writes the same field as TOOL OFFSET MEMORY, so whichever line comes later in the file decides.
void read_g10_mode(const std::string& line, int pos, int) {
    static const ValueWord words[] = {{"FANUC-A", 1}, {"FANUC-B", 2}, {"FANUC-C", 3}};
    read_value_word(line, pos, words, ctl().offset_memory_type);
}

// G92MODE (arg 0: MOVE), G49MODE (arg 1: KEEP); NORMAL gives 0 for both.
void read_normal_or_word(const std::string& line, int pos, int arg) {
    static const ValueWord g92[] = {{"NORMAL", 0}, {"MOVE", 1}};
    static const ValueWord g49[] = {{"NORMAL", 0}, {"KEEP", 1}};
    if (arg == 0) {
        read_value_word(line, pos, g92, ctl().g92_mode);
    } else {
        read_value_word(line, pos, g49, ctl().g49_mode);
    }
}

void read_rapid_mode(const std::string& line, int pos, int) {
    // ASYNC stands after ASYNC1 and ASYNC2; placed earlier it would match "ASYNC2" and give 1
    // instead of 2.
    static const ValueWord words[] = {
        {"LINE", 0}, {"ASYNC1", 1}, {"ASYNC2", 2}, {"ASYNC", 1}, {"UNKNOWN", 9}};
    read_value_word(line, pos, words, ctl().rapid_path_type);
}

void read_rapid_path(const std::string& line, int pos, int) {
    read_yes_flag(line, pos, ctl().rapid_straight_line, "LINE");
}

void read_concave_arc_feed(const std::string& line, int pos, int) {
    // KEEP is the only word known; adjusting, value 1, is what the reset leaves.
    static const ValueWord words[] = {{"KEEP", 0}};
    read_value_word(line, pos, words, ctl().concave_arc_feed);
}

// Giving STOP CHARACTER strings does not select the mode that uses them; that takes DEFINE on this
// line.
void read_stop_option(const std::string& line, int pos, int) {
    static const ValueWord words[] = {{"NONE", STOP_MODE_NONE},
                                      {"NORMAL", STOP_MODE_NORMAL},
                                      {"M01", STOP_MODE_M01},
                                      {"SINGLE", STOP_MODE_SINGLE},
                                      {"DEFINE", STOP_MODE_DEFINE}};
    read_value_word(line, pos, words, run_stop_options.stop_mode);
}

// "G7n CLEARANCE" (arg 0) and "G8n CLEARANCE" (arg 1): one digit, a blank, CLEARANCE.
void read_cycle_clearance(const std::string& line, int pos, int arg) {
    // The keyword has taken "G7" or "G8", so the next character is the second digit of the cycle
    // number.
    char digit = char_at(line, pos);
    if (digit < '0' || digit > '9' || char_at(line, pos + 1) != ' ') return;
    if (!matches_word(line.c_str() + pos + 2, "CLEARANCE")) return;
    // Skips the digit and the blank (2) and the letters of CLEARANCE (9) to reach the value.
    int at = pos + 2 + 9;
    double value = 0.0;
    read_double_at(at, line.c_str(), value);
    // "G83 CLEARANCE 2.5" has argument 1 and digit 3, so index 13 receives 2.5. The digit test
    // above and arguments 0 and 1 keep the index within 0..19.
    ctl().cycle_clearances[arg * 10 + (digit - '0')] = value;
}

// CYCLE(L0) (arg 0), CYCLE(K0) (arg 1).
void read_cycle_ignore(const std::string& line, int pos, int arg) {
    read_yes_flag(line, pos, arg == 0 ? ctl().cycle_l0_ignore : ctl().cycle_k0_ignore, "IGNORE");
}

void read_scale_effect(const std::string& line, int pos, int) {
    const char* axes = "XYZ";
    char letter = char_at(line, pos);
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    // strchr also finds the terminating NUL, so an empty rest of the line would give index 3, past
    // the array; the test on `letter` prevents that.
    const char* hit = letter ? std::strchr(axes, letter) : nullptr;
    if (!hit) return;
    int at = pos + 1;
    // The closing bracket is optional, and only the word OFF has an effect; the value 1 comes from
    // the reset.
    if (char_at(line, at) == ')') ++at;
    skip_blanks_equals(at, line.c_str());
    if (matches_word(line.c_str() + at, "OFF")) ctl().scale_effect[hit - axes] = 0;
}

// Takes a single character, the first one after "=" that is not a blank or tab. If the line ends
// before one is found, the old start code stays.
void read_start_code(const std::string& line, int pos, int) {
    std::size_t equals = line.find('=', pos);
    if (equals == std::string::npos) return;
    std::size_t code = line.find_first_not_of(" \t", equals + 1);
    if (code == std::string::npos || line[code] == '\n' || line[code] == '\r') return;
    ctl().start_code = line[code];
}

// D-CODE VALUE (arg 0), H-CODE VALUE (arg 1).
void read_code_value(const std::string& line, int pos, int arg) {
    read_yes_flag(line, pos, arg == 0 ? ctl().d_auto : ctl().h_auto, "AUTO");
}

void read_run_type(const std::string& line, int pos, int) {
    skip_blanks_equals(pos, line.c_str());
    if (!matches_word(line.c_str() + pos, "MEMORY")) return;
    ctl().memory_run = 1;
    // The index is allocated once even if the line is repeated. free_ctl_buffers releases it at
    // the start of the next reading.
    if (!subprogram_index_allocated(subprogram_index)) allocate_subprogram_index();
}

// Holds the limit for REPLACE: with 30 rules stored, further lines are dropped before they are
// parsed.
void read_replace_if_room(const std::string& line, int pos, int arg) {
    if (ctl().replace_rules.size() < MAX_REPLACE_RULES) read_replace_rule(line, pos, arg);
}

// One handler can serve several keywords; `arg` tells it which field or axis is meant.
struct CtlKeyword {
    const char* keyword;
    void (*handler)(const std::string& line, int pos, int arg);
    int arg;
};

// Order is part of the meaning. UNIT(SCALE) and UNIT(DEG) must precede UNIT, and G73_D and G83_D
// must precede G7 and G8, or the shorter keyword would take their lines. A new row has to respect
// this, and its argument must be one its handler knows.
const CtlKeyword CTL_KEYWORDS[] = {
    {"NAME(MAX20)", read_controller_name, 0},
    {"REPLACE", read_replace_if_room, 0},
    {"NAME COLOR", read_name_colours, 0},
    {"UNIT(SCALE)", read_fine_unit, 0},
    {"UNIT(DEG)", read_fine_unit, 1},
    {"UNIT", read_length_unit, 0},
    {"DECIMAL POINT", read_decimal_point, 0},
    {"PRODUCT", read_product, 0},
    {"PRE READ", read_pre_read, 0},
    {"ONLY G40", read_only_g40, 0},
    {"INITIAL PLANE", read_initial_plane, 0},
    {"RETURN LEVEL", read_return_level, 0},
    {"CHECK F0", read_check_flag, 0},
    {"R-TOLERANCE", read_float_value, 0},
    {"CODE CHECK", read_check_flag, 1},
    {"CHECK CHAR", read_check_characters, 0},
    {"CHECK RADIUS OFFSET", read_radius_offset_checks, 0},
    {"CHECK REVERSE ARC", read_check_flag, 2},
    {"CHECK OVER OFFSET", read_check_flag, 3},
    {"SMOOTH ANGLE", read_float_value, 1},
    {"FEEDRATE", read_feed_mode, 0},
    {"TOOL OFFSET MEMORY", read_offset_memory_type, 0},
    {"G10MODE", read_g10_mode, 0},
    {"G92MODE", read_normal_or_word, 0},
    {"G49MODE", read_normal_or_word, 1},
    {"G00MODE", read_rapid_mode, 0},
    {"G00PATH", read_rapid_path, 0},
    {"OPTIONAL BLOCK SKIP", read_block_skip_list, 0},
    {"STOP CHARACTER", read_stop_strings, 0},
    {"CONCAVE-ARC FEED", read_concave_arc_feed, 0},
    {"STOP OPTION", read_stop_option, 0},
    {"WAIT M-CODE", read_wait_list, 0},
    {"CYCLE(D)", read_float_value, 2},
    {"G73_D", read_float_value, 3},
    {"G83_D", read_float_value, 4},
    {"G7", read_cycle_clearance, 0},
    {"G8", read_cycle_clearance, 1},
    {"CYCLE(L0)", read_cycle_ignore, 0},
    {"CYCLE(K0)", read_cycle_ignore, 1},
    {"SCALE EFFECT(", read_scale_effect, 0},
    {"SCALE(X)", read_double_value, 0},
    {"SCALE(Y)", read_double_value, 1},
    {"SCALE(Z)", read_double_value, 2},
    {"ROTATION ANGLE", read_double_value, 3},
    {"CHAR(X)", read_char_letter, 0},
    {"CHAR(Y)", read_char_letter, 1},
    {"CHAR(Z)", read_char_letter, 2},
    {"X-CODE", read_axis_code, 0},
    {"Y-CODE", read_axis_code, 1},
    {"Z-CODE", read_axis_code, 2},
    {"MEMORY", read_memory_line, 0},
    {"EOR", read_start_code, 0},
    {"D-CODE VALUE", read_code_value, 0},
    {"H-CODE VALUE", read_code_value, 1},
    {"RUN TYPE", read_run_type, 0},
};

// Step 1 of a reading: every field to its reset value, the kept ones excepted.
void reset_for_reading() {
    // A new field in the record is reset automatically through its default initialiser; to make it
    // a kept field, copy it here before the assignment below.
    ControllerDefinition fresh;
    fresh.controller_name = std::move(ctl().controller_name);
    fresh.r_tolerance = ctl().r_tolerance;
    fresh.smooth_angle = ctl().smooth_angle;
    fresh.g73_peck_depth = ctl().g73_peck_depth;
    fresh.g83_peck_depth = ctl().g83_peck_depth;
    ctl() = std::move(fresh);
    free_ctl_tables();
    // Frees the subprogram index as well, so it exists after the reading only if a RUN TYPE MEMORY
    // line asks for it again.
    free_ctl_buffers();
    run_stop_options = RunStopOptions{};
    start_work_offset = StartWorkOffset{};

    OffsetMemory& m = offset_memory;
    // Offsets from the previous file must not survive into this reading. The F values are not
    // touched by this function.
    for (int n = 0; n < OFFSET_NUMBERS; ++n) {
        m.d_offsets[n] = m.d_offsets_2[n] = m.h_offsets[n] = m.h_offsets_2[n] = 0.0f;
    }
    for (int e = 0; e < WORK_OFFSET_ENTRIES; ++e) {
        for (int k = 0; k < 3; ++k) m.work_offsets[e][k] = m.work_offsets_2[e][k] = 0.0;
    }
    // Only the defined flags are cleared; the coordinates keep their old numbers until a REF-PT
    // line writes them and sets the flag again.
    for (int& defined : m.ref_point_defined) defined = 0;
}

// Step 4 of a reading: the derived values and the start work offset.
void finish_reading() {
    // Runs after the last line because CHAR, the axis codes, PRODUCT and MEMORY may come in any
    // order, and the values below combine them.
    ControllerDefinition& c = ctl();
    for (int i = 0; i < 3; ++i) c.axis_label_strings[i] = std::string("\t") + c.char_letters[i];
    // Needs the final char_letters and axis_letters, since it finds the arrangement by comparing
    // the two.
    set_axis_permutation();
    int index = start_work_offset.work_index;
    // With EXOFS X 10 and WK1 X 100, the default dialect starts at 100 + 10 = 110. HEIDENHAIN
    // starts at 100, and OSP, with index 0, at 10.
    bool add_exofs = c.dialect == DIALECT_DEFAULT;
    for (int k = 0; k < 3; ++k) {
        start_work_offset.work_offset[k] = offset_memory.work_offsets[index][k] +
                                           (add_exofs ? offset_memory.work_offsets[0][k] : 0.0);
    }
}

}  // namespace

void free_ctl_tables() {
    controller_definition.replace_rules.clear();
    // clear() alone keeps the capacity; this asks the vector to give the memory back too.
    controller_definition.replace_rules.shrink_to_fit();
}

void free_ctl_buffers() {
    free_subprogram_index();
}

// The handler receives the position just behind the keyword. Lines that match no keyword are tried
// as short offset entries, so "D-CODE VALUE" is never mistaken for a D offset. The result is
// dropped: a line that is neither has no effect.
void read_ctl_line(const std::string& line) {
    int row = match_keyword(line.c_str(), 0, CTL_KEYWORDS);
    if (row >= 0) {
        const CtlKeyword& k = CTL_KEYWORDS[row];
        k.handler(line, static_cast<int>(std::strlen(k.keyword)), k.arg);
        return;
    }
    read_short_offset_line(line, 0);
}

// Resets first, then applies the lines in file order, then derives the dependent values. Since the
// reset comes before the open, a file that cannot be read leaves default values, not those of the
// previous file.
void read_ctl_file() {
    reset_for_reading();
    DefinitionFileEntry& entry = definition_files.controller;
    // The time is taken before the file is opened, so a change saved during the reading leaves the
    // recorded time older than the file's.
    read_file_write_time(entry.name, entry.time);
    platform::TextReader reader;
    if (entry.name.empty() || !platform::text_open(reader, entry.name)) {
        entry.watch_state = WATCH_NOT_FOUND;
        // Needed without a file too: the axis map, plane codes, labels and start offset must agree
        // with the values just reset. There are no wait files to delete here, since the reset
        // emptied that list.
        finish_reading();
        return;
    }
    entry.watch_state = WATCH_READ;
    std::string line;
    while (platform::text_read_line(reader, line, 1023)) read_ctl_line(line);
    platform::text_close(reader);
    // Has to wait until the lines are read, because the WAIT M-CODE lines supply the names. Files
    // with those names are removed at each successful reading.
    delete_wait_files();
    finish_reading();
}
