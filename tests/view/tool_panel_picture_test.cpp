// The tool panel's picture, dimension lines, title and strip: the lines each tool type
// gets with their values as the panel prints them, the strip's order around the waiting
// slot, the silhouette's points against the tool's own circle, and the picture kept
// inside its rectangle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "definitions/color_table.h"
#include "definitions/define_settings.h"
#include "definitions/plugin_tool_state.h"
#include "definitions/tool_selection.h"
#include "definitions/tool_table.h"
#include "nc/tool_check_log.h"
#include "platform/drawing/canvas.h"
#include "platform/drawing/text.h"
#include "platform/switches.h"
#include "view/drawing_resources.h"
#include "view/tool_panel_dimensions.h"
#include "view/tool_panel_labels.h"
#include "view/tool_panel_picture.h"
#include "view/tool_strip.h"
#include "workpiece/current_tool.h"
#include "workpiece/engagement_stats.h"

namespace {

using platform::PixelRect;

// Builds a defined shape from the four common measures. Fields that matter to only some types,
// such as corner_height, corner_offset, taper_angle or tip_width, keep their defaults, so a test
// must set them afterwards.
ToolShape shape(int type, float d, float r, float h) {
    ToolShape s;
    s.defined = 1;
    s.type = type;
    s.diameter = d;
    s.corner_radius = r;
    s.length = h;
    return s;
}

// The order of the values matters. As the LENGTH3 test shows, values[0] is printed as 突出, then [1]
// 首下, [2] Tp-L, [3] Aang, [4] Bang and [5] Ｓ径. Entries past the sixth are dropped, and a shorter
// list leaves the rest at their defaults.
ToolLength length_record(int kind, std::vector<float> values) {
    ToolLength l;
    l.kind = kind;
    for (std::size_t i = 0; i < values.size() && i < 6; ++i) l.values[i] = values[i];
    return l;
}

// The texts of the sunken status lines in drawing order.
std::vector<std::string> sunken_texts(const std::vector<std::string>& record) {
    std::vector<std::string> out;
    for (const std::string& line : record) {
        // Both conditions are needed: the record also holds other drawing calls, and a status line
        // counts only if it was drawn sunken.
        if (line.rfind("status_text", 0) != 0 || line.find(" sunken ") == std::string::npos)
            continue;
        // The text runs from after the first quote to before the last character, so the record
        // must end in its closing quote. With the opening quote at q and n bytes of text, the line
        // is q + n + 2 long, hence size - q - 2.
        const std::size_t q = line.find('"');
        out.push_back(line.substr(q + 1, line.size() - q - 2));
    }
    return out;
}

// The drawing functions under test work on global tables and settings, so the fixture puts these
// back before each test. Tests call lines_of to get the dimension texts, or draw into a canvas of
// their own.
class ToolPanelPictureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::reset_drawing();
        reset_define_settings();
        reset_tool_table();
        reset_current_tool();
        reset_plugin_tool_state();
        reset_tool_display_requests();
        reset_engagement_stats();
        reset_color_table();
        reset_drawing_resources();
        reset_tool_panel_labels();
        reset_tool_panel_view();
        // One test switches to English by setting english_ui to 1 and never sets it back. Without
        // this line the Japanese texts expected elsewhere would depend on the order of the tests.
        english_ui = 0;
        batch_mode = 0;
        define_settings.max_magazine = 20;
        alloc_tool_tables();
    }
    void TearDown() override { free_tool_tables(); }

    // Returns only the sunken texts, but keeps the full record in lines_ so that a test can check
    // positions too. Each call overwrites lines_, so a position check belongs right after the call
    // it concerns.
    std::vector<std::string> lines_of(const ToolShape& s, const ToolLength& l = ToolLength{},
                                      const ArborProfile& a = ArborProfile{}) {
        platform::RecordingCanvas rc;
        draw_tool_dimensions(rc.canvas, picture_, s, l, a);
        lines_ = rc.lines;
        return sunken_texts(rc.lines);
    }
    // The expected coordinates follow from this rectangle: the dimension column starts 5 px right
    // of its right edge (75 + 5 = 80) at its top, y 5, and row n starts at 5 + 15n.
    const PixelRect picture_{5, 5, 75, 115};
    std::vector<std::string> lines_;
};

