// The tool display: profiles worked out by hand from the tool's shape (the geometry comes
// from the real tool selection), the pens of the meridians and rings, the plan view's
// circles, and the box property that erasing needs: every pixel the tool changes lies in
// its box, so copying the memory picture back over the box leaves no trace of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "definitions/machine_definition.h"
#include "definitions/tool_selection.h"
#include "definitions/tool_table.h"
#include "platform/drawing/canvas_record.h"
#include "view/tool_drawing.h"
#include "view/tool_mesh.h"
#include "view/tool_screen_box.h"
#include "view_test_support.h"
#include "workpiece/machine_position.h"

namespace {

using view_test::ViewTest;

struct ToolSpec {
    int type = TOOL_TYPE_BALL;
    float diameter = 10.0f;
    float corner_radius = 5.0f;
    float length = 20.0f;
    float tip_width = 0.0f;
    ToolLength length_record;
    ArborProfile arbor;
};

class ToolDisplayTest : public ViewTest {
  protected:
    void SetUp() override {
        ViewTest::SetUp();
        reset_define_settings();
        reset_tool_table();
        reset_machine_definition();
        reset_tool_display_requests();
        alloc_tool_tables();
        make_view(400, 300);
        make_block(100.0, 100.0, 30.0, 1.0);
    }
    void TearDown() override {
        free_tool_mesh();
        free_tool_tables();
        ViewTest::TearDown();
    }
    // Puts the tool into slot 1, selects it and builds its profile.
    static void use_tool(const ToolSpec& t) {
        ToolShape& s = tool_table.tool_shapes[1];
        s = ToolShape{};
        s.defined = 1;
        s.type = t.type;
        s.diameter = t.diameter;
        s.corner_radius = t.corner_radius;
        s.length = t.length;
        s.tip_width = t.tip_width;
        tool_table.tool_lengths[1] = t.length_record;
        tool_table.tool_arbors[1] = t.arbor;
        tool_table.current_tool_number = 1;
        select_tool(1, 0, 0.0);
        build_tool_profile(t.arbor);
    }
    static std::vector<std::pair<double, double>> profile() {
        std::vector<std::pair<double, double>> out;
        for (int k = 0; k < tool_mesh.count; ++k) out.emplace_back(tool_mesh.r[k], tool_mesh.z[k]);
        return out;
    }
    static void expect_profile(const std::vector<std::pair<double, double>>& want) {
        const auto got = profile();
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t k = 0; k < want.size(); ++k) {
            EXPECT_NEAR(got[k].first, want[k].first, 1e-5) << "point " << k;
            EXPECT_NEAR(got[k].second, want[k].second, 1e-5) << "point " << k;
        }
    }
    // Recorded segments per pen colour: counts of 2-point polylines after each "pen" line.
    static int segments_in(const std::vector<std::string>& lines, platform::Color color) {
        const std::string pen = "pen solid 1 " + platform::color_text(color);
        int count = 0;
        bool in = false;
        for (const std::string& l : lines) {
            if (l.rfind("pen ", 0) == 0) in = l == pen;
            if (in && l.rfind("polyline", 0) == 0 && std::count(l.begin(), l.end(), '(') == 2)
                ++count;
        }
        return count;
    }
};

ToolLength length_record(int kind, std::initializer_list<float> values) {
    ToolLength l;
    l.kind = kind;
    int k = 0;
    for (float v : values) l.values[k++] = v;
    return l;
}

TEST_F(ToolDisplayTest, BallWithoutLengthRecordRisesToSixTimesItsRadius) {
    use_tool(ToolSpec{});
    // Corner arc of radius 5 centred on the axis at height 5, five points one pitch apart.
    expect_profile({{0, 0}, {1, 0.10102}, {2, 0.41742}, {3, 1}, {4, 2}, {5, 5}, {5, 20}, {5, 30}});
    EXPECT_EQ(tool_mesh.cutting_count, 7);
    EXPECT_EQ(tool_mesh.holder_start, 8);
    // Ring 2, point 9 (90 degrees) lies at (0, r).
    EXPECT_NEAR(tool_mesh.mesh_x[2 * 36 + 9], 0.0, 1e-12);
    EXPECT_NEAR(tool_mesh.mesh_y[2 * 36 + 9], 2.0, 1e-12);
}

