// The tool file reader over its fixtures: slot lines and their keywords, the default
// holder, arbor files, the post-pass, TOOL BASE POINT, the start tool and the watch state.
#include "definitions/ttl_reader.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <string>

#include "definitions/ttl_keywords.h"
#include "tool_test_support.h"

namespace {

// Loads tool files from the fixtures folder and compares the global tool table with the values
// expected for their lines. A test sets switches and settings first, because the reader takes them
// into account while it loads, then calls load_tool_fixture, which resolves the name and runs
// read_ttl_file. Results are read back from the slots through the three accessors, and from the
// file watch state, the current tool and the display requests. These are globals shared by the
// tests, so SetUp resets them and allocates a new table before each one.
class TtlReaderTest : public ::testing::Test {
protected:
    void SetUp() override { reset_tool_modules(); }
    // Both switches are globals that outlive the fixture. Without this, a test elsewhere in the
    // same program that does not reset them would run with the English interface or in batch mode.
    void TearDown() override {
        english_ui = 0;
        batch_mode = 0;
    }

    // The accessors look the slot up in the live table on each call, so a check after a second
    // load or a new allocation sees the new contents. Do not hold a returned reference across
    // alloc_tool_tables, which resizes the arrays.
    static const ToolShape& shape(int n) { return tool_table.tool_shapes[n]; }
    static const ToolLength& length(int n) { return tool_table.tool_lengths[n]; }
    static const ArborProfile& arbor(int n) { return tool_table.tool_arbors[n]; }
};

TEST_F(TtlReaderTest, ReadsTheExampleToolFile) {
    load_tool_fixture("ttl_example.ttl");
    EXPECT_EQ(definition_files.tool.watch_state, WATCH_READ);

    EXPECT_EQ(shape(1).defined, 1);
    EXPECT_EQ(shape(1).type, TOOL_TYPE_BULL);
    // The corner offset is the distance from the axis to the centre of the corner arc: half the
    // diameter minus the radius, 10 / 2 - 2 = 3. For a ball the radius uses up the whole half
    // diameter, so its offset is 0.
    EXPECT_FLOAT_EQ(shape(1).corner_offset, 3.0f);
    EXPECT_FLOAT_EQ(shape(1).corner_height, 2.0f);
    ASSERT_TRUE(shape(1).name.has_value());
    EXPECT_EQ(*shape(1).name, "B10R2");
    EXPECT_EQ(length(1).kind, LENGTH_KIND_LENGTH);
    EXPECT_FLOAT_EQ(length(1).values[0], 60.0f);
    EXPECT_EQ(tool_table.tool_pens[1], 3);
    EXPECT_EQ(arbor(1).defined, 1);
    EXPECT_EQ(arbor(1).kind, ARBOR_KIND_ARBOR);
    EXPECT_EQ(arbor(1).count, 1);
    EXPECT_FLOAT_EQ(arbor(1).diameters[0], 40.0f);
    EXPECT_FLOAT_EQ(arbor(1).lengths[0], 30.0f);

    EXPECT_EQ(shape(2).type, TOOL_TYPE_BALL);
    EXPECT_FLOAT_EQ(shape(2).corner_radius, 5.0f);
    EXPECT_FLOAT_EQ(shape(2).corner_height, 5.0f);
    EXPECT_FALSE(shape(2).name.has_value());

    EXPECT_EQ(shape(12).type, TOOL_TYPE_SCRIBER);  // FLAT named "kegaki"
    EXPECT_EQ(length(12).kind, LENGTH_KIND_NONE);  // a scriber keeps no length record...
    EXPECT_EQ(arbor(12).defined, 0);               // ...and so no holder

    EXPECT_EQ(shape(3).defined, 0);
    EXPECT_EQ(tool_table.current_tool_number, 2);
    EXPECT_EQ(tool_table.shown_tool_number, 2);
    // Allocation starts this number at 11 when the magazine is large enough, and defining slot 12
    // raises it.
    EXPECT_EQ(tool_table.highest_tool_number, 12);
    EXPECT_EQ(current_tool.shape.type, TOOL_TYPE_BALL);  // the start tool is selected
}

// Expected values of one slot. The letters d, r, e, f and h stand for diameter, corner_radius,
// corner_offset, corner_height and length, in the order in which the rows list them.
struct ShapeCase {
    int slot;
    int type;
    float d, r, e, f, h;
    const char* name;  // nullptr: no name
};

TEST_F(TtlReaderTest, EveryShapeKeyword) {
    load_tool_fixture("ttl_shapes.ttl");
    const ShapeCase cases[] = {
        {1, TOOL_TYPE_BALL, 10, 5, 0, 5, 30, "C-BALL"},  // CUTTER with D = 2R
        {2, TOOL_TYPE_FLAT, 10, 0, 0, 0, 30, nullptr},
        {3, TOOL_TYPE_BULL, 10, 2, 3, 2, 30, nullptr},
        {4, TOOL_TYPE_GENERAL, 10, 2, 3, 2, 30, nullptr},  // a taper angle of 5
        {5, TOOL_TYPE_GENERAL, 10, 0, 0, 0, 30, nullptr},
        {6, TOOL_TYPE_GENERAL, 8, 0, 4, 0, 40, "ドリル"},
        {8, TOOL_TYPE_VERTICAL, 10, 0, 0, 0, 20, nullptr},
        {9, TOOL_TYPE_OVAL, 10, 1, 6, 3, 20, nullptr},
        {10, TOOL_TYPE_OVAL, 10, 0, 5, 3, 20, nullptr},
        {11, TOOL_TYPE_BALL, 6, 3, 0, 3, 3, "TT"},  // T-THROW: h raised to R
        {13, TOOL_TYPE_RADIUS, 20, 4, 2.5358984f, 2, 4, "RAD"},
        {14, TOOL_TYPE_SCRIBER, 1, 0, 0, 0, 5, nullptr},
        {15, TOOL_TYPE_GENERAL, 10, -2, 0, 2, 30, nullptr},  // BULL with R < 0
        {16, TOOL_TYPE_FLAT, 10, 0, 0, 0, 30, nullptr},
        {17, TOOL_TYPE_GENERAL, 6, 0, 3, 0, 30, "ドリル"},  // BALL after DRILL is no shape
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.slot);
        const ToolShape& s = shape(c.slot);
        EXPECT_EQ(s.type, c.type);
        EXPECT_FLOAT_EQ(s.diameter, c.d);
        EXPECT_FLOAT_EQ(s.corner_radius, c.r);
        // Compared with a tolerance because slot 13's offset is calculated with a square root: 20
        // / 2 - 4 - sqrt(4 x 4 - 2 x 2) = 2.5358984, the same flat width that the shape math test
        // expects for a radius form tool.
        EXPECT_NEAR(s.corner_offset, c.e, 1e-6);
        EXPECT_FLOAT_EQ(s.corner_height, c.f);
        EXPECT_FLOAT_EQ(s.length, c.h);
        if (c.name) {
            ASSERT_TRUE(s.name.has_value());
            EXPECT_EQ(*s.name, c.name);
        } else {
            EXPECT_FALSE(s.name.has_value());
        }
    }
    EXPECT_FLOAT_EQ(shape(4).taper_angle, 5.0f);
    EXPECT_FLOAT_EQ(shape(5).bottom_angle, 45.0f);
    EXPECT_FLOAT_EQ(shape(5).bottom_angle_limit, 2.0f);
    EXPECT_FLOAT_EQ(shape(6).bottom_angle, 31.0f);
    EXPECT_FLOAT_EQ(shape(8).tip_width, 3.0f);
    EXPECT_EQ(arbor(14).defined, 0);
    EXPECT_EQ(tool_table.highest_tool_number, 18);

