// The tool display's profile for the shapes of the tool file that need more than a bottom,
// a corner and a flank: the oval bottom with and without its corner arc, the radius form,
// an inverted corner, the neck and shank of LENGTH3 and LENGTH3A, the ARBOR3 holder, and
// the attachment boxes over the holder. The tools are read from a tool file, so each
// profile rests on the reader's records and the real tool selection; every figure below
// is worked out by hand from the tool's numbers at a grid pitch of 1 mm.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "definitions/data_file.h"
#include "definitions/definition_files.h"
#include "definitions/machine_definition.h"
#include "definitions/tool_selection.h"
#include "definitions/tool_table.h"
#include "definitions/ttl_reader.h"
#include "view/tool_drawing.h"
#include "view/tool_mesh.h"
#include "view_test_support.h"
#include "workpiece/grid_config.h"

namespace {

using view_test::ViewTest;
using Profile = std::vector<std::pair<double, double>>;

class ToolProfileTest : public ViewTest {
  protected:
    void SetUp() override {
        ViewTest::SetUp();
        reset_tool_table();
        reset_machine_definition();
        reset_tool_display_requests();
        reset_definition_files();
        grid_config = GridConfig{};
        alloc_tool_tables();
        make_view(400, 300);
        make_block(100.0, 100.0, 30.0, 1.0);
        definition_files.tool.name = resolve_data_file(KIRNEX_FIXTURES, "tool_profiles.ttl");
        read_ttl_file();
        ASSERT_EQ(definition_files.tool.watch_state, WATCH_READ);
    }
    void TearDown() override {
        free_tool_mesh();
        free_tool_tables();
        ViewTest::TearDown();
    }
    // Makes slot n current and builds its picture from the slot's holder.
    static void show_tool(int n) {
        tool_table.current_tool_number = n;
        select_tool(n, 0, 0.0);
        build_tool_profile(tool_table.tool_arbors[n]);
    }
};

TEST_F(ToolProfileTest, ProfilesOfTheToolFileShapes) {
    struct Case {
        const char* name;
        int slot;
        Profile points;
        int cutting_count, holder_start;
    };
    const Case cases[] = {
        // OVAL 10, 3, 5: ellipse a = 5 across, b = 3 high; r1 = 5, n = trunc(5 / 1) = 5;
        // z = (1 - sqrt(1 - r^2 / 25)) x 3, and b itself at r = a.
        {"oval",
         1,
         {{0, 0}, {1, 0.0606123}, {2, 0.2504546}, {3, 0.6}, {4, 1.2}, {5, 3}, {5, 20}, {5, 30}},
         7,
         8},
        // OVALR 10, 3, 6, 2: a = 6 > D/2, corner R 2 centred at rho = 5 - 2 = 3. The
        // corner circle touches the ellipse at r1 = 3.7406875 (the point whose inward
        // normal, 2 mm long, ends at rho = 3), so the oval tangent height is
        // 3 - 3 sqrt(1 - r1^2/36) = 0.6544053 and zeta = 0.6544053 + sqrt(4 - 0.7406875^2)
        // = 2.5121949. Ellipse: n = trunc(3.74) = 3, taken as 4, r = k r1 / 4. Corner:
        // m = trunc(5 - 3.74) = 1, clamped to 2: r = 4.3703437, then 5 (z = zeta).
        {"oval with a corner",
         2,
         {{0, 0},
          {0.9351719, 0.0366635},
          {1.8703437, 0.1494819},
          {2.8055156, 0.3481571},
          {3.7406875, 0.6544053},
          {4.3703437, 1.0554320},
          {5, 2.5121949},
          {5, 20},
          {5, 30}},
         8,
         9},
        // RADIUS 20, 4, 2: e = 10 - 4 - sqrt(16 - 4) = 2.5358984, zeta = R = 4. The tip
        // lies at the flat's height f = 2; the arc r = 2 + 0.8 k, skipping r <= e (k = 0),
        // z = 4 (1 - sqrt(1 - (1 - k/5)^2)) and 4 at k = 10; then LENGTH 30.
        {"radius form, flat above the corner centre",
         3,
         {{0, 2},
          {2.5358984, 2},
          {2.8, 1.6},
          {3.6, 0.8},
          {4.4, 0.3339394},
          {5.2, 0.0808164},
          {6, 0},
          {6.8, 0.0808164},
          {7.6, 0.3339394},
          {8.4, 0.8},
          {9.2, 1.6},
          {10, 4},
          {10, 30}},
         12,
         13},
        // RADIUS 20, 3, 5: R < f gives e = 10 - 2 x 3 = 4 and the step down (4, 3); the arc
        // r = 4 + 0.6 k from k = 1, z = 3 (1 - sqrt(1 - (1 - k/5)^2)); no length record:
        // the top is 6 x 10.
        {"radius form, flat below the arc's top",
         4,
         {{0, 5},
          {4, 5},
          {4, 3},
          {4.6, 1.2},
          {5.2, 0.6},
          {5.8, 0.2504546},
          {6.4, 0.0606123},
          {7, 0},
          {7.6, 0.0606123},
          {8.2, 0.2504546},
          {8.8, 0.6},
          {9.4, 1.2},
          {10, 3},
          {10, 60}},
         13,
         14},
        // BULL 10, -2: a general tool with f = 2; bottom to r1 = 5 - 2 = 3, then the
        // concave arc from k = 0: n = trunc(2 / 1) = 2, clamped to 5, r = 3 + 0.4 k,
        // z = (2 - 2) + sqrt(4 - (5 - r)^2).
        {"inverted corner",
         5,
         {{0, 0},
          {3, 0},
          {3, 0},
          {3.4, 1.2},
          {3.8, 1.6},
          {4.2, 1.8330303},
          {4.6, 1.9595918},
          {5, 2},
          {5, 20},
          {5, 30}},
         9,
         10},
        // FLAT 6, 10 with LENGTH3 60, 15, 10, 2, 30, 16: the flank stops at min(15, 10);
        // the neck widens at 2 degrees over 10 mm to 3 + 10 tan 2 = 3.3492077, the shank
        // cone at 30 degrees (slope 1/tan 30) reaches r 8 at
        // 25 + (8 - 3.3492077) x 1.7320508 = 33.0554086; the neck and shank are tool side.
        {"LENGTH3 neck and shank",
         6,
         {{0, 0}, {3, 0}, {3, 10}, {3, 15}, {3.3492077, 25}, {8, 33.0554086}, {8, 60}},
         3,
         7},
        // FLAT 6, 40 with LENGTH3A: the same neck and cone, the shank cylinder up to the
        // cutting length 40 (the cone's top 33.06 lies below it), all of it cutting part.
        {"LENGTH3A neck and shank in the cutting part",
         7,
         {{0, 0}, {3, 0}, {3, 15}, {3, 15}, {3.3492077, 25}, {8, 33.0554086}, {8, 40}, {8, 60}},
         7,
         8},
        // ARBOR3 20, (10, 0, 30), (15, 1, 16) on LENGTH 40: section 0 a cylinder of 20
        // from 40 to 50 with a step out to 30, section 1 a cone from 30 down to 16 at 65.
        {"ARBOR3 holder",
         8,
         {{0, 0}, {5, 0}, {5, 20}, {5, 40}, {10, 40}, {10, 50}, {15, 50}, {8, 65}},
         3,
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        show_tool(c.slot);
        ASSERT_EQ(tool_mesh.count, static_cast<int>(c.points.size()));
        for (std::size_t k = 0; k < c.points.size(); ++k) {
            EXPECT_NEAR(tool_mesh.r[k], c.points[k].first, 1e-5) << "point " << k;
            EXPECT_NEAR(tool_mesh.z[k], c.points[k].second, 1e-5) << "point " << k;
        }
        EXPECT_EQ(tool_mesh.cutting_count, c.cutting_count);
        EXPECT_EQ(tool_mesh.holder_start, c.holder_start);
    }
}

// SQUARE 50, 100, 30, 40 over a flat whose profile tops out at its projection length 40:
// with the tip at z 10 the first box spans z 50..150 at +-25 mm around the axis, the second
// 150..190 at +-15. ARBOR CLEARANCE widens the checked attachment, not the drawn one.
TEST_F(ToolProfileTest, AttachmentBoxesStackOnTheTopOfTheProfile) {
    MachineDefinition& md = machine_definition;
    md.attachment_count = 1;
    md.attachment_ids[0] = 3;
    md.ini_attachment = 3;
    Attachment& a = md.attachments[3];
    a.shape = ATTACHMENT_SHAPE_SQUARE;
    a.count = 2;
    a.widths[0] = 50, a.lengths[0] = 100;
    a.widths[1] = 30, a.lengths[1] = 40;
    fit_at(315.0f, 45.0f);
    show_tool(9);
    define_settings.arbor_clearance_mode = CLEARANCE_YES;
    select_tool(9, 0, 1.0);
    ASSERT_FLOAT_EQ(current_tool.attachment.widths[0], 52.0f);  // the checks see 2 x 1 more
    const double tip[3] = {50.0, 50.0, 10.0};
    project_tool_mesh(tip);
    ASSERT_EQ(tool_mesh.attachment_sections, 2);
    struct Box {
        double half, bottom, top;
    };
    const Box boxes[2] = {{25.0, 50.0, 150.0}, {15.0, 150.0, 190.0}};
    for (int i = 0; i < 2; ++i) {
        const Box& b = boxes[i];
        const double xs[4] = {50 - b.half, 50 + b.half, 50 + b.half, 50 - b.half};
        const double ys[4] = {50 - b.half, 50 - b.half, 50 + b.half, 50 + b.half};
        for (int c = 0; c < 8; ++c) {
            SCOPED_TRACE(testing::Message() << "section " << i << " corner " << c);
            int x = 0, y = 0;
            project_to_screen_int(xs[c % 4], ys[c % 4], c < 4 ? b.bottom : b.top, &x, &y);
            EXPECT_EQ(tool_mesh.attachment_x[i][c], x);
            EXPECT_EQ(tool_mesh.attachment_y[i][c], y);
        }
    }
}

}  // namespace