TEST_F(ToolDisplayTest, ProfilesOfLengthRecordsAndHolders) {
    struct Case {
        const char* name;
        ToolSpec tool;
        std::vector<std::pair<double, double>> points;
        int cutting_count, holder_start;
    };
    ToolSpec flat{TOOL_TYPE_FLAT, 10.0f, 0.0f, 20.0f, 0.0f, {}, {}};
    flat.length_record = length_record(LENGTH_KIND_LENGTH, {40});
    ToolSpec held = flat;
    held.arbor.defined = 1;
    held.arbor.kind = ARBOR_KIND_ARBOR;
    held.arbor.count = 2;
    held.arbor.diameters[0] = 20, held.arbor.diameters[1] = 30;
    held.arbor.lengths[0] = 10, held.arbor.lengths[1] = 15;
    ToolSpec conical = held;
    conical.arbor.kind = ARBOR_KIND_ARBOR2;
    ToolSpec shank{TOOL_TYPE_FLAT, 10.0f, 0.0f, 20.0f, 0.0f, {}, {}};
    shank.length_record = length_record(LENGTH_KIND_LENGTH2, {60, 25, 5, 0, 0, 16});
    ToolSpec vertical{TOOL_TYPE_VERTICAL, 10.0f, 0.0f, 20.0f, 2.0f, {}, {}};
    const Case cases[] = {
        {"flat to the projection length", flat, {{0, 0}, {5, 0}, {5, 20}, {5, 40}}, 3, 4},
        {"stepped holder sections",
         held,
         {{0, 0}, {5, 0}, {5, 20}, {5, 40}, {10, 40}, {10, 50}, {15, 50}, {15, 65}},
         3,
         4},
        {"conical holder sections",
         conical,
         {{0, 0}, {5, 0}, {5, 20}, {5, 40}, {10, 50}, {15, 65}},
         3,
         4},
        // The flank stops at the shank start (25 > 20 keeps 20), the cone rises 5 to r 8.
        {"LENGTH2 shank cone", shank, {{0, 0}, {5, 0}, {5, 20}, {5, 25}, {8, 30}, {8, 60}}, 3, 6},
        {"vertical tool's tip", vertical, {{0, 0}, {3, 0}, {5, 0}, {5, 20}, {5, 30}}, 4, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        use_tool(c.tool);
        expect_profile(c.points);
        EXPECT_EQ(tool_mesh.cutting_count, c.cutting_count);
        EXPECT_EQ(tool_mesh.holder_start, c.holder_start);
    }
}

TEST_F(ToolDisplayTest, ObliqueBallDrawsCuttingPartInToolTopAndShankInToolSide) {
    fit_at(315.0f, 45.0f);
    use_tool(ToolSpec{});
    machine_position.program_position[0] = 50.0;
    machine_position.program_position[1] = 50.0;
    machine_position.program_position[2] = 30.0;
    platform::RecordingCanvas rc(&view_bitmap.picture);
    project_tool_mesh(machine_position.program_position);
    draw_tool(rc.canvas);
    // Six ring pairs of the cutting part and one of the shank, 36 meridians each.
    EXPECT_EQ(segments_in(rc.lines, drawing_pens.tool_top.color), 6 * 36);
    EXPECT_EQ(segments_in(rc.lines, drawing_pens.tool_side.color), 36);
    // The one ring: the cutting part's top (ring 6, height 20) as a closed 37-point line.
    int rings = 0;
    for (const std::string& l : rc.lines)
        if (l.rfind("polyline", 0) == 0 && std::count(l.begin(), l.end(), '(') == 37) ++rings;
    EXPECT_EQ(rings, 1);
}

TEST_F(ToolDisplayTest, PlanViewDrawsRingsAsCircles) {
    fit_at(0.0f, 0.0f);
    view_state.scale = 3.7;
    use_tool(ToolSpec{});
    const double p[3] = {50.0, 50.0, 30.0};
    platform::RecordingCanvas rc(&view_bitmap.picture);
    project_tool_mesh(p);
    draw_tool(rc.canvas);
    int tip_x = 0, tip_y = 0;
    project_to_screen_int(50.0, 50.0, 30.0, &tip_x, &tip_y);
    // Radius trunc(5 x 3.7) = 18: the circle's box runs from tip - 18 to tip + 18 inclusive.
    const std::string circle = "ellipse " + platform::rect_text(platform::PixelRect{
                                                tip_x - 18, tip_y - 18, tip_x + 19, tip_y + 19});
    EXPECT_NE(std::find(rc.lines.begin(), rc.lines.end(), circle), rc.lines.end());
}

// Every pixel the tool drew lies inside its box; in the plan view too, where a holder
// wider than the top of the tool makes rings wider than the last profile radius.
TEST_F(ToolDisplayTest, EveryDrawnPixelLiesInTheToolBox) {
    ToolSpec wide{TOOL_TYPE_FLAT, 10.0f, 0.0f, 20.0f, 0.0f, {}, {}};
    wide.length_record = length_record(LENGTH_KIND_LENGTH, {40});
    wide.arbor.defined = 1;
    wide.arbor.kind = ARBOR_KIND_ARBOR2;
    wide.arbor.count = 2;
    wide.arbor.diameters[0] = 40, wide.arbor.diameters[1] = 16;
    wide.arbor.lengths[0] = 10, wide.arbor.lengths[1] = 10;
    const float views[][2] = {{0.0f, 0.0f}, {315.0f, 45.0f}, {30.0f, 80.0f}};
    for (const auto& v : views) {
        SCOPED_TRACE(testing::Message() << "azimuth " << v[0] << " tilt " << v[1]);
        fit_at(v[0], v[1]);
        use_tool(wide);
        platform::Surface s;
        ASSERT_EQ(s.ensure_size(400, 300), 1);
        s.fill(0xFFFFFF);
        platform::Canvas c;
        platform::init_canvas(c, &s);
        const double p[3] = {50.0, 50.0, 20.0};
        project_tool_mesh(p);
        draw_tool(c);
        const ToolScreenBox& b = tool_screen_box;
        int drawn = 0;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x) {
                if (platform::surface_pixel(s, x, y) == 0xFFFFFF) continue;
                ++drawn;
                EXPECT_TRUE(x >= b.min_x && x <= b.max_x && y >= b.min_y && y <= b.max_y)
                    << "pixel " << x << "," << y;
            }
        EXPECT_GT(drawn, 0);
    }
}