    // TAPERBALL: the diameter follows from R and the taper angle, the limit is bounded.
    EXPECT_EQ(shape(7).type, TOOL_TYPE_TAPER_BALL);
    EXPECT_NEAR(shape(7).diameter, 3.6653247, 1e-6);
    EXPECT_NEAR(shape(7).taper_limit, 10.6644178, 1e-5);
    EXPECT_EQ(*shape(7).name, "TB");
    // A general cutter with both angles: the taper limit 25 is bounded to 19.5616.
    EXPECT_EQ(shape(18).type, TOOL_TYPE_GENERAL);
    EXPECT_FLOAT_EQ(shape(18).bottom_angle_limit, 1.0f);
    // The bound is the width the flank reaches at the full length. With D 10, bottom angle 30,
    // taper 10 and length 30, as in the shape math test, the bottom cone rises 5 x tan 30 = 2.887.
    // That leaves 27.113 for the flank, and 2 x (5 + 27.113 x tan 10) = 19.5616.
    EXPECT_NEAR(shape(18).taper_limit, 19.5615945, 1e-5);
}

TEST_F(TtlReaderTest, DrillNameFollowsTheInterfaceLanguage) {
    // Set before loading because the default drill name is stored in the slot as the file is read.
    // With the switch at 0, the same slot holds the Japanese name.
    english_ui = 1;
    load_tool_fixture("ttl_shapes.ttl");
    EXPECT_EQ(*shape(6).name, "Drill");
}

