// Shade ramps, the ramps of the two colour modes and the colour changes of the dialog.
#include "view/drawing_resources.h"

#include <gtest/gtest.h>

#include "view_test_support.h"
#include "workpiece/current_tool.h"

namespace {

using platform::rgb;
using view_test::ViewTest;

// The tests read ramps through shade() and imitate the colour dialog with pend(): they edit the
// pending table, call apply_color_changes() and then check the table, ramps and pens.
class DrawingResourcesTest : public ViewTest {
  protected:
    // A ramp holds 50 brushes from its base, so i runs from 0 to 49; base + 50 already belongs to
    // the next ramp.
    static platform::Color shade(int base, int i) { return shade_brushes.brushes[base + i]; }
    static void pend(int entry, int r, int g, int b) {
        // Copying first makes the pending table equal to the current colours, so just one entry
        // differs. It also discards earlier pending edits, so a test that changes two colours
        // writes the second directly after this call.
        copy_colors_to_pending();
        color_table.pending[entry] = make_colour(r, g, b);
    }
};

TEST_F(DrawingResourcesTest, ShadeRampRunsFromFortyPercentToWhite) {
    build_shade_brushes(100, rgb(100, 0, 200));
    EXPECT_EQ(shade(100, 0), rgb(40, 0, 80));
    // The dark half rises evenly from 40 % at 0 to the full colour at 25, truncated: 40 + 60 x 24
    // / 25 = 97.6 gives 97, and 80 + 120 x 24 / 25 = 195.2 gives 195.
    EXPECT_EQ(shade(100, 24), rgb(97, 0, 195));
    EXPECT_EQ(shade(100, 25), rgb(100, 0, 200));
    EXPECT_EQ(shade(100, 49), rgb(255, 255, 255));
    EXPECT_EQ(shade(150, 0), 0u) << "the next ramp is untouched";
}

TEST_F(DrawingResourcesTest, RampsFollowTheColourMode) {
    create_gdi_resources();
    EXPECT_EQ(shade(RAMP_WORK, 25), rgb(127, 127, 255));
    // Entry 25 is the unshaded colour. Pen n has its ramp at RAMP_CODE_1 + 50 x (n - 1), so pen 3
    // is at + 100.
    EXPECT_EQ(shade(RAMP_CODE_1, 25), rgb(0, 255, 0));            // pen 1
    EXPECT_EQ(shade(RAMP_CODE_1 + 100, 25), rgb(192, 192, 192));  // pen 3
    EXPECT_EQ(shade(RAMP_CODE_1 + 150, 25), rgb(191, 191, 0));    // pen 4
    EXPECT_EQ(shade(RAMP_PAINT, 25), rgb(255, 127, 0));
    EXPECT_EQ(shade(RAMP_RED, 25), rgb(255, 0, 0));
    EXPECT_EQ(drawing_pens.background.color, rgb(255, 255, 255));

    define_settings.color_mode = 1;
    // Changing the mode alone does not touch the brushes; the code ramps have to be rebuilt. The
    // first three then take the cutting direction colours instead of those of pens 1 to 3.
    rebuild_code_ramps();
    EXPECT_EQ(shade(RAMP_CODE_1, 25), rgb(106, 181, 181));      // up-cut
    EXPECT_EQ(shade(RAMP_CODE_1 + 50, 25), rgb(0, 127, 255));   // down-cut
    EXPECT_EQ(shade(RAMP_CODE_1 + 100, 25), rgb(127, 0, 255));  // vertical cut
    EXPECT_EQ(shade(RAMP_CODE_1 + 150, 25), rgb(191, 191, 0));  // pen 4 stays
}

TEST_F(DrawingResourcesTest, DirectionModeKeepsCodeRampsButRebuildsPensFourToSeven) {
    define_settings.color_mode = 1;
    create_gdi_resources();
    pend(COLOR_PEN1, 10, 20, 30);
    color_table.pending[COLOR_PEN1 + 4] = make_colour(1, 2, 3);  // pen 5
    apply_color_changes();
    // The new pen 1 colour is stored although no ramp shows it in this mode.
    EXPECT_EQ(color_table.colors[COLOR_PEN1], make_colour(10, 20, 30));
    EXPECT_EQ(shade(RAMP_CODE_1, 25), rgb(106, 181, 181)) << "ramp 100 is the up-cut's";
    EXPECT_EQ(shade(RAMP_CODE_1 + 200, 25), rgb(1, 2, 3)) << "ramp 300 is pen 5's";

    // The pending table is copied afresh from the colours just applied, so the pen edits above
    // survive this second change.
    pend(COLOR_UP_CUT, 9, 8, 7);
    apply_color_changes();
    EXPECT_EQ(shade(RAMP_CODE_1, 25), rgb(9, 8, 7));
}

TEST_F(DrawingResourcesTest, PenModeIgnoresDirectionColoursInRamps) {
    create_gdi_resources();
    pend(COLOR_DOWN_CUT, 9, 8, 7);
    color_table.pending[COLOR_PEN1 + 1] = make_colour(4, 5, 6);  // pen 2
    apply_color_changes();
    EXPECT_EQ(shade(RAMP_CODE_1 + 50, 25), rgb(4, 5, 6));
    EXPECT_EQ(color_table.colors[COLOR_DOWN_CUT], make_colour(9, 8, 7));
}

TEST_F(DrawingResourcesTest, UnchangedColoursKeepTheirObjects) {
    create_gdi_resources();
    // A value no rebuild of this ramp would leave in its first brush; finding it afterwards shows
    // that the ramp was skipped.
    shade_brushes.brushes[RAMP_PAINT] = 0x123456;  // marks the paint ramp
    pend(COLOR_WORK, 1, 1, 1);
    color_table.pending[COLOR_BACKGROUND] = make_colour(0, 0, 0);
    apply_color_changes();
    EXPECT_EQ(shade(RAMP_PAINT, 0), 0x123456u);
    EXPECT_EQ(drawing_pens.work.color, rgb(1, 1, 1));
    EXPECT_EQ(drawing_pens.background.color, rgb(0, 0, 0));
}

TEST_F(DrawingResourcesTest, ToolTopFollowsItsMode) {
    current_tool.pen = 2;
    define_settings.tool_top_color_mode = TOOL_TOP_PEN_COLOR;
    create_gdi_resources();
    EXPECT_EQ(drawing_pens.tool_top.color, rgb(255, 255, 0));
    // The specified colour is stored while the pen's colour is in use, and shows only after the
    // mode changes and the effective colour is refreshed.
    pend(COLOR_TOOL_TOP, 1, 2, 3);
    apply_color_changes();
    EXPECT_EQ(drawing_pens.tool_top.color, rgb(255, 255, 0)) << "still the pen's colour";
    define_settings.tool_top_color_mode = TOOL_TOP_SPECIFIED;
    refresh_effective_tool_top();
    EXPECT_EQ(drawing_pens.tool_top.color, rgb(1, 2, 3));
    EXPECT_EQ(color_table.colors[COLOR_EFFECTIVE_TOOL_TOP], make_colour(1, 2, 3));
}

TEST_F(DrawingResourcesTest, DefaultCursorByModeAndTool) {
    // The first argument decides first: with 0 even the rotate tool gets the arrow, with 1 the
    // tool selects the cursor.
    set_default_cursor(0, MOUSE_TOOL_ROTATE);
    EXPECT_EQ(cursor_set.current, CURSOR_ARROW);
    set_default_cursor(1, MOUSE_TOOL_ROTATE);
    EXPECT_EQ(cursor_set.current, CURSOR_ROTATE);
    set_default_cursor(1, 3);
    EXPECT_EQ(cursor_set.current, CURSOR_MODE);
}

}  // namespace
