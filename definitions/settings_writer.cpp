// Writing the settings back at exit through the profile writer, one key at a time.
#include "definitions/settings_writer.h"

#include <climits>
#include <cmath>
#include <cstdio>

#include "definitions/define_settings.h"
#include "definitions/settings_records.h"
#include "platform/profile.h"
#include "platform/switches.h"
#include "workpiece/height_grid.h"

namespace {

// Writes the program's state back into the settings file, with each value ending as text in
// write_text. save_settings drives the run: it writes a [Save] switch, then lets that switch
// decide whether the window place or a group of colours follows, and ends with the initial block
// in two forms. Colours come from color_table, the block from block_box and
// settings.dmf.placement, and the target path from settings.location.
void write_text(const char* section, const char* key, const std::string& value) {
    platform::profile_write_string(section, key, value, settings.location.settings_path);
}

void write_int(const char* section, const char* key, int value) {
    write_text(section, key, std::to_string(value));
}

// Pairs a [Define] key with its slot in color_table.colors. A new colour is saved by adding a row
// to the table of its group.
struct ColourKey {
    const char* key;
    int index;
};

// Pens 2 to 7 are addressed as offsets from COLOR_PEN1, so the seven pen colours must stay in
// adjacent slots.
constexpr ColourKey WORK_COLOURS[] = {
    {"WORK COLOR", COLOR_WORK},
    {"PEN1 COLOR", COLOR_PEN1},
    {"PEN2 COLOR", COLOR_PEN1 + 1},
    {"PEN3 COLOR", COLOR_PEN1 + 2},
    {"PEN4 COLOR", COLOR_PEN1 + 3},
    {"PEN5 COLOR", COLOR_PEN1 + 4},
    {"PEN6 COLOR", COLOR_PEN1 + 5},
    {"PEN7 COLOR", COLOR_PEN1 + 6},
    {"UP-CUT COLOR", COLOR_UP_CUT},
    {"DOWN-CUT COLOR", COLOR_DOWN_CUT},
    {"VERTICAL-CUT COLOR", COLOR_VERTICAL_CUT},
    {"PENKI COLOR", COLOR_PAINT},
    {"WORK COLOR2", COLOR_DISCOLORATION},
};
constexpr ColourKey TOOL_COLOURS[] = {
    {"TOOL-TOP COLOR", COLOR_TOOL_TOP},
    {"TOOL-SIDE COLOR", COLOR_TOOL_SIDE},
    {"ARBOR COLOR", COLOR_ARBOR},
    {"ATTACHMENT COLOR", COLOR_ATTACHMENT},
};
constexpr ColourKey LINE_COLOURS[] = {
    {"TOP-PATH COLOR", COLOR_TOP_PATH}, {"CONTROL-PATH COLOR", COLOR_CONTROL_PATH},
    {"CUT-PATH COLOR", COLOR_CUT_PATH}, {"CONSTRUCTION COLOR", COLOR_CONSTRUCTION},
    {"PLUS COLOR", COLOR_PLUS},         {"MINUS COLOR", COLOR_MINUS},
};

template <std::size_t N>
void write_colours(const ColourKey (&keys)[N]) {
    for (const ColourKey& k : keys) write_colour_setting(k.key, color_table.colors[k.index]);
}

void write_window_place(const WindowPlacementAtExit& placement) {
    SavedWindowSettings& save = settings.save;
    // The settings record is updated along with the file, so both hold the same place. The size is
    // stored as a difference: left 100 and right 900 give WIDE 800.
    save.x = placement.left;
    save.y = placement.top;
    save.height = placement.bottom - placement.top;
    save.wide = placement.right - placement.left;
    write_int("Save", "SHOW", placement.show_state);
    write_int("Save", "X", save.x);
    write_int("Save", "Y", save.y);
    write_int("Save", "HEIGHT", save.height);
    write_int("Save", "WIDE", save.wide);
    write_int("Save", "SCREENS", placement.monitor_count);
}

}  // namespace

void write_colour_setting(const char* key, Colour colour) {
    // Three ints of at most 11 characters, four punctuation marks and the terminator need 38
    // bytes, so the text fits.
    char text[48];
    std::snprintf(text, sizeof text, "(%d,%d,%d)", colour_red(colour), colour_green(colour),
                  colour_blue(colour));
    write_text("Define", key, text);
}