TEST_F(TtlReaderTest, LengthRecordsShiftPenAndLimits) {
    load_tool_fixture("ttl_lengths_limits.ttl");
    EXPECT_EQ(length(1).kind, LENGTH_KIND_LENGTH2A);
    EXPECT_FLOAT_EQ(length(1).values[0], 40.0f);
    EXPECT_FLOAT_EQ(length(1).values[1], 25.0f);
    EXPECT_FLOAT_EQ(length(1).values[2], 5.0f);
    EXPECT_FLOAT_EQ(length(1).values[5], 16.0f);
    EXPECT_FLOAT_EQ(tool_table.tool_shifts[1], 1.5f);
    EXPECT_EQ(tool_table.tool_pens[1], 7);  // PEN 9 is clamped
    EXPECT_EQ(length(2).kind, LENGTH_KIND_LENGTH2);  // LENGTH2A of a vertical tool
    EXPECT_EQ(length(3).kind, LENGTH_KIND_LENGTH3);
    EXPECT_FLOAT_EQ(length(3).values[3], 5.0f);
    EXPECT_FLOAT_EQ(length(3).values[4], 10.0f);
    EXPECT_FLOAT_EQ(length(3).values[5], 16.0f);
    EXPECT_EQ(tool_table.tool_pens[3], 0);  // PEN -1
    EXPECT_EQ(length(4).kind, LENGTH_KIND_LENGTH3);  // LENGTH3A of a radius form tool

    // Percentages are stored as areas, so the limits can be compared as plain numbers. The full
    // area is 78.5398, which makes 15.7079633 in the table below 20 % of it and 157.0796327 200 %.
    const float area_50 = 39.2699082f;  // 50 % of pi x 10 x 10 / 4
    const struct {
        int slot, kind;
        float values[4];
    } limits[] = {
        {5, LIMIT_KIND_LIMIT, {area_50, area_50, area_50, area_50}},
        {6, LIMIT_KIND_LIMITSP, {100.0f, area_50, 30.0f, 15.7079633f}},
        {7, LIMIT_KIND_LIMITP, {10.0f, 10.0f, 10.0f, 10.0f}},
        {8, LIMIT_KIND_LIMITS, {100.0f, 157.0796327f, 30.0f, 0.0f}},
        // A "%" of a later value does not make the first one a percentage.
        {9, LIMIT_KIND_LIMIT, {100.0f, area_50, 30.0f, 20.0f}},
    };
    for (const auto& c : limits) {
        SCOPED_TRACE(c.slot);
        const ToolLoadLimit& l = tool_table.tool_limits[c.slot];
        EXPECT_EQ(l.kind, c.kind);
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(l.values[k], c.values[k], 1e-4) << k;
    }
}

