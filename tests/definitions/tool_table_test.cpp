// Allocation of the magazine arrays from MAX MAGAZINE and the clearing of one slot.
#include "definitions/tool_table.h"

#include <gtest/gtest.h>

#include "tool_test_support.h"

namespace {

// Checks how the tool table's per-slot arrays are sized and how one slot is emptied. The fixture
// resets the shared modules and allocates a table before each test. The first test then changes
// the magazine setting and allocates again, while the second fills slot 3 and clears it.
class ToolTableTest : public ::testing::Test {
protected:
    void SetUp() override { reset_tool_modules(); }
};

TEST_F(ToolTableTest, SizesFollowMaxMagazine) {
    const struct {
        int setting, max_magazine, highest;
    } cases[] = {
        {200, 200, 11},
        {5, 5, 5},  // the highest tool number never passes the magazine
        {0, 200, 11},
        {-3, 200, 11},
        {2000000000, MAX_MAGAZINE_LIMIT, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        define_settings.max_magazine = c.setting;
        // Allocation runs again without a free in between, so it has to replace the old sizes:
        // setting 200 gives slots 0 to 200, which is 201 entries, and setting 5 then leaves 6.
        // Zero and negative settings fall back to 200.
        ASSERT_EQ(alloc_tool_tables(), 1);
        EXPECT_EQ(tool_table.max_magazine, c.max_magazine);
        EXPECT_EQ(tool_table.slot_count, c.max_magazine + 1);
        EXPECT_EQ(static_cast<int>(tool_table.tool_shapes.size()), c.max_magazine + 1);
        EXPECT_EQ(static_cast<int>(tool_table.tool_used_flags.size()), c.max_magazine + 1);
        EXPECT_EQ(tool_table.highest_tool_number, c.highest);
        EXPECT_EQ(is_tool_slot(c.max_magazine), 1);
        EXPECT_EQ(is_tool_slot(c.max_magazine + 1), 0);
    }
    free_tool_tables();
    EXPECT_EQ(tool_table.slot_count, 0);
    EXPECT_TRUE(tool_table.tool_shapes.empty());
    EXPECT_EQ(is_tool_slot(0), 0);
}

TEST_F(ToolTableTest, ClearSlotKeepsOnlyWhatTheReaderKeeps) {
    // The reference stays usable after the clearing because slot 3 is reset in place and the
    // arrays are not resized.
    ToolShape& s = tool_table.tool_shapes[3];
    s.defined = 1;
    s.type = TOOL_TYPE_BALL;
    s.name = "old";
    tool_table.tool_lengths[3].kind = LENGTH_KIND_LENGTH;
    tool_table.tool_lengths[3].values[0] = 50.0f;
    tool_table.tool_arbors[3].defined = 1;
    tool_table.tool_arbors[3].count = 2;
    tool_table.tool_arbors[3].flags[0] = 1;
    tool_table.tool_feeds[3].tables[FEED_TABLE_UP_CUT].enabled = 1;
    tool_table.tool_limits[3].kind = LIMIT_KIND_LIMITS;
    tool_table.tool_pens[3] = 5;
    clear_tool_slot(3);
    EXPECT_EQ(s.defined, 0);
    EXPECT_EQ(s.type, 0);
    EXPECT_FALSE(s.name.has_value());
    EXPECT_EQ(tool_table.tool_lengths[3].kind, LENGTH_KIND_NONE);
    EXPECT_EQ(tool_table.tool_arbors[3].defined, 0);
    EXPECT_EQ(tool_table.tool_arbors[3].count, 0);
    EXPECT_EQ(tool_table.tool_feeds[3].tables[FEED_TABLE_UP_CUT].enabled, 0);
    EXPECT_EQ(tool_table.tool_limits[3].kind, LIMIT_KIND_NONE);
    EXPECT_EQ(tool_table.tool_pens[3], 0);
    clear_tool_slot(-1);  // no slot: nothing happens
    // The last slot is slot_count - 1, so this is the first number past the table.
    clear_tool_slot(tool_table.slot_count);
}

}  // namespace
