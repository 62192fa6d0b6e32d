// The colour settings dialog filled from scripts: the chooser opened on the pending colour
// from a button or a swatch, the swatch painted anew, OK making the colours live with their
// ramps and pens, Cancel changing nothing, the tool-top mode, the custom colours that
// persist, and command 32779 redrawing the view in the new colours.
#include "app/dialogs/color_dialog.h"

#include "app/menu_command.h"
#include "app_test_fixture.h"
#include "platform/shell/color_chooser.h"
#include "resources/color_dialog.h"
#include "view/drawing_resources.h"
#include "workpiece/current_tool.h"

namespace {

using namespace color_dialog_ids;
using platform::WindowId;

class ColorDialogTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        reset_color_table();
        reset_color_dialog_state();
        reset_drawing_resources();
        reset_current_tool();
        create_gdi_resources();
        english_ui = 1;
    }
    void TearDown() override {
        reset_color_table();
        reset_drawing_resources();
        ShellTest::TearDown();
    }
    static void script(platform::DialogScript s) {
        platform::headless_state.dialog_scripts.push_back(std::move(s));
    }
    static void answer(std::uint32_t colour, int ok = 1, int custom_index = -1,
                       std::uint32_t custom_colour = 0) {
        platform::headless_state.color_answers.push_back(
            platform::ColorAnswer{ok, colour, custom_index, custom_colour});
    }
    static bool recorded(const std::string& line) {
        return platform::recorded_call_starts_with(line) != 0;
    }
    // The colour painted at the centre of entry k's swatch.
    static platform::Color swatch_pixel(WindowId d, int k) {
        const platform::Rect r = platform::find_control(d, SWATCH_0 + k)->rect;
        platform::invalidate_rect(d, nullptr);
        platform::send_message(d, platform::WM_PAINT, 0, 0);
        return platform::surface_pixel(*platform::window_surface(d), (r.left + r.right) / 2,
                                       (r.top + r.bottom) / 2);
    }
    static platform::LParam point_in_swatch(WindowId d, int k) {
        const platform::Rect r = platform::find_control(d, SWATCH_0 + k)->rect;
        return platform::make_lparam(r.left + 2, r.bottom - 2);
    }
};

TEST_F(ColorDialogTest, ChosenColoursBecomeLiveWithTheirRampsOnOk) {
    const Colour chosen = make_colour(10, 20, 30);
    answer(chosen);
    answer(make_colour(200, 0, 0));
    script([](WindowId d) {
        EXPECT_EQ(platform::get_window_text(d), "Setting of Color");
        EXPECT_EQ(platform::get_dlg_item_text(d, BUTTON_0), "<- Work(&W)");
        EXPECT_EQ(swatch_pixel(d, 0), platform::rgb(127, 127, 255));  // the work colour
        platform::user_click(d, BUTTON_0);
        EXPECT_TRUE(recorded("choose_color FF7F7F"));  // (127, 127, 255), red in the low byte
        EXPECT_EQ(swatch_pixel(d, 0), platform::rgb(10, 20, 30));
        EXPECT_EQ(color_table.colors[COLOR_WORK], make_colour(127, 127, 255));  // not yet live
        // A click on pen 2's swatch opens the chooser on (255, 255, 0).
        platform::send_message(d, platform::WM_LBUTTONDOWN, 0, point_in_swatch(d, 2));
        EXPECT_TRUE(recorded("choose_color 00FFFF"));
        platform::user_click(d, platform::IDOK);
    });
    ASSERT_EQ(run_color_dialog(0), 1);
    EXPECT_EQ(color_table.colors[COLOR_WORK], chosen);
    EXPECT_EQ(color_table.colors[COLOR_PEN1 + 1], make_colour(200, 0, 0));
    // Shade 25 of a ramp is the colour itself, shade 0 is 40 % of it.
    EXPECT_EQ(shade_brushes.brushes[RAMP_WORK + 25], platform::rgb(10, 20, 30));
    EXPECT_EQ(shade_brushes.brushes[RAMP_WORK], platform::rgb(4, 8, 12));
    EXPECT_EQ(shade_brushes.brushes[RAMP_CODE_1 + 50 + 25], platform::rgb(200, 0, 0));
    EXPECT_EQ(drawing_pens.work.color, platform::rgb(10, 20, 30));
}

TEST_F(ColorDialogTest, CancelChangesNothingAndARefusedChooserKeepsTheSwatch) {
    answer(make_colour(1, 2, 3), 0);  // the chooser cancelled
    answer(make_colour(9, 9, 9));
    script([](WindowId d) {
        platform::user_click(d, BUTTON_0 + 23);  // background
        EXPECT_EQ(swatch_pixel(d, 23), platform::rgb(255, 255, 255));
        platform::user_click(d, BUTTON_0 + 23);
        EXPECT_EQ(swatch_pixel(d, 23), platform::rgb(9, 9, 9));
        platform::user_click(d, platform::IDCANCEL);
    });
    EXPECT_EQ(run_color_dialog(0), 0);
    EXPECT_EQ(color_table.colors[COLOR_BACKGROUND], COLOUR_WHITE);
    EXPECT_EQ(color_table.pending[COLOR_BACKGROUND], COLOUR_WHITE);
    EXPECT_EQ(drawing_pens.background.color, platform::rgb(255, 255, 255));
}