TEST_F(TtlReaderTest, FeedTablesAndHolders) {
    load_tool_fixture("ttl_feeds_arbors.ttl");
    const ArborProfile& def = tool_table.default_arbor;
    EXPECT_EQ(def.defined, 1);
    EXPECT_EQ(def.kind, ARBOR_KIND_ARBOR3);
    EXPECT_EQ(def.count, 2);

    // A table holds one feed more than it has loads: count is 2, the last load is loads[1], and
    // feeds[2] is still filled. Code that walks the feeds therefore has to go up to and including
    // index count.
    const FeedTable& general = tool_table.tool_feeds[1].tables[FEED_TABLE_GENERAL];
    EXPECT_EQ(general.enabled, 1);
    EXPECT_EQ(general.count, 2);  // a 0 load ends the table
    EXPECT_FLOAT_EQ(general.feeds[0], 100.0f);
    EXPECT_FLOAT_EQ(general.loads[1], 3.0f);
    EXPECT_FLOAT_EQ(general.feeds[2], 300.0f);

    const ToolFeedTable& feeds2 = tool_table.tool_feeds[2];
    // The down-cut, up-cut and vertical tables are filled independently of the general one, which
    // stays disabled here.
    EXPECT_EQ(feeds2.tables[FEED_TABLE_GENERAL].enabled, 0);
    EXPECT_EQ(feeds2.tables[FEED_TABLE_DOWN_CUT].count, 1);
    EXPECT_FLOAT_EQ(feeds2.tables[FEED_TABLE_DOWN_CUT].feeds[1], 600.0f);
    EXPECT_EQ(feeds2.tables[FEED_TABLE_UP_CUT].enabled, 1);
    EXPECT_FLOAT_EQ(feeds2.tables[FEED_TABLE_UP_CUT].feeds[0], 700.0f);
    EXPECT_EQ(feeds2.tables[FEED_TABLE_VERTICAL].count, 0);  // the load stands, the 0 feed not
    EXPECT_FLOAT_EQ(feeds2.tables[FEED_TABLE_VERTICAL].loads[0], 1.0f);

    const FeedTable& long_table = tool_table.tool_feeds[3].tables[FEED_TABLE_GENERAL];
    EXPECT_EQ(long_table.count, 19);  // 25 pairs: 19 loads and 20 feeds
    EXPECT_FLOAT_EQ(long_table.loads[18], 19.0f);
    EXPECT_FLOAT_EQ(long_table.feeds[19], 2000.0f);

    // Slot 1 receives the contents of default_arbor checked above. For this kind, two sections
    // need three diameters, so diameters[2] is the last one in use.
    EXPECT_EQ(arbor(1).kind, ARBOR_KIND_ARBOR3);  // the default holder
    EXPECT_FLOAT_EQ(arbor(1).diameters[2], 30.0f);
    EXPECT_EQ(arbor(1).flags[0], 1);
    EXPECT_EQ(arbor(4).count, 2);
    EXPECT_FLOAT_EQ(arbor(4).diameters[2], 25.0f);
    EXPECT_EQ(arbor(5).kind, ARBOR_KIND_ARBOR2);
    EXPECT_EQ(arbor(5).count, 1);
    // Sections past the tenth are dropped. Diameters run one past the sections, while flags go one
    // to a section, so the last valid indexes are 10 and 9.
    EXPECT_EQ(arbor(6).count, 10);  // twelve triples
    EXPECT_FLOAT_EQ(arbor(6).diameters[10], 50.0f);
    EXPECT_EQ(arbor(6).flags[9], 1);
    EXPECT_EQ(arbor(7).defined, 0);  // no length record, no holder
    EXPECT_EQ(arbor(8).defined, 0);  // even with an ARBOR of its own
}