std::string format_trimmed_number(double value) {
    char text[400];  // "%f" of the largest double has 316 characters
    // The range test comes before the cast because converting a double outside the int range is
    // undefined. A NaN fails the comparisons and goes on to "%f".
    if (value >= INT_MIN && value <= INT_MAX &&
        value == static_cast<double>(static_cast<int>(value))) {
        std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
        return text;
    }
    std::snprintf(text, sizeof text, "%f", value);
    std::string number = text;
    // Zeros are stripped only behind a decimal point, and the point itself stays: 3000000000,
    // which is beyond int, becomes "3000000000.". Text without a point, such as "inf", is left
    // alone.
    if (number.find('.') != std::string::npos)
        while (!number.empty() && number.back() == '0') number.pop_back();
    return number;
}

std::string format_initial_size() {
    const Vec3& lo = block_box.min_corner;
    const Vec3& hi = block_box.max_corner;
    // The last three numbers are extents, not the far corner: a block from x 10 to x 110 gives 10
    // and 100.
    const double values[6] = {lo.x, lo.y, lo.z, hi.x - lo.x, hi.y - lo.y, hi.z - lo.z};
    std::string text = "(";
    for (int i = 0; i < 6; ++i) {
        if (i > 0) text += ",";
        text += format_trimmed_number(values[i]);
    }
    return text + ")";
}

std::string format_initial_placement() {
    // Rows are the axes X, Y, Z and columns the low side, the centre and the high side. Each word
    // carries its own comma, so none is added after it below.
    static const char* const SIDE_WORDS[3][3] = {
        {"LEFT,", "CENTER,", "RIGHT,"},
        {"FRONT,", "CENTER,", "BACK,"},
        {"BOTTOM,", "CENTER,", "TOP,"},
    };
    const BlockPlacement& place = settings.dmf.placement;
    std::string text = "(";
    for (int axis = 0; axis < 3; ++axis) {
        if (axis > 0) text += ",";
        const int side = place.side[axis];
        // A side that is neither the minimum nor the maximum is written as CENTER. For X on the
        // maximum side with size 100 and margins 0 and 5, the group reads "RIGHT,100,0,5".
        text += SIDE_WORDS[axis][side == PLACE_MIN_SIDE ? 0 : side == PLACE_MAX_SIDE ? 2 : 1];
        text += format_trimmed_number(place.size[axis]) + ",";
        text += format_trimmed_number(place.low_margin[axis]) + ",";
        text += format_trimmed_number(place.high_margin[axis]);
    }
    return text + ")";
}

void save_settings(const WindowPlacementAtExit& placement) {
    if (batch_mode) return;
    const SavedWindowSettings& save = settings.save;
    write_int("Save", "DISPLAY", save.display);
    // For a minimised window both the file and settings.save keep the former place.
    if (save.display == 1 && !placement.minimised) write_window_place(placement);
    write_int("Save", "VIEW_P", save.view_p);
    write_int("Save", "VIEW_T", save.view_t);
    write_int("Save", "WORK COLOR", save.work_color);
    if (save.work_color == 1) write_colours(WORK_COLOURS);
    write_int("Save", "TOOL COLOR", save.tool_color);
    if (save.tool_color == 1) {
        // The mode is saved together with the tool colours because it decides whether the tool top
        // follows the pen or TOOL-TOP COLOR. Modes other than TOOL_TOP_SPECIFIED are written as
        // "PEN COLOR".
        const bool specified = define_settings.tool_top_color_mode == TOOL_TOP_SPECIFIED;
        write_text("Define", "TOOL-TOP COLOR MODE", specified ? "SPECIFIED" : "PEN COLOR");
        write_colours(TOOL_COLOURS);
    }
    write_int("Save", "LINE COLOR", save.line_color);
    // Any non-zero switch saves the line colours, whereas the work, tool and background switches
    // must be exactly 1.
    if (save.line_color != 0) write_colours(LINE_COLOURS);
    write_int("Save", "BACKGROUND", save.background);
    if (save.background == 1)
        write_colour_setting("BACKGROUND", color_table.colors[COLOR_BACKGROUND]);
    // Both forms of the block are written whatever the [Save] switches say.
    write_text("DMFdata", "INITIAL SIZE", format_initial_size());
    write_text("DMFdata", "INITIAL SIZE2", format_initial_placement());
}