TEST_F(ColorDialogTest, ToolTopInPenColourFollowsThePenAndLocksItsOwnColour) {
    current_tool.pen = 2;
    define_settings.tool_top_color_mode = TOOL_TOP_SPECIFIED;
    answer(make_colour(0, 0, 200));
    script([](WindowId d) {
        EXPECT_EQ(platform::is_dlg_button_checked(d, TOOL_TOP_PEN_MODE), 0);
        EXPECT_TRUE(platform::find_control(d, BUTTON_0 + TOOL_TOP_ENTRY)->enabled);
        platform::user_click(d, TOOL_TOP_PEN_MODE);
        EXPECT_FALSE(platform::find_control(d, BUTTON_0 + TOOL_TOP_ENTRY)->enabled);
        platform::headless_state.calls.clear();
        platform::send_message(d, platform::WM_LBUTTONDOWN, 0, point_in_swatch(d, TOOL_TOP_ENTRY));
        EXPECT_FALSE(recorded("choose_color"));  // its colour is the pen's now
        platform::user_click(d, BUTTON_0 + 2);   // pen 2
        platform::user_click(d, platform::IDOK);
    });
    ASSERT_EQ(run_color_dialog(0), 1);
    EXPECT_EQ(define_settings.tool_top_color_mode, TOOL_TOP_PEN_COLOR);
    // The tool top is drawn in the current tool's pen 2, in its new colour.
    EXPECT_EQ(color_table.colors[COLOR_EFFECTIVE_TOOL_TOP], make_colour(0, 0, 200));
    EXPECT_EQ(drawing_pens.tool_top.color, platform::rgb(0, 0, 200));

    // With the mode already on the pen, a new colour of that pen reaches the tool top too.
    answer(make_colour(0, 200, 0));
    script([](WindowId d) {
        platform::user_click(d, BUTTON_0 + 2);
        platform::user_click(d, platform::IDOK);
    });
    ASSERT_EQ(run_color_dialog(0), 1);
    EXPECT_EQ(drawing_pens.tool_top.color, platform::rgb(0, 200, 0));

    script([](WindowId d) {
        EXPECT_EQ(platform::is_dlg_button_checked(d, TOOL_TOP_PEN_MODE), 1);
        platform::user_click(d, TOOL_TOP_PEN_MODE);
        platform::user_click(d, platform::IDCANCEL);
    });
    run_color_dialog(0);
    EXPECT_EQ(define_settings.tool_top_color_mode, TOOL_TOP_PEN_COLOR);  // Cancel keeps it
    EXPECT_EQ(color_table.pending_tool_top_mode, TOOL_TOP_PEN_COLOR);
}

TEST_F(ColorDialogTest, CustomColoursStartWhiteAndPersist) {
    for (std::uint32_t c : color_dialog_state.custom) EXPECT_EQ(c, COLOUR_WHITE);
    answer(0, 0, 3, make_colour(1, 2, 3));  // a custom colour set, the chooser cancelled
    script([](WindowId d) {
        platform::user_click(d, BUTTON_0 + 5);
        platform::user_click(d, platform::IDCANCEL);
    });
    run_color_dialog(0);
    EXPECT_EQ(color_dialog_state.custom[3], make_colour(1, 2, 3));
    EXPECT_EQ(color_dialog_state.custom[4], COLOUR_WHITE);
}

TEST_F(ColorDialogTest, JapaneseTexts) {
    english_ui = 0;
    script([](WindowId d) {
        EXPECT_EQ(platform::get_window_text(d), "色の設定");
        EXPECT_EQ(platform::get_dlg_item_text(d, BUTTON_0 + 8), "← ｱｯﾌﾟｶｯﾄ部(&U)　");
        EXPECT_EQ(platform::get_dlg_item_text(d, TOOL_TOP_PEN_MODE),
                  "工具有効刃をペン番号色で表示");
        platform::user_click(d, platform::IDCANCEL);
    });
    run_color_dialog(0);
}

TEST_F(ColorDialogTest, ColourCommandRedrawsTheViewInTheNewColours) {
    const platform::WindowId window = make_main_window();
    ASSERT_NE(window, 0u);
    answer(make_colour(10, 20, 30));
    script([](WindowId d) {
        platform::user_click(d, BUTTON_0 + 23);  // background
        platform::user_click(d, platform::IDOK);
    });
    platform::send_message(window, platform::WM_COMMAND, CMD_COLOR_SETTINGS, 0);
    EXPECT_EQ(color_table.colors[COLOR_BACKGROUND], make_colour(10, 20, 30));
    const platform::Rect client = platform::get_client_rect(window);
    EXPECT_EQ(platform::surface_pixel(*platform::window_surface(window), client.right / 2,
                                      client.bottom / 2),
              platform::rgb(10, 20, 30));
}

}  // namespace