TEST_F(TtlReaderTest, ShortLinesAndOutOfRangeNumbers) {
    load_tool_fixture("ttl_stops.ttl");
    EXPECT_EQ(tool_table.current_tool_number, 1);  // I999 lies past the magazine
    EXPECT_EQ(shape(1).defined, 1);                // "MAGAZINE1" alone
    EXPECT_EQ(shape(1).type, TOOL_TYPE_GENERAL);
    EXPECT_EQ(shape(2).type, TOOL_TYPE_BALL);
    EXPECT_FLOAT_EQ(shape(2).diameter, 6.0f);
    EXPECT_EQ(shape(3).type, TOOL_TYPE_FLAT);  // "Magazine", then a continuation line
    EXPECT_FLOAT_EQ(shape(3).diameter, 8.0f);
    EXPECT_EQ(shape(4).defined, 0);  // MAGAZINE 0 ended the file
    // The highest number does not sink to the last slot defined. Slot 3 is the highest one filled
    // here, yet the starting value of 11 remains.
    EXPECT_EQ(tool_table.highest_tool_number, 11);
}

TEST_F(TtlReaderTest, SmallMagazineBoundsNumbersAndHighestTool) {
    // The setting reaches the table through alloc_tool_tables, so it has to be set and the table
    // allocated again before the file is loaded.
    define_settings.max_magazine = 12;
    ASSERT_EQ(alloc_tool_tables(), 1);
    load_tool_fixture("ttl_small_magazine.ttl");
    EXPECT_EQ(tool_table.current_tool_number, 1);  // I13 is past the table
    EXPECT_EQ(shape(12).defined, 1);
    EXPECT_EQ(shape(11).defined, 0);  // MAGAZINE 13 ended the reading
    EXPECT_EQ(tool_table.highest_tool_number, 12);

    define_settings.max_magazine = 8;
    ASSERT_EQ(alloc_tool_tables(), 1);
    load_tool_fixture("ttl_small_magazine.ttl");
    EXPECT_EQ(shape(5).defined, 1);
    // Slot 5 alone would not give 8. The number starts at the smaller of 11 and the magazine size,
    // and with room for only 8 tools that is 8.
    EXPECT_EQ(tool_table.highest_tool_number, 8);
}

TEST_F(TtlReaderTest, CommandLineStartTool) {
    // The requested number has to be in place before the load, where it takes precedence over the
    // file's own start tool 2. The shown number follows it.
    batch_request.start_tool = 12;
    load_tool_fixture("ttl_example.ttl");
    EXPECT_EQ(tool_table.current_tool_number, 12);
    EXPECT_EQ(tool_table.shown_tool_number, 12);

    batch_request.start_tool = 500;  // past the magazine: the I line's tool stays
    load_tool_fixture("ttl_example.ttl");
    EXPECT_EQ(tool_table.current_tool_number, 2);
}