TEST_F(ToolPanelPictureTest, BullToolLinesInBothLanguagesOneLineEvery15Pixels) {
    // Numbers are printed with two decimals, right-aligned to six characters, so 2 becomes "
    // 2.00" and 10 becomes " 10.00". Column widths in the expected strings are therefore
    // significant.
    const ToolShape bull = shape(TOOL_TYPE_BULL, 10.0f, 2.0f, 20.0f);
    const ToolLength len = length_record(LENGTH_KIND_LENGTH, {40.0f});
    EXPECT_EQ(lines_of(bull, len), (std::vector<std::string>{"直径= 10.00", "角Ｒ=  2.00",
                                                             "有効= 20.00", "突出= 40.00"}));
    // The first line spans y 5..20 right of the picture, 80 px wide; the fourth is 45 lower.
    EXPECT_NE(
        std::find(lines_.begin(), lines_.end(), "status_text 80 5 160 20 sunken \"直径= 10.00\""),
        lines_.end());
    EXPECT_NE(
        std::find(lines_.begin(), lines_.end(), "status_text 80 50 160 65 sunken \"突出= 40.00\""),
        lines_.end());
    // The same tool is drawn again, so only the labels may change, while values and order stay.
    // The labels are global, and reset_tool_panel_labels in SetUp brings the Japanese ones back
    // for the next test.
    set_english_tool_panel_labels();
    EXPECT_EQ(lines_of(bull, len), (std::vector<std::string>{"Dia = 10.00", "C-r =  2.00",
                                                             " H  = 20.00", "Len = 40.00"}));
}

