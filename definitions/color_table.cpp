// The colour table and its defaults.
#include "definitions/color_table.h"

namespace {

constexpr Colour DEFAULT_COLOURS[COLOR_COUNT] = {
    make_colour(127, 127, 255),  // work
    make_colour(0, 255, 0),      // pen 1
    make_colour(255, 255, 0),    // pen 2
    make_colour(192, 192, 192),  // pen 3
    make_colour(191, 191, 0),    // pen 4
    make_colour(191, 0, 191),    // pen 5
    make_colour(0, 191, 191),    // pen 6
    make_colour(255, 0, 127),    // pen 7
    make_colour(127, 0, 255),    // vertical cut
    make_colour(106, 181, 181),  // up-cut
    make_colour(0, 127, 255),    // down-cut
    make_colour(255, 127, 0),    // paint
    make_colour(255, 128, 255),  // discoloration
    make_colour(255, 0, 128),    // tool top
    make_colour(255, 0, 128),    // effective tool top (the tool top while SPECIFIED)
    make_colour(128, 128, 192),  // tool side
    make_colour(0, 128, 0),      // arbor
    make_colour(0, 128, 128),    // attachment
    make_colour(255, 0, 0),      // top path
    make_colour(255, 128, 0),    // control path
    make_colour(255, 0, 255),    // cut path
    make_colour(255, 255, 0),    // construction
    make_colour(255, 255, 0),    // plus
    make_colour(255, 0, 0),      // minus
    make_colour(255, 255, 255),  // background
};

ColorTable default_color_table() {
    ColorTable table;
    for (int i = 0; i < COLOR_COUNT; ++i) {
        table.colors[i] = DEFAULT_COLOURS[i];
        table.pending[i] = i == COLOR_EFFECTIVE_TOOL_TOP ? COLOUR_BLACK : DEFAULT_COLOURS[i];
    }
    table.pending_tool_top_mode = TOOL_TOP_SPECIFIED;
    return table;
}

}  // namespace

ColorTable color_table = default_color_table();

Colour default_colour(int index) {
    return index >= 0 && index < COLOR_COUNT ? DEFAULT_COLOURS[index] : COLOUR_BLACK;
}

bool is_settable_colour(int index) {
    return index >= 0 && index < COLOR_COUNT && index != COLOR_EFFECTIVE_TOOL_TOP;
}

void reset_color_table() {
    color_table = default_color_table();
}

void copy_colors_to_pending() {
    for (int i = 0; i < COLOR_COUNT; ++i)
        if (is_settable_colour(i)) color_table.pending[i] = color_table.colors[i];
}

void copy_pending_to_colors() {
    for (int i = 0; i < COLOR_COUNT; ++i)
        if (is_settable_colour(i)) color_table.colors[i] = color_table.pending[i];
}