TEST_F(TtlReaderTest, ToolBasePointAddsToTheShift) {
    const struct {
        int mode;
        float slot1, slot2;  // BULL D10 R2 with LENGTH 60; BALL D10 with LENGTH 50
    } cases[] = {
        {TOOL_BASE_BOTTOM, 0.0f, 0.0f},    {TOOL_BASE_BALL_CENTER, 0.0f, 5.0f},
        {TOOL_BASE_F_CENTER, 2.0f, 5.0f},  {TOOL_BASE_R_HEIGHT, 2.0f, 5.0f},
        {TOOL_BASE_LENGTH_TOP, 60.0f, 50.0f}, {TOOL_BASE_ARBOR_TOP, 90.0f, 80.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        define_settings.tool_base_point = c.mode;
        // Each load clears the slots first, so the shifts of successive modes do not add up: slot
        // 1 goes from 60 to 90 and not to 150. The 90 is the tool length 60 plus the holder length
        // 30, and slot 2 gets 50 + 30 = 80. The ball centre mode leaves the bull cutter at 0 and
        // moves the ball by its radius 5.
        load_tool_fixture("ttl_example.ttl");
        EXPECT_FLOAT_EQ(tool_table.tool_shifts[1], c.slot1);
        EXPECT_FLOAT_EQ(tool_table.tool_shifts[2], c.slot2);
        EXPECT_EQ(current_tool.shape.type, TOOL_TYPE_BALL);  // the start tool is current again
        // The current tool carries its own shift, so the start tool has to be selected after the
        // base point has been added. Selected earlier, it would still hold the shift from the
        // file.
        EXPECT_FLOAT_EQ(current_tool.shift, c.slot2);
    }
}

TEST_F(TtlReaderTest, ArborFilesAreFoundBesideTheToolFile) {
    load_tool_fixture("ttl_with_atl.ttl");
    const std::string holder = std::string(KIRNEX_FIXTURES) + "/atl_holder.atl";
    // The remembered arbor file is the one of the default holder, stored with its resolved path.
    // The separate arbor file of slot 2 does not replace it.
    EXPECT_EQ(definition_files.arbor.name, holder);
    EXPECT_EQ(definition_files.arbor.watch_state, WATCH_READ);
    EXPECT_EQ(arbor(1).defined, 1);  // the default holder from atl_holder.atl
    EXPECT_EQ(arbor(1).kind, ARBOR_KIND_ARBOR);
    EXPECT_EQ(arbor(1).count, 1);
    EXPECT_FLOAT_EQ(arbor(1).diameters[0], 30.0f);
    EXPECT_FLOAT_EQ(arbor(1).lengths[0], 50.0f);
    EXPECT_EQ(arbor(2).kind, ARBOR_KIND_ARBOR3);  // its own arbor file
    EXPECT_EQ(arbor(2).count, 2);
    EXPECT_EQ(arbor(3).defined, 0);  // a missing arbor file of a slot
    // Slot 3's missing file leaves this state alone, so a bad name in one slot does not mark the
    // default holder's file as not found.
    EXPECT_EQ(definition_files.arbor.watch_state, WATCH_READ);
}

TEST_F(TtlReaderTest, RereadingStartsFromClearedSlots) {
    load_tool_fixture("ttl_shapes.ttl");
    ASSERT_EQ(shape(13).type, TOOL_TYPE_RADIUS);
    // These three values are planted so that the second load has something to change or to leave
    // alone. Without them the checks below could pass on start values.
    tool_table.tool_used_flags[13] = 1;
    plugin_tool_state.file_tool_kept = 1;
    engagement_stats.tool_number = 13;
    load_tool_fixture("ttl_example.ttl");
    EXPECT_EQ(shape(13).defined, 0);
    EXPECT_FALSE(shape(13).name.has_value());
    EXPECT_EQ(shape(1).type, TOOL_TYPE_BULL);
    EXPECT_EQ(tool_table.tool_used_flags[13], 1);  // the pre-scan's flags are not the reader's
    EXPECT_EQ(plugin_tool_state.file_tool_kept, 0);
    EXPECT_EQ(engagement_stats.tool_number, -1);
    EXPECT_EQ(tool_display_requests.alloc_tool_mesh, 1);
    EXPECT_EQ(tool_display_requests.reset_tool_panel_picture, 1);
}

TEST_F(TtlReaderTest, WatchStateAndTime) {
    load_tool_fixture("ttl_example.ttl");
    struct stat info {};
    ASSERT_EQ(::stat(definition_files.tool.name.c_str(), &info), 0);
    // Seconds and nanoseconds are both kept, so two saves of the tool file within the same second
    // can still be told apart where the file system records such times.
    EXPECT_EQ(definition_files.tool.time.seconds, info.st_mtim.tv_sec);
    EXPECT_EQ(definition_files.tool.time.nanoseconds, info.st_mtim.tv_nsec);

    // Planted so that the change to WATCH_NOT_WATCHED below is visible: when the tool file cannot
    // be read, the arbor file it led to is no longer watched.
    definition_files.arbor.watch_state = WATCH_READ;
    definition_files.tool.name = std::string(KIRNEX_FIXTURES) + "/ttl_no_such_file.ttl";
    read_ttl_file();
    EXPECT_EQ(definition_files.tool.watch_state, WATCH_NOT_FOUND);
    EXPECT_EQ(definition_files.arbor.watch_state, WATCH_NOT_WATCHED);
    // The old tools are gone even though nothing could be read. A failed load leaves an empty
    // table with start tool 1, not the previous file's contents.
    EXPECT_EQ(shape(1).defined, 0);
    EXPECT_EQ(tool_table.current_tool_number, 1);

    definition_files.tool.name = KIRNEX_FIXTURES;  // a folder is no tool file
    read_ttl_file();
    EXPECT_EQ(definition_files.tool.watch_state, WATCH_NOT_FOUND);
}

TEST_F(TtlReaderTest, BatchModeNeedsNoToolMesh) {
    // Has to follow SetUp, which puts the switch back to 0, and precede the load, where the mesh
    // request is made.
    batch_mode = 1;
    load_tool_fixture("ttl_example.ttl");
    EXPECT_EQ(tool_display_requests.alloc_tool_mesh, 0);
}

TEST_F(TtlReaderTest, KeywordsAtTheEndOfALine) {
    load_tool_fixture("ttl_line_ends.ttl");  // the last line has no newline
    const FeedTable& t1 = tool_table.tool_feeds[1].tables[FEED_TABLE_GENERAL];
    // A keyword with no values after it still takes effect: the table is enabled with a count of
    // 0, and the limit below gets its kind with values of 0. An enabled table therefore does not
    // guarantee that it holds any loads.
    EXPECT_EQ(t1.enabled, 1);
    EXPECT_EQ(t1.count, 0);
    EXPECT_FLOAT_EQ(t1.feeds[0], 0.0f);
    EXPECT_EQ(tool_table.tool_limits[2].kind, LIMIT_KIND_LIMIT);
    EXPECT_FLOAT_EQ(tool_table.tool_limits[2].values[3], 0.0f);
    EXPECT_EQ(arbor(3).defined, 0);  // ATL without a name: the folder is no arbor file
    EXPECT_EQ(tool_table.tool_pens[4], 2);
    EXPECT_EQ(tool_table.tool_feeds[4].tables[FEED_TABLE_GENERAL].enabled, 1);
}

TEST_F(TtlReaderTest, ArborFileNameAfterAtl) {
    const struct {
        const char* line;
        const char* name;
    } cases[] = {
        {"ATL = holder.atl\n", "holder.atl"},
        {"ATL\t=\xE3\x80\x80holder 2.atl  \n", "holder 2.atl"},  // full-width blank
        {"ATL\n", ""},
    };
    for (const auto& c : cases) {
        // Position 3 is just behind the three letters of the keyword. From there blanks and the
        // equals sign are skipped, and blanks and the newline at the end are dropped, but the
        // blank inside "holder 2.atl" stays. A bare keyword gives an empty name, not a missing
        // one.
        int pos = 3;
        const auto name = arbor_file_name_at(pos, c.line);
        ASSERT_TRUE(name.has_value()) << c.line;
        EXPECT_EQ(*name, c.name);
    }
    // A name of 256 characters is refused as a whole and not cut short, since a shortened name
    // could point to a different file.
    const std::string long_line = "ATL " + std::string(256, 'a') + "\n";
    int pos = 3;
    EXPECT_FALSE(arbor_file_name_at(pos, long_line.c_str()).has_value());
}

TEST_F(TtlReaderTest, ExampleToolFileReads) {
    // Reads mill.ttl from the examples folder and not a fixture, so a change to the tools in that
    // example has to be matched by the values below.
    definition_files.tool.name =
        resolve_data_file(std::string(KIRNEX_FIXTURES) + "/../../examples", "mill.ttl");
    read_ttl_file();
    ASSERT_EQ(definition_files.tool.watch_state, WATCH_READ);
    EXPECT_EQ(tool_table.current_tool_number, 1);
    EXPECT_EQ(shape(5).type, TOOL_TYPE_BULL);
    EXPECT_EQ(length(6).kind, LENGTH_KIND_LENGTH2);
    EXPECT_FLOAT_EQ(length(6).values[5], 6.0f);
    EXPECT_FLOAT_EQ(arbor(6).diameters[0], 25.0f);
    EXPECT_FLOAT_EQ(arbor(1).diameters[1], 63.0f);
    EXPECT_EQ(tool_table.tool_limits[8].kind, LIMIT_KIND_LIMIT);
    EXPECT_EQ(tool_table.tool_feeds[8].tables[FEED_TABLE_GENERAL].count, 3);
}

}  // namespace