// Moving the tool restores the old place from the memory picture: afterwards the window
// differs from the picture only inside the new box.
TEST_F(ToolDisplayTest, RedrawLeavesNoTraceOfTheOldTool) {
    fit_at(0.0f, 0.0f);
    use_tool(ToolSpec{});
    view_bitmap.picture.fill(0x123456);
    platform::Surface window;
    ASSERT_EQ(window.ensure_size(400, 300), 1);
    window.fill(0x123456);
    platform::Canvas c;
    platform::init_canvas(c, &window);
    const double a[3] = {30.0, 30.0, 20.0}, b[3] = {70.0, 60.0, 20.0};
    redraw_tool(c, view_bitmap.picture, a);
    redraw_tool(c, view_bitmap.picture, b);
    const ToolScreenBox& box = tool_screen_box;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) {
            if (platform::surface_pixel(window, x, y) == 0x123456) continue;
            ASSERT_TRUE(x >= box.min_x && x <= box.max_x && y >= box.min_y && y <= box.max_y)
                << "pixel " << x << "," << y;
        }
}

TEST_F(ToolDisplayTest, UndefinedToolDrawsNothingButStillCopiesTheDeferredArea) {
    fit_at(315.0f, 45.0f);
    tool_screen_box = ToolScreenBox{200, 100, 190, 90};  // a deferred changed area
    platform::RecordingCanvas rc(&view_bitmap.picture);
    const double p[3] = {50.0, 50.0, 30.0};
    redraw_tool(rc.canvas, view_bitmap.picture, p);
    ASSERT_EQ(rc.lines.size(), 1u);
    EXPECT_EQ(rc.lines[0], "copy 190 90 11 13 from 190 90");
}

}  // namespace