// Each case has an empty length record and no holder, so only lines from the shape itself appear.
// The type decides which fields are shown: the radius tool has no 有効 line although its length is
// 10, and the taper tool shows its corner radius as TopR but not its diameter of 6.
TEST_F(ToolPanelPictureTest, EachTypeGetsItsLines) {
    ToolShape radius = shape(TOOL_TYPE_RADIUS, 20.0f, 3.0f, 10.0f);
    radius.corner_height = 4.0f;
    ToolShape taper = shape(TOOL_TYPE_TAPER_BALL, 6.0f, 1.5f, 30.0f);
    taper.taper_angle = 2.0f;
    taper.taper_limit = 8.0f;
    ToolShape inverted = shape(TOOL_TYPE_GENERAL, 12.0f, -1.0f, 15.0f);
    inverted.corner_height = 0.5f;
    ToolShape oval = shape(TOOL_TYPE_OVAL, 10.0f, 1.0f, 25.0f);
    // The two radii come from the fields crosswise to their setting order here: BRad prints
    // corner_offset (6) and ARad prints corner_height (2), with ARad drawn first.
    oval.corner_offset = 6.0f;
    oval.corner_height = 2.0f;
    ToolShape vertical = shape(TOOL_TYPE_VERTICAL, 16.0f, 0.0f, 12.0f);
    vertical.tip_width = 1.25f;
    // Left without the defined flag that shape() sets, so the panel must print no lines at all,
    // not even zero values.
    ToolShape undefined;
    struct Case {
        ToolShape s;
        std::vector<std::string> lines;
    } cases[] = {
        {radius, {"直径= 20.00", "角Ｒ=  3.00", "内高=  4.00"}},
        {taper, {"TopR=  1.50", "側角=  2.00", "上径=  8.00", "有効= 30.00"}},
        {inverted, {"直径= 12.00", "角Ｒ= -1.00", "Ｆ高=  0.50", "有効= 15.00"}},
        {oval, {"直径= 10.00", "ARad=  2.00", "BRad=  6.00", "角Ｒ=  1.00", "有効= 25.00"}},
        {vertical, {"直径= 16.00", "Cp-w=  1.25", "有効= 12.00"}},
        {shape(TOOL_TYPE_BALL, 8.0f, 4.0f, 16.0f), {"直径=  8.00", "有効= 16.00"}},
        {undefined, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(lines_of(c.s), c.lines) << c.s.type;
}

TEST_F(ToolPanelPictureTest, LengthRecordLinesAsFarAsThePanelHasRoom) {
    // After two lines (y = 20) a LENGTH3 record shows all six of its lines.
    const ToolLength three = length_record(LENGTH_KIND_LENGTH3, {50, 30, 8, 3, 4, 12});
    // The record's first value, 50, is printed last, as 突出, after the neck, taper and shank lines.
    EXPECT_EQ(
        lines_of(shape(TOOL_TYPE_BALL, 8.0f, 4.0f, 16.0f), three),
        (std::vector<std::string>{"直径=  8.00", "有効= 16.00", "首下= 30.00", "Tp-L=  8.00",
                                  "Aang=  3.00", "Bang=  4.00", "Ｓ径= 12.00", "突出= 50.00"}));
    // After three lines (y = 35) a LENGTH2 record has room for four more.
    const ToolLength two = length_record(LENGTH_KIND_LENGTH2, {45, 25, 5, 0, 0, 10});
    // The bull tool's own three lines (直径, 角Ｒ, 有効) come first, so the comparison starts at begin()
    // + 3. The two angles at values[3] and values[4] get no line for a LENGTH2 record.
    const std::vector<std::string> got = lines_of(shape(TOOL_TYPE_BULL, 10.0f, 2.0f, 20.0f), two);
    EXPECT_EQ(
        std::vector<std::string>(got.begin() + 3, got.end()),
        (std::vector<std::string>{"首下= 25.00", "Tp-L=  5.00", "Ｓ径= 10.00", "突出= 45.00"}));
}

TEST_F(ToolPanelPictureTest, HolderColumnRightOfTheDimensions) {
    ArborProfile a;
    a.defined = 1;
    a.count = 3;
    a.diameters[0] = 20.0f;
    a.lengths[0] = 15.0f;
    // A section with zero diameter is left out together with its length of 5, but it still uses up
    // its number: the next section appears as D3 and H3, not D2.
    a.diameters[1] = 0.0f;  // not shown
    a.lengths[1] = 5.0f;
    a.diameters[2] = 40.0f;
    a.lengths[2] = 30.0f;
    const std::vector<std::string> got =
        lines_of(shape(TOOL_TYPE_FLAT, 10.0f, 0.0f, 20.0f), ToolLength{}, a);
    EXPECT_EQ(got, (std::vector<std::string>{"直径= 10.00", "有効= 20.00", "D1= 20.00", "H1= 15.00",
                                             "D3= 40.00", "H3= 30.00"}));
    // The holder lines do not continue below the tool's. They start a new column at the top, at x
    // 160, where the 80 px wide dimension column that began at x 80 ends.
    EXPECT_NE(
        std::find(lines_.begin(), lines_.end(), "status_text 160 5 230 20 sunken \"D1= 20.00\""),
        lines_.end());
}

TEST_F(ToolPanelPictureTest, KindNamesAndTitle) {
    ToolShape named = shape(TOOL_TYPE_BALL, 6.0f, 3.0f, 10.0f);
    named.name = "R3 finisher";
    ToolShape oval = shape(TOOL_TYPE_OVAL, 10.0f, 1.0f, 25.0f);
    // The limit itself still counts as the plain oval: 5.0 equals half of diameter 10. At 5.5 the
    // name changes to the composite ellipse.
    oval.corner_offset = 5.0f;  // not above D/2
    EXPECT_EQ(format_tool_type_name(ToolShape{}), "工具無し");
    EXPECT_EQ(format_tool_type_name(named), "R3 finisher");
    EXPECT_EQ(format_tool_type_name(oval), "オーバルミル");
    oval.corner_offset = 5.5f;
    EXPECT_EQ(format_tool_type_name(oval), "複合楕円ミル");
    // A type number with no name of its own falls back to a general name rather than an empty one.
    EXPECT_EQ(format_tool_type_name(shape(42, 1.0f, 0.0f, 1.0f)), "その他の工具");
    ArborProfile holder;
    holder.defined = 1;
    const ToolShape bull = shape(TOOL_TYPE_BULL, 10.0f, 2.0f, 20.0f);
    // The bull shape has no name, so the title begins with its type name. The second call, with
    // both flags true, drops the file name and ends in " *".
    EXPECT_EQ(tool_panel_title(bull, holder, false, "tools.ttl", 0.5, false),
              "ブルエンドミル(保持具定義有り) in tools.ttl 移動ピッチ=0.50");
    english_ui = 1;
    EXPECT_EQ(format_tool_type_name(ToolShape{}), "No Tool");
    EXPECT_EQ(tool_panel_title(bull, ArborProfile{}, true, "tools.ttl", 1.25, true),
              "Bull End mill(None Arbor) Move Pitch=1.25 *");
}

TEST_F(ToolPanelPictureTest, StripCountsFromTheWaitingSlotAndWraps) {
    std::vector<int> shown;
    // The waiting slot sits at position 5, so position i shows 2 + i - 5, wrapped into 1 to 20.
    // Position 0 gives -3, which becomes 17, and position 3 gives 0, which becomes 20, since there
    // is no slot 0.
    for (int i = 0; i < STRIP_SLOT_COUNT; ++i) shown.push_back(strip_slot_number(2, i, 20));
    EXPECT_EQ(shown, (std::vector<int>{17, 18, 19, 20, 1, 2, 3, 4, 5, 6, 7}));
    // The other end of the wrap: 20 + 10 - 5 = 25, which becomes 5. The next check needs no wrap,
    // as 6 + 0 - 5 = 1.
    EXPECT_EQ(strip_slot_number(20, 10, 20), 5);
    EXPECT_EQ(strip_slot_number(6, 0, 11), 1);
}

// Every point of the silhouette's corner lies on the tool's corner circle, the cutting part
// never reaches beyond the tool's radius and heights only grow.
TEST_F(ToolPanelPictureTest, BullSilhouetteFollowsItsCornerCircle) {
    tool_table.tool_shapes[3] = shape(TOOL_TYPE_BULL, 10.0f, 2.0f, 20.0f);
    tool_table.tool_lengths[3] = length_record(LENGTH_KIND_LENGTH, {40.0f});
    // The silhouette is computed from current_tool and cutter_geometry, so the slot must be filled
    // before it is selected.
    select_tool(3, 0, 0.0);
    const double scale = 4.0;
    const PicturePoints p = tool_silhouette_points(current_tool.shape, current_tool.length,
                                                   cutter_geometry, 40.0, scale);
    // An assertion that ends the test, because front() and back() on an empty list would be
    // undefined.
    ASSERT_GE(p.size(), 5u);
    EXPECT_EQ(p.front(), (platform::PixelPoint{0, 0}));
    EXPECT_EQ(p.back(), (platform::PixelPoint{20, 160}));  // (5, 40) mm at 4 px/mm
    int corner_points = 0;
    for (std::size_t k = 1; k < p.size(); ++k) {
        EXPECT_GE(p[k].y, p[k - 1].y);
        EXPECT_LE(p[k].x, 20);
        // Points at y 0 belong to the flat bottom and those at y 8 (2 mm at 4 px/mm) or higher to
        // the flank, so only heights strictly between are measured against the circle.
        if (p[k].y > 0 && p[k].y < 8) {  // the corner: centre (3, 2) mm, radius 2 mm
            ++corner_points;
            // In pixels the centre is (12, 8) and the radius 8. Rounding a point to the nearest
            // pixel moves it by at most about 0.71, which the tolerance of 0.75 covers.
            EXPECT_NEAR(std::hypot(p[k].x - 12.0, p[k].y - 8.0), 8.0, 0.75) << k;
        }
    }
    // Without a minimum count the circle check would also pass if no corner points were produced.
    EXPECT_GE(corner_points, 5);
}

TEST_F(ToolPanelPictureTest, PictureStaysInsideItsRectangleAndMirrorsItsOutline) {
    tool_table.tool_shapes[1] = shape(TOOL_TYPE_BALL, 10.0f, 5.0f, 20.0f);
    select_tool(1, 0, 0.0);
    create_gdi_resources();
    platform::Surface surface;
    surface.ensure_size(120, 140);
    surface.fill(0x123456);
    platform::Canvas c;
    platform::init_canvas(c, &surface);
    const PixelRect rect{10, 10, 90, 130};
    ToolPictureInput in;
    in.tool_number = 1;
    // The input holds pointers into current_tool and cutter_geometry, so no other tool may be
    // selected until the picture is drawn.
    in.shape = &current_tool.shape;
    in.length = &current_tool.length;
    in.arbor = &current_tool.arbor;
    in.geometry = &cutter_geometry;
    in.pen = 1;
    draw_tool_picture(c, rect, in);
    const platform::Color pen = view_colour(color_table.colors[COLOR_PEN1]);
    const int x0 = (rect.left + rect.right) / 2;
    int outline = 0, lowest = 0;
    for (int y = 0; y < surface.height; ++y) {
        for (int x = 0; x < surface.width; ++x) {
            const platform::Color p = platform::surface_pixel(surface, x, y);
            // The rectangle is half-open: x 90 and y 130 already count as outside and must keep
            // the background colour.
            const bool inside =
                x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
            if (!inside) {
                EXPECT_EQ(p, 0x123456u) << x << "," << y;
            }
            if (p != pen || !inside) continue;
            ++outline;
            lowest = std::max(lowest, y);
            // Both halves are rasterised on their own: a mirrored pixel may step by one.
            const int m = 2 * x0 - x;
            EXPECT_TRUE(platform::surface_pixel(surface, m, y) == pen ||
                        platform::surface_pixel(surface, m - 1, y) == pen ||
                        platform::surface_pixel(surface, m + 1, y) == pen)
                << x << "," << y;
        }
    }
    EXPECT_GT(outline, 100);
    // The tip sits 5 px above the rectangle's bottom (under the tip mark's frame).
    EXPECT_GE(lowest, rect.bottom - 5 - 2);
    EXPECT_LE(lowest, rect.bottom - 5);
}

TEST_F(ToolPanelPictureTest, StripMarksTheCurrentAndTheWaitingSlot) {
    tool_table.highest_tool_number = 20;
    tool_table.tool_shapes[4] = shape(TOOL_TYPE_FLAT, 10.0f, 0.0f, 20.0f);
    tool_table.current_tool_number = 4;
    tool_table.shown_tool_number = 2;
    select_tool(4, 0, 0.0);
    for (int i = 0; i < STRIP_SLOT_COUNT; ++i)
        tool_panel_view.slot_rects[i] = PixelRect{i * 30, 0, i * 30 + 29, 60};
    platform::RecordingCanvas rc;
    draw_tool_strip_on(rc.canvas, STRIP_ONLY);
    auto has = [&](const std::string& line) {
        return std::find(rc.lines.begin(), rc.lines.end(), line) != rc.lines.end();
    };
    // Slot 4 is at strip position 7 (2 + 7 - 5): grey with "使用中"; slot 2 waits in the middle.
    EXPECT_TRUE(has("fill_rect 210 0 239 60 solid #808080"));
    EXPECT_TRUE(has("draw_text 210 15 239 45 1 \"使用中\""));
    EXPECT_TRUE(has("draw_text 150 25 179 55 1 \"待機中\""));
    EXPECT_TRUE(has("draw_text 2 1 29 60 0 \"17\""));
    // A tool the NC program supplied greys every slot and shows "TMP".
    plugin_tool_state.plugin_tool_active = 1;
    // A fresh recorder is used so that lines from the first drawing cannot satisfy the check for
    // "TMP".
    platform::RecordingCanvas tmp;
    draw_tool_strip_on(tmp.canvas, STRIP_ONLY);
    EXPECT_NE(std::find(tmp.lines.begin(), tmp.lines.end(), "draw_text 150 15 179 45 1 \"TMP\""),
              tmp.lines.end());
    // Drawing the strip leaves the current tool as it was.
    EXPECT_EQ(current_tool.shape.type, TOOL_TYPE_FLAT);
}

}  // namespace
