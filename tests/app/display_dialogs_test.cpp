// The display, hand-tool and marking dialogs filled from scripts on the headless backend,
// and what their commands then do: copies that only OK stores, the zoom ratio's refusal,
// the hand-tool sizes in field order, the discolouration fields enabled by the mode and
// taking the measured Z, the removed volume's text, the pen to strip chosen by its swatch,
// the highlight choice kept between openings, and the difference paint's pen check.
#include "app/dialogs/display_dialogs.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/block_definition.h"
#include "app/setting_commands.h"
#include "app/workpiece_commands.h"
#include "app/workpiece_edit_commands.h"
#include "app_test_fixture.h"
#include "platform/drawing/surface.h"
#include "platform/shell/dialogs.h"
#include "resources/display_dialogs.h"
#include "view/drawing_resources.h"
#include "workpiece/cell_attribute.h"
#include "workpiece/reference_models.h"
#include "workpiece/stroke_list.h"

namespace {

using platform::get_dlg_item_text;
using platform::is_dlg_button_checked;
using platform::user_click;
using platform::user_edit_text;
using platform::WindowId;

// Each test queues a script that plays the user, runs the command that opens the dialog, then
// checks the settings or the block. The script's own checks run while the dialog is open, the
// others after the command has returned.
class DisplayDialogsTest : public ShellTest {
  protected:
    // The texts and messages the tests compare are mostly the English ones, so the language is
    // switched after the base set-up.
    void SetUp() override {
        ShellTest::SetUp();
        reset_marking_dialog_values();
        reset_stroke_list();
        english_ui = 1;
    }
    // The marking dialogs keep their choices between openings, so these are reset again here and
    // do not reach the next test.
    void TearDown() override {
        reset_marking_dialog_values();
        reset_stroke_list();
        ShellTest::TearDown();
    }
    // An uncut block of nx x ny nodes at pitch 1 mm, 10 mm high, with its backup.
    static void make_block(int nx, int ny) {
        // Nodes stand at both ends of the block, so nx nodes span nx - 1 mm: for 5 nodes the far
        // corner lies at 4.0.
        grid_config.configured_pitch = 1.0;
        grid_config.work_pitch = 1.0;
        block_box.min_corner = {0.0, 0.0, 0.0};
        block_box.max_corner = {nx - 1.0, ny - 1.0, 10.0};
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(lay_out_new_block(), BLOCK_LAID_OUT);
        ASSERT_EQ(height_grid.nx, nx);
        backup_model();
    }
    // Has to be called before the command that opens the dialog, once for each opening.
    static void script(platform::DialogScript s) {
        platform::headless_state.dialog_scripts.push_back(std::move(s));
    }
    // Looks through all calls recorded since the last clear, so a loop that expects the same
    // message twice clears the list before each try.
    static bool recorded(const std::string& prefix) {
        return platform::recorded_call_starts_with(prefix) != 0;
    }
    // The control must exist in the dialog: the result of find_control() is used without a check.
    static bool enabled(WindowId d, int id) { return platform::find_control(d, id)->enabled; }
    // Lets a script tell a refused OK, which leaves the dialog open, from an accepted one.
    static bool ended(WindowId d) { return platform::find_dialog(d)->ended != 0; }
    // A left click at the middle of control id, as the window reports it.
    static void click_at(WindowId d, int id) {
        const platform::Rect r = platform::find_control(d, id)->rect;
        // The click goes to the dialog window, not to the control, so the dialog itself has to
        // find which swatch lies under the point.
        platform::send_message(
            d, platform::WM_LBUTTONDOWN, platform::MK_LBUTTON,
            platform::make_lparam((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    }
    // The dialog's surface colour (0x00RRGGBB) at the middle of control id after a paint.
    static platform::Color painted_at(WindowId d, int id) {
        // The paint message is sent first so that the surface holds the current colours before a
        // pixel is read; the mask drops the top byte, which platform::rgb() values are compared
        // without.
        platform::send_message(d, platform::WM_PAINT, 0, 0);
        const platform::Rect r = platform::find_control(d, id)->rect;
        const platform::Surface* s = platform::window_surface(d);
        return s->row((r.top + r.bottom) / 2)[(r.left + r.right) / 2] & 0xFFFFFF;
    }
};

TEST_F(DisplayDialogsTest, ResizeChoiceAndStartSwitchesAreStoredOnlyOnOk) {
    using namespace auto_resize_ids;
    // The first opening changes the choice and cancels, the second makes the same change and
    // confirms, so only OK can account for the stored 1.
    script([](WindowId d) {
        EXPECT_EQ(is_dlg_button_checked(d, NO), 1);
        user_click(d, YES);
        user_click(d, platform::IDCANCEL);
    });
    setting_dialog_command(0, CMD_AUTO_RESIZE, 0);
    EXPECT_EQ(define_settings.update, 0);
    script([](WindowId d) {
        user_click(d, YES);
        EXPECT_EQ(is_dlg_button_checked(d, NO), 0);
        user_click(d, platform::IDOK);
    });
    setting_dialog_command(0, CMD_AUTO_RESIZE, 0);
    EXPECT_EQ(define_settings.update, 1);

    using namespace initial_condition_ids;
    settings.save.view_t = 1;
    settings.save.line_color = 2;  // a box is checked only for 1
    script([](WindowId d) {
        EXPECT_EQ(is_dlg_button_checked(d, VIEW_T), 1);
        EXPECT_EQ(is_dlg_button_checked(d, LINE_COLOR), 0);
        EXPECT_EQ(is_dlg_button_checked(d, DISPLAY), 0);
        // These clicks would turn display on and view_t off; after Cancel both must still be 0 and
        // 1.
        for (int id : {DISPLAY, VIEW_T, BACKGROUND}) user_click(d, id);
        user_click(d, platform::IDCANCEL);
    });
    setting_dialog_command(0, CMD_START_STATE, 0);
    EXPECT_EQ(settings.save.display, 0);
    EXPECT_EQ(settings.save.view_t, 1);
    // The dialog starts again from the stored settings, so each click flips a box: display 0 to 1,
    // view_t 1 to 0, background 0 to 1. The line colour's 2 was shown unchecked, so its click
    // stores 1.
    script([](WindowId d) {
        for (int id : {DISPLAY, VIEW_T, BACKGROUND, LINE_COLOR}) user_click(d, id);
        user_click(d, platform::IDOK);
    });
    setting_dialog_command(0, CMD_START_STATE, 0);
    // A reference, so it shows what OK stored; the boxes nobody clicked must still read 0.
    const SavedWindowSettings& s = settings.save;
    EXPECT_EQ(s.display, 1);
    EXPECT_EQ(s.view_p, 0);
    EXPECT_EQ(s.view_t, 0);
    EXPECT_EQ(s.work_color, 0);
    EXPECT_EQ(s.tool_color, 0);
    EXPECT_EQ(s.line_color, 1);
    EXPECT_EQ(s.background, 1);
}

TEST_F(DisplayDialogsTest, ExpandRateRefusesARateThatIsNotPositive) {
    using namespace expand_rate_ids;
    script([](WindowId d) {
        EXPECT_EQ(get_dlg_item_text(d, RATE), "5.00");
        // Zero is the edge of the refused range and -2 lies inside it. The dialog stays open after
        // each refusal, so the same script can go on to a valid rate.
        for (const char* bad : {"0", "-2"}) {
            platform::headless_state.calls.clear();
            user_edit_text(d, RATE, bad);
            user_click(d, platform::IDOK);
            EXPECT_TRUE(recorded("message_box Warning | The expand rate must be a positive"));
            EXPECT_FALSE(ended(d));
        }
        user_edit_text(d, RATE, "2.5");
        user_click(d, platform::IDOK);
    });
    setting_dialog_command(0, CMD_EXPAND_RATE, 0);
    EXPECT_DOUBLE_EQ(define_settings.expand_rate, 2.5);
}

TEST_F(DisplayDialogsTest, ToolParametersFillTheHandToolSizesInFieldOrder) {
    using namespace tool_parameter_ids;
    // Pairs the text typed into a field with the setting it must reach. All eight values differ,
    // so two swapped fields would be noticed.
    struct Field {
        const char* typed;
        float DefineSettings::*value;
    };
    // The second field is labelled as a depth but holds the welder's width.
    static const Field FIELDS[FIELD_COUNT] = {
        {"0.7", &DefineSettings::welding_height}, {"6", &DefineSettings::welding_width},
        {"1.5", &DefineSettings::grinder_depth},  {"4", &DefineSettings::grinder_width},
        {"0.2", &DefineSettings::paper_depth},    {"2", &DefineSettings::paper_width},
        {"3", &DefineSettings::brush_width},      {"8", &DefineSettings::hera_width},
    };
    script([](WindowId d) {
        EXPECT_EQ(get_dlg_item_text(d, FIRST_FIELD), "0.50");      // WELDING(HEIGHT) 0.5
        EXPECT_EQ(get_dlg_item_text(d, FIRST_FIELD + 1), "5.00");  // WELDING(WIDTH) 5
        for (int i = 0; i < FIELD_COUNT; ++i) user_edit_text(d, FIRST_FIELD + i, FIELDS[i].typed);
        // Only the last field is bad. The seven valid ones before it must not be stored either,
        // which the unchanged welding height of 0.5 shows for the first.
        user_edit_text(d, FIRST_FIELD + 7, "1e300");  // beyond a float
        user_click(d, platform::IDOK);
        EXPECT_TRUE(recorded("message_box Input error | The value is out of range."));
        EXPECT_FALSE(ended(d));
        EXPECT_FLOAT_EQ(define_settings.welding_height, 0.5f);  // nothing stored yet
        user_edit_text(d, FIRST_FIELD + 7, FIELDS[7].typed);
        user_click(d, platform::IDOK);
    });
    setting_dialog_command(0, CMD_TOOL_PARAMETERS, 0);
    // Compared exactly: the stored float must be the one std::stof() gives for the same text.
    for (const Field& f : FIELDS) EXPECT_EQ(define_settings.*f.value, std::stof(f.typed));
}

TEST_F(DisplayDialogsTest, DiscolorationFieldsFollowTheModeAndTakeTheMeasuredZ) {
    using namespace discoloration_ids;
    // The arrays have their full capacity, but count decides what is in use: with 2 points the
    // last measured one is at index 1.
    stroke_list.points.assign(STROKE_CAPACITY, StrokePoint{});
    stroke_list.pen_down.assign(STROKE_CAPACITY, 0);
    stroke_list.points[0] = StrokePoint{1.0f, 2.0f, -4.0f};
    stroke_list.points[1] = StrokePoint{5.0f, 6.0f, 12.3456f};  // the last measured point
    stroke_list.count = 2;
    discolour_levels.upper_level = 7.0f;
    // With the mode off the fields are disabled, yet they already show the stored levels.
    script([](WindowId d) {
        for (int id : {UPPER, LOWER, UPPER_FROM_MEASURED, LOWER_FROM_MEASURED})
            EXPECT_FALSE(enabled(d, id)) << id;
        EXPECT_EQ(get_dlg_item_text(d, UPPER), "    7.000");
        user_click(d, MODE);
        for (int id : {UPPER, LOWER, UPPER_FROM_MEASURED, LOWER_FROM_MEASURED})
            EXPECT_TRUE(enabled(d, id)) << id;
        // The button writes the measured Z into the field as text with three decimals, so 12.3456
        // becomes 12.346, and that rounded value is what OK stores.
        user_click(d, UPPER_FROM_MEASURED);
        EXPECT_EQ(get_dlg_item_text(d, UPPER), "   12.346");
        user_click(d, LOWER_FROM_MEASURED);
        EXPECT_EQ(get_dlg_item_text(d, LOWER), "   12.346");
        user_edit_text(d, LOWER, "-2.5");
        user_click(d, platform::IDOK);
    });
    // Cleared first, so that a 1 afterwards can only come from this command.
    redraw_flags.stale = 0;
    discolouration_command(0, CMD_DISCOLORATION, 0);
    EXPECT_EQ(discolour_levels.mode, 1);
    EXPECT_FLOAT_EQ(discolour_levels.upper_level, 12.346f);  // what the field showed
    EXPECT_FLOAT_EQ(discolour_levels.lower_level, -2.5f);
    EXPECT_EQ(discolour_levels.set_by_user, 1);  // a new block keeps them
    EXPECT_EQ(redraw_flags.stale, 1);

    // The mode is still on from the first opening and the lower level is -2.5, so an upper level
    // of -3 puts the two in the wrong order.
    script([](WindowId d) {
        user_edit_text(d, UPPER, "-3");  // below the lower level: stored, not drawn
        user_click(d, platform::IDOK);
    });
    redraw_flags.stale = 0;
    discolouration_command(0, CMD_DISCOLORATION, 0);
    EXPECT_FLOAT_EQ(discolour_levels.upper_level, -3.0f);
    EXPECT_EQ(redraw_flags.stale, 0);

    // The click turns the mode off in the dialog only; Cancel must leave it at 1.
    script([](WindowId d) {
        user_click(d, MODE);
        user_click(d, platform::IDCANCEL);
    });
    discolouration_command(0, CMD_DISCOLORATION, 0);
    EXPECT_EQ(discolour_levels.mode, 1);
}

TEST_F(DisplayDialogsTest, RemovedVolumeIsShownInItsDialog) {
    // 1234567.8 mm³ is 0.0012345678 m³: "%f" gives six decimals.
    EXPECT_EQ(removed_volume_text(1234567.8, 1), "0.001235 (Cubic m)");
    // The second argument picks the unit: 0 keeps cubic millimetres, with three decimals.
    EXPECT_EQ(removed_volume_text(1234567.8, 0), "1234567.800 (Cubic mm)");

    make_block(5, 5);
    // Index 12 is row 2, column 2 of the 5 x 5 nodes. Lowering one inner node by 2 mm at a 1 mm
    // pitch removes 2 mm x 1 mm² = 2 mm³, shown negative.
    height_grid.heights[12] -= 2.0f;  // an inner node two down: two cells of 1 mm²
    std::string shown;
    script([&shown](WindowId d) {
        shown = get_dlg_item_text(d, cutting_volume_ids::VOLUME);
        user_click(d, platform::IDOK);
    });
    removed_volume_command(0, CMD_REMOVED_VOLUME, 0);
    EXPECT_EQ(shown, "-2.000 (Cubic mm)");
    EXPECT_TRUE(recorded("dialog_box 220 Cutting Volume"));

    // Even a command id other than OK and Cancel closes this dialog.
    script([](WindowId d) { user_click(d, 1207); });  // any command ends it, with 0
    EXPECT_EQ(run_cutting_volume_dialog(0, "x"), 0);
}

TEST_F(DisplayDialogsTest, StripPenIsChosenByItsButtonOrSwatch) {
    using namespace pen_choice_ids;
    // Three nodes in a row are enough: pen 3 with the paint mark, pen 2, and pen 3 alone.
    make_block(3, 1);
    color_table.colors[COLOR_PEN1 + 2] = make_colour(10, 200, 30);
    CellAttribute* a = height_grid.attributes;
    auto fill = [a] {
        a[0] = cell_pen_byte(3) | CELL_PAINT_MARK;
        a[1] = cell_pen_byte(2);
        a[2] = cell_pen_byte(3);
    };
    fill();
    // In this dialog a click on a swatch is the whole choice: it ends the dialog without OK.
    script([](WindowId d) {
        EXPECT_EQ(painted_at(d, PEN_SWATCHES[2]), platform::rgb(10, 200, 30));
        click_at(d, PEN_SWATCHES[2]);
        EXPECT_TRUE(ended(d));
    });
    strip_pen_command(0, CMD_STRIP_PEN, 0);
    EXPECT_EQ(a[0], CELL_PAINT_MARK);  // pen 3 gone, the paint stays
    EXPECT_EQ(cell_pen(a[1]), 2);
    EXPECT_EQ(a[2], 0);

    // Only the middle node still has a pen after the first strip, so this shows that the choice of
    // all pens reaches pen 2 as well.
    script([](WindowId d) { user_click(d, CLEAR_ALL); });
    strip_pen_command(0, CMD_STRIP_PEN, 0);
    EXPECT_EQ(cell_pen(a[1]), 0);

    // The earlier strips emptied the nodes, so they are marked anew. PEN_BUTTONS counts from 0:
    // index 1 is pen 2, and pen 3 must survive.
    fill();
    script([](WindowId d) { user_click(d, PEN_BUTTONS[1]); });
    strip_pen_command(0, CMD_STRIP_PEN, 0);
    EXPECT_EQ(cell_pen(a[1]), 0);
    EXPECT_EQ(cell_pen(a[2]), 3);

    fill();
    script([](WindowId d) { user_click(d, platform::IDCANCEL); });
    strip_pen_command(0, CMD_STRIP_PEN, 0);
    EXPECT_EQ(cell_pen(a[1]), 2);
}

TEST_F(DisplayDialogsTest, HighlightStartsAtThePaintAndKeepsItsChoice) {
    using namespace pen_choice_ids;
    make_block(5, 5);
    height_grid.attributes[12] = cell_pen_byte(4);  // the middle node
    script([](WindowId d) {
        EXPECT_EQ(is_dlg_button_checked(d, PAINT), 1);
        EXPECT_EQ(get_dlg_item_text(d, WIDTH), "   3.000");
        // Index 3 is pen 4, and 4 is also the number stored as the choice after OK.
        user_click(d, PEN_BUTTONS[3]);  // Pen4
        EXPECT_EQ(is_dlg_button_checked(d, PAINT), 0);
        EXPECT_EQ(is_dlg_button_checked(d, PEN_BUTTONS[3]), 1);
        user_click(d, PEN_BUTTONS[3]);  // a second click leaves the one choice checked
        EXPECT_EQ(is_dlg_button_checked(d, PEN_BUTTONS[3]), 1);
        user_edit_text(d, WIDTH, "1.5");
        user_click(d, platform::IDOK);
    });
    highlight_command(0, CMD_EMPHASIS, 0);
    EXPECT_EQ(marking_dialog_values.highlight_choice, 4);
    EXPECT_DOUBLE_EQ(marking_dialog_values.highlight_width, 1.5);
    // On the flat block every node within 1.5 mm of the middle one: the 3 x 3 square
    // (the diagonal is 1.414 mm), and nothing further.
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 5; ++i) {
            // The nearest nodes outside the square are 2 mm away along a row or column, beyond the
            // width of 1.5.
            const bool near = std::abs(i - 2) <= 1 && std::abs(j - 2) <= 1;
            EXPECT_EQ(cell_pen(height_grid.attributes[j * 5 + i]), near ? 4 : 0) << i << "," << j;
        }

    color_table.colors[COLOR_PAINT] = make_colour(250, 5, 5);
    script([](WindowId d) {
        EXPECT_EQ(is_dlg_button_checked(d, PEN_BUTTONS[3]), 1);  // kept from the last time
        EXPECT_EQ(painted_at(d, PAINT_SWATCH), platform::rgb(250, 5, 5));
        // Unlike in the strip dialog, a swatch here only moves the check mark; the dialog stays
        // open until OK or Cancel.
        click_at(d, PAINT_SWATCH);
        EXPECT_EQ(is_dlg_button_checked(d, PAINT), 1);
        EXPECT_EQ(is_dlg_button_checked(d, PEN_BUTTONS[3]), 0);
        user_click(d, platform::IDCANCEL);
    });
    highlight_command(0, CMD_EMPHASIS, 0);
    // The paint was chosen but cancelled, so pen 4 remains the kept choice.
    EXPECT_EQ(marking_dialog_values.highlight_choice, 4);
}

TEST_F(DisplayDialogsTest, DifferencePaintChecksThePenOnlyWhenPenIsChosen) {
    using namespace difference_paint_ids;
    make_block(3, 3);
    ASSERT_EQ(alloc_basic_model_grid(), 1);
    // The reference equals the block's height of 10 at all nine nodes, so before the next line
    // changes one there is no difference to paint.
    std::fill(reference_models.basic_grid, reference_models.basic_grid + 9, 10.0f);
    reference_models.basic_grid[4] = 9.0f;  // the middle node stands 1 mm above its reference
    script([](WindowId d) {
        EXPECT_FALSE(enabled(d, PEN_NUMBER));
        EXPECT_EQ(is_dlg_button_checked(d, PLUS), 1);
        EXPECT_EQ(is_dlg_button_checked(d, KEEP_SAME_COLOR), 0);  // recolour 1
        user_click(d, PEN);
        EXPECT_TRUE(enabled(d, PEN_NUMBER));
        // 0 and 8 are the nearest numbers outside 1 to 7, so both ends of the range are tested.
        for (const char* bad : {"0", "8"}) {
            platform::headless_state.calls.clear();
            user_edit_text(d, PEN_NUMBER, bad);
            user_click(d, platform::IDOK);
            EXPECT_TRUE(recorded("message_box Warning | Pen No = 1-7"));
            EXPECT_FALSE(ended(d));
        }
        user_edit_text(d, PEN_NUMBER, "3");
        user_edit_text(d, MARGIN, "0.5");
        // The box has the opposite sense of the stored flag: checked means difference_recolour 0.
        user_click(d, KEEP_SAME_COLOR);
        user_click(d, platform::IDOK);
    });
    difference_paint_command(0, CMD_DIFFERENCE_PAINT, 0);
    const DefineSettings& s = define_settings;
    EXPECT_EQ(s.difference_pen_flag, 1);
    EXPECT_EQ(s.difference_pen, 3);
    EXPECT_DOUBLE_EQ(s.difference_margin, 0.5);
    EXPECT_EQ(s.difference_recolour, 0);
    // Only the middle node differs by more than the margin: 10 - 9 = 1 against 0.5. The others
    // differ by 0 and stay without a pen.
    for (int k = 0; k < 9; ++k) EXPECT_EQ(cell_pen(height_grid.attributes[k]), k == 4 ? 3 : 0);

    script([](WindowId d) {
        user_click(d, PAINT);
        EXPECT_FALSE(enabled(d, PEN_NUMBER));
        user_edit_text(d, PEN_NUMBER, "0");  // not checked with paint chosen
        user_click(d, MINUS);
        user_click(d, NORMAL);
        user_click(d, platform::IDOK);
        EXPECT_TRUE(ended(d));
    });
    // Run directly, not through the command, so the return value for OK can be checked as well.
    ASSERT_EQ(run_difference_paint_dialog(0), 1);
    // s refers to define_settings itself, so these checks see what the second dialog stored.
    EXPECT_EQ(s.difference_pen_flag, 0);
    EXPECT_EQ(s.difference_pen, 3);  // the kept pen stays one of 1..7
    // MINUS is stored as -1 and NORMAL as direction 1.
    EXPECT_EQ(s.difference_area, -1);
    EXPECT_EQ(s.difference_direction, 1);
}

}  // namespace
