// The optimised NC output: word formats, the feed for the cutting load, the blocks and
// escapes written for sequences of stamps, the T/M/S and G92 words, the output names, and
// a whole optimising run whose program is then machined again.
#include <cmath>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "nc/current_move.h"
#include "nc/nc_word_format.h"
#include "nc/optimised_nc.h"
#include "tests/nc/run_test_support.h"

namespace {

TEST(NcWordFormat, DecimalPointModesAndUnits) {
    struct Case {
        std::int64_t count;
        int unit;
        int mode;  // 0 NO, 1 YES, 2 other word, 3 NORMAL
        const char* word;
    };
    const Case cases[] = {
        {1500, 1000, 1, "X1.5"},      {1250, 1000, 1, "X1.25"},    {1234, 1000, 1, "X1.234"},
        {0, 1000, 1, "X0.0"},         {1000, 1000, 1, "X1.0"},     {-1500, 1000, 1, "X-1.5"},
        {-5, 1000, 3, "X-0.005"},     {120000, 1000, 3, "X120.0"}, {1500, 1000, 0, "X1500"},
        {-1500, 1000, 0, "X-1500"},   {1500, 1000, 2, "X1500"},    {0, 1000, 0, "X0"},
        {12345, 10000, 1, "X1.2345"}, {15000, 10000, 1, "X1.5"},   {150, 100, 1, "X1.5"},
        {7, 100, 3, "X0.07"},         {15, 1, 1, "X15.0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(format_nc_word("X", c.count, c.unit, c.mode), c.word)
            << c.count << " unit " << c.unit << " mode " << c.mode;
    }
    EXPECT_EQ(unit_decimals(1000), 3);
    EXPECT_EQ(unit_decimals(10000), 4);
    EXPECT_EQ(position_count(-0.0005, 1000), -1);  // halves away from zero
    EXPECT_EQ(position_count(1.2345, 1000), 1235);
}

// Feed tables as the tool file gives them: the first feed for the highest load.
ToolFeedTable table_with_general(std::vector<float> feeds, std::vector<float> loads) {
    ToolFeedTable t;
    FeedTable& g = t.tables[FEED_TABLE_GENERAL];
    g.enabled = 1;
    g.count = static_cast<int>(loads.size());
    for (std::size_t i = 0; i < feeds.size(); ++i) g.feeds[i] = feeds[i];
    for (std::size_t i = 0; i < loads.size(); ++i) g.loads[i] = loads[i];
    return t;
}

TEST(FeedForCuttingLoad, FirstBreakpointBelowTheLoadElseTheLastFeed) {
    const ToolFeedTable t = table_with_general({300, 600, 1200, 2000}, {20, 10, 5});
    struct Case {
        double load;
        long feed;
    };
    const Case cases[] = {{25, 300}, {20, 600}, {12, 600}, {7.5, 1200}, {5, 2000}, {0, 2000}};
    for (const Case& c : cases)
        EXPECT_EQ(feed_for_cutting_load(t, CUT_KIND_GENERAL, c.load, 777.0), c.feed) << c.load;
    // A table without breakpoints always gives its first feed.
    ToolFeedTable single = table_with_general({450.9f}, {});
    EXPECT_EQ(feed_for_cutting_load(single, CUT_KIND_GENERAL, 1000, 777.0), 450);
}

TEST(FeedForCuttingLoad, TableOfTheCutKindElseGeneralElseProgrammed) {
    ToolFeedTable t = table_with_general({300, 900}, {10});
    t.tables[FEED_TABLE_VERTICAL].enabled = 1;
    t.tables[FEED_TABLE_VERTICAL].feeds[0] = 150;
    EXPECT_EQ(feed_for_cutting_load(t, CUT_KIND_VERTICAL, 50, 777.0), 150);
    EXPECT_EQ(feed_for_cutting_load(t, CUT_KIND_UP, 50, 777.0), 300);
    // A stamp that set no cut kind reads the general table, not one before the first.
    EXPECT_EQ(feed_for_cutting_load(t, CUT_KIND_UNSET, 5, 777.0), 900);
    EXPECT_EQ(feed_for_cutting_load(t, 7, 5, 777.0), 900);
    // No general table: the programmed feed, truncated.
    ToolFeedTable none;
    EXPECT_EQ(feed_for_cutting_load(none, CUT_KIND_GENERAL, 5, 777.9), 777);
    none.tables[FEED_TABLE_DOWN_CUT].enabled = 1;
    none.tables[FEED_TABLE_DOWN_CUT].feeds[0] = 99;
    EXPECT_EQ(feed_for_cutting_load(none, CUT_KIND_DOWN, 5, 777.9), 99);
    EXPECT_EQ(feed_for_cutting_load(none, CUT_KIND_UP, 5, 777.9), 777);
}

// Stamps fed straight into the optimiser over an uncut block 100 x 100 with its top at
// Z 0 (pitch 1), with the FLAT D10 of opt_tools.ttl whose approach feed is 300.
class OptNcTest : public RunTest {
  protected:
    void SetUp() override {
        RunTest::SetUp();
        reset_opt_nc_output();
        load_definitions("opt_tools.ttl", "run_plain.ctl", "");
        make_block(100, 100, 0, -30, 1);
        select_tool(1, 0, 1.0);
    }
    void TearDown() override {
        reset_opt_nc_output();
        RunTest::TearDown();
    }

    // The run's start at (x, y, z) and the outputs opened.
    static void start(double x, double y, double z) {
        const double p[3] = {x, y, z};
        for (int a = 0; a < 3; ++a) {
            run_state.start_position[a] = p[a];
            machine_position.program_position[a] = p[a];
        }
        open_opt_nc_outputs();
    }
    // The move that the following stamps belong to.
    static void move(int type, double feed, int line) {
        current_move.type = type;
        current_move.feed = feed;
        nc_source.move_line = line;
    }
    // One stamp at (x, y, z); cut 0 is air.
    static void at(int i, double x, double y, double z, int cut, int kind = CUT_KIND_GENERAL,
                   double load = 0.0) {
        machine_position.program_position[0] = x;
        machine_position.program_position[1] = y;
        machine_position.program_position[2] = z;
        stamp_result.cut_kind = cut ? kind : CUT_KIND_UNSET;
        stamp_result.material_removed = cut;
        run_state.load_area = load;
        opt_nc_on_move(cut, i);
    }
    // Stamps i = 1..n along a straight line from `from` to `to`, all of one kind.
    static void line_of(const double from[3], const double to[3], int n, int cut,
                        int kind = CUT_KIND_GENERAL, double load = 0.0) {
        for (int i = 1; i <= n; ++i) {
            const double f = static_cast<double>(i) / n;
            at(i, from[0] + f * (to[0] - from[0]), from[1] + f * (to[1] - from[1]),
               from[2] + f * (to[2] - from[2]), cut, kind, load);
        }
    }
    std::string finish() {
        close_opt_nc_outputs();
        return read_text(opt_nc_output.nc_path);
    }
};

// The feed of a stamp by move kind, block role, options and the pending block; the tool's
// approach feed is 300, its highest optimised feed 2000, the machine's highest 10000.
TEST_F(OptNcTest, OutputFeedByMoveRoleAndOptions) {
    struct Case {
        int type, regular, opt_cut, opt_aircut;
        int pending_kind;  // -1 no pending block, 0 air, 1 cutting
        int cut;
        double load;
        long feed;
    };
    const Case cases[] = {
        {MOVE_RAPID, 0, 1, 1, 1, 0, 0, 777},    {MOVE_RAPID, 1, 0, 1, 1, 1, 12, 300},
        {MOVE_RAPID, 1, 1, 0, 0, 1, 12, 300},   {MOVE_RAPID, 1, 1, 0, 1, 1, 12, 600},
        {MOVE_LINEAR, 1, 0, 1, 0, 1, 12, 777},  {MOVE_LINEAR, 1, 2, 1, 0, 0, 12, 777},
        {MOVE_LINEAR, 1, 1, 1, 0, 1, 12, 300},  {MOVE_LINEAR, 1, 1, 1, -1, 1, 12, 600},
        {MOVE_LINEAR, 1, 1, 1, 1, 1, 25, 300},  {MOVE_LINEAR, 1, 1, 1, 1, 1, 3, 2000},
        {MOVE_LINEAR, 1, 1, 0, 1, 0, 25, 2000}, {MOVE_CW_ARC, 1, 1, 1, 1, 1, 7, 1200},
        {MOVE_LINEAR, 0, 1, 2, 1, 0, 0, 2000},  {MOVE_LINEAR, 0, 1, 3, 1, 0, 0, 10000},
        {MOVE_LINEAR, 0, 1, 1, 1, 0, 0, 777},   {MOVE_LINEAR, 0, 2, 0, 1, 1, 12, 777},
    };
    for (const Case& c : cases) {
        settings.optimize.opt_cut = c.opt_cut;
        settings.optimize.opt_aircut = c.opt_aircut;
        current_move.type = c.type;
        current_move.feed = 777.7;
        opt_nc_output.pending.regular = c.pending_kind < 0 ? OPT_UNKNOWN : 1;
        opt_nc_output.pending.kind = c.pending_kind;
        opt_nc_output.stamp_cut = c.cut;
        stamp_result.cut_kind = c.cut ? CUT_KIND_DOWN : CUT_KIND_UNSET;
        run_state.load_area = c.load;
        EXPECT_EQ(select_output_feed(c.regular), c.feed)
            << "type " << c.type << " regular " << c.regular << " OPT-CUT " << c.opt_cut
            << " OPT-AIRCUT " << c.opt_aircut << " pending " << c.pending_kind;
    }
}

TEST_F(OptNcTest, WithoutApproachHeightTheEscapeComesDownByRapid) {
    settings.optimize.v_approach = 0.0f;
    start(0, 50, -1);
    move(MOVE_LINEAR, 600, 1);
    at(1, 1, 50, -1, 1, CUT_KIND_DOWN, 12);
    move(MOVE_LINEAR, 600, 2);
    for (int i = 1; i <= 10; ++i) at(i, 1 + i, 50, -1, 0);
    move(MOVE_LINEAR, 600, 3);
    at(1, 12, 50, -1, 1, CUT_KIND_DOWN, 12);
    at(2, 13, 50, -1, 1, CUT_KIND_DOWN, 12);
    EXPECT_EQ(finish(),
              "G01X1.0Y50.0Z-1.0F600\n"
              "G00Z3.0\n"
              "X11.0\n"
              "Z-1.0\n"
              "G01X12.0F300\n"
              "X13.0F600\n");
}

// Down to a slot, along it with two loads, up and over to a second plunge.
TEST_F(OptNcTest, FeedsFollowTheLoadAndAirMovesBecomeEscapes) {
    controller_definition.start_code = '%';
    start(0, 0, 10);
    move(MOVE_RAPID, 0, 1);
    at(1, 10, 50, 10, 0);  // G00 X10 Y50 above the block
    move(MOVE_RAPID, 0, 2);
    at(1, 10, 50, 1, 0);  // G00 Z1
    move(MOVE_LINEAR, 600, 3);
    at(1, 10, 50, 0, 0);  // G01 Z-1: air, then a vertical cut
    at(2, 10, 50, -1, 1, CUT_KIND_VERTICAL, 25);
    move(MOVE_LINEAR, 600, 4);  // G01 X30: load 12 (600) for 10 mm, then 3 (2000)
    const double a[3] = {10, 50, -1}, b[3] = {20, 50, -1};
    line_of(a, b, 10, 1, CUT_KIND_UP, 12);
    for (int i = 1; i <= 10; ++i) at(10 + i, 20 + i, 50, -1, 1, CUT_KIND_UP, 3);
    move(MOVE_RAPID, 0, 5);
    at(1, 30, 50, 10, 0);  // G00 Z10
    move(MOVE_RAPID, 0, 6);
    at(1, 80, 50, 10, 0);  // G00 X80
    move(MOVE_RAPID, 0, 7);
    at(1, 80, 50, 1, 0);  // G00 Z1
    move(MOVE_LINEAR, 600, 8);
    at(1, 80, 50, 0, 0);
    at(2, 80, 50, -1, 1, CUT_KIND_VERTICAL, 25);
    write_opt_nc_words(0, 30, 0);
    EXPECT_EQ(finish(),
              "%\n"
              "G00X10.0Y50.0\n"
              "Z0.1\n"
              "G01Z0.0F300\n"
              "Z-1.0\n"
              "X20.0F600\n"
              "X30.0F2000\n"
              "G00Z3.0\n"
              "X80.0\n"
              "Z0.1\n"
              "G01Z0.0F300\n"
              "Z-1.0\n"
              "M30\n"
              "%\n");
}

// The escape's heights are tool-tip heights over the material in machine coordinates;
// the program gets them back in program coordinates.
TEST_F(OptNcTest, EscapeLiftIsAProgramHeightAboveTheMaterialUnderANegativeWorkOffset) {
    machine_position.work_offset[2] = -50.0;  // the block top is program Z 50
    start(10, 50, 60);
    move(MOVE_LINEAR, 600, 1);
    const double a[3] = {10, 50, 49}, b[3] = {20, 50, 49};
    line_of(a, b, 10, 1, CUT_KIND_UP, 12);
    move(MOVE_LINEAR, 600, 2);  // air along a slot, then cutting again in the next line
    for (int i = 1; i <= 20; ++i) at(i, 20 + i, 50, 49, 0);
    move(MOVE_LINEAR, 600, 3);
    at(1, 41, 50, 49, 1, CUT_KIND_UP, 12);
    at(2, 42, 50, 49, 1, CUT_KIND_UP, 12);
    const std::string text = finish();
    EXPECT_EQ(text,
              "G01X20.0Y50.0Z49.0F600\n"
              "G00Z53.0\n"
              "X40.0\n"
              "Z49.1\n"
              "G01Z49.0F300\n"
              "X41.0\n"
              "X42.0F600\n");
}

TEST_F(OptNcTest, ShortAirGapInsideOneMoveWritesNothingOfItsOwn) {
    start(0, 50, -1);
    move(MOVE_LINEAR, 600, 1);
    const double a[3] = {0, 50, -1}, b[3] = {5, 50, -1};
    line_of(a, b, 5, 1, CUT_KIND_DOWN, 12);
    move(MOVE_LINEAR, 600, 2);  // 0.5 mm of air in the middle of line 2
    at(1, 5.5, 50, -1, 1, CUT_KIND_DOWN, 12);
    at(2, 6.0, 50, -1, 0);
    at(3, 6.5, 50, -1, 1, CUT_KIND_DOWN, 12);
    at(4, 7.0, 50, -1, 1, CUT_KIND_DOWN, 12);
    EXPECT_EQ(finish(),
              "G01X5.0Y50.0Z-1.0F600\n"
              "X5.5\n"
              "X6.5F300\n"
              "X7.0F600\n");
}

TEST_F(OptNcTest, ShortAirGapAcrossACornerInOneLineIsWrittenAsAnEscape) {
    start(40, 50, -1);
    move(MOVE_LINEAR, 600, 5);  // two moves of one block (a cycle or a corner)
    at(1, 41, 50, -1, 1, CUT_KIND_DOWN, 12);
    at(2, 42, 50, -1, 1, CUT_KIND_DOWN, 12);
    at(3, 43, 50, -1, 0);
    at(1, 43, 51, -1, 1, CUT_KIND_DOWN, 12);
    at(2, 43, 52, -1, 1, CUT_KIND_DOWN, 12);
    const std::string text = finish();
    // The corner is kept: the tool goes to X43 before it goes along Y.
    EXPECT_EQ(text,
              "G01X42.0Y50.0Z-1.0F600\n"
              "G00Z3.0\n"
              "X43.0\n"
              "Z-0.9\n"
              "G01Z-1.0F300\n"
              "Y51.0\n"
              "Y52.0F600\n");
}

TEST_F(OptNcTest, RapidIntoMaterialIsWrittenAsAFeedMove) {
    start(10, 10, 5);
    move(MOVE_RAPID, 0, 1);
    at(1, 10, 10, 1, 0);
    at(2, 10, 10, -1, 1, CUT_KIND_VERTICAL, 25);
    const std::string text = finish();
    EXPECT_EQ(text, "G00X10.0Y10.0\nZ1.1\nG01Z1.0F300\nZ-1.0\n");
}

TEST_F(OptNcTest, ToolWithoutFeedTablesKeepsTheProgrammedFeed) {
    select_tool(2, 0, 1.0);
    start(0, 50, -1);
    move(MOVE_LINEAR, 432.7, 1);
    at(1, 1, 50, -1, 1, CUT_KIND_DOWN, 25);
    at(2, 2, 50, -1, 1, CUT_KIND_DOWN, 1);
    at(3, 3, 50, -1, 1, CUT_KIND_UP, 12);
    EXPECT_EQ(finish(), "G01X3.0Y50.0Z-1.0F432\n");
}

TEST_F(OptNcTest, ArcBlocksCarryPlaneAndCentreWords) {
    start(10, 0, -1);
    current_move.transformed_centre[0] = 0;
    current_move.transformed_centre[1] = 0;
    current_move.transformed_centre[2] = -1;
    nc_modal_state.plane = PLANE_XY;
    move(MOVE_CCW_ARC, 600, 1);  // a quarter circle of radius 10 about the origin
    for (int i = 1; i <= 16; ++i) {
        const double t = M_PI / 2 * i / 16;
        at(i, 10 * std::cos(t), 10 * std::sin(t), -1, 1, CUT_KIND_DOWN, 12);
    }
    nc_modal_state.plane = PLANE_ZX;
    current_move.transformed_centre[0] = 0;
    current_move.transformed_centre[2] = -11;
    move(MOVE_CW_ARC, 600, 2);  // about Y: from (0, 10, -1) to (10, 10, -11)
    for (int i = 1; i <= 16; ++i) {
        const double t = M_PI / 2 * i / 16;
        at(i, 10 * std::sin(t), 10, -11 + 10 * std::cos(t), 1, CUT_KIND_DOWN, 12);
    }
    EXPECT_EQ(finish(),
              "G03X0.0Y10.0Z-1.0I-10.0F600\n"
              "G18G02X10.0Z-11.0K-10.0\n");
}

TEST_F(OptNcTest, BlockWordsFinishThePendingBlockAndSkipSubProgramCodes) {
    start(0, 0, 10);
    move(MOVE_RAPID, 0, 1);
    at(1, 0, 0, 50, 0);
    write_opt_nc_words(2, 6, 0);   // T2 M06
    write_opt_nc_words(0, 98, 0);  // a sub-program call writes nothing
    move(MOVE_LINEAR, 600, 2);
    at(1, 0, 0, 40, 0);
    write_opt_nc_words(0, 99, 0);  // nor does its return
    write_opt_nc_words(0, 3, 1200);
    move(MOVE_LINEAR, 600, 3);
    at(1, 0, 0, 30, 0);
    write_opt_nc_words(0, 30, 0);
    EXPECT_EQ(finish(),
              "G00Z50.0\nX0.0Y0.0\n"
              "T02M06\n"
              "G00Z40.0\n"
              "M03S1200\n"
              "G00Z30.0\n"
              "M30\n");
}

// At the end the pending escape must reach its end without a rapid through material.
TEST_F(OptNcTest, FinalEscapeBelowTheBlockTopTraversesAboveTheMaterial) {
    start(20, 50, -1);
    move(MOVE_LINEAR, 600, 1);
    at(1, 21, 50, -1, 1, CUT_KIND_DOWN, 12);
    move(MOVE_LINEAR, 600, 2);
    for (int i = 1; i <= 10; ++i) at(i, 21 + i, 50, -1, 0);
    write_opt_nc_words(0, 5, 0);
    EXPECT_EQ(finish(),
              "G01X21.0Y50.0Z-1.0F600\n"
              "G00Z3.0\n"
              "X31.0\n"
              "Z-1.0\n"
              "M05\n");
}

TEST_F(OptNcTest, G92HeaderWritesThePointAndRestartsTheModalWords) {
    settings.output.machine_type = 2;  // LATHE: X words as diameters
    controller_definition.decimal_point_mode = 0;
    start(0, 0, 0);
    move(MOVE_LINEAR, 600, 1);
    at(1, 10, 0, -1, 1, CUT_KIND_DOWN, 12);
    machine_position.program_position[0] = 10;
    machine_position.program_position[1] = 0;
    machine_position.program_position[2] = 50;
    write_opt_nc_header();
    move(MOVE_LINEAR, 600, 3);
    at(1, 10, 0, 49, 1, CUT_KIND_DOWN, 12);
    at(2, 10, 0, 48, 1, CUT_KIND_DOWN, 12);
    EXPECT_EQ(finish(),
              "G01X20000Y0Z-1000F600\n"
              "G92X20000Y0Z50000\n"
              "G01Z48000F600\n");
}

TEST_F(OptNcTest, OutputNamesFolderAndTheNcProgramNeverOverwritten) {
    settings.folders.nc_dir = folder_ + "/nc";
    EXPECT_EQ(default_opt_nc_name(), "OPTNC.NC");
    settings.optimize.cut_data = 3;
    EXPECT_EQ(default_cut_data_name(), "CUTDATA.BIN");
    settings.optimize.cut_data = 1;
    EXPECT_EQ(default_cut_data_name(), "CUTDATA.TXT");
    set_nc_path(folder_ + "/nc/part.v2.nc");
    settings.optimize.opt_nc_name_mode = 1;
    settings.optimize.cut_data_name_mode = 1;
    EXPECT_EQ(default_opt_nc_name(), "part.v2.ONC");
    EXPECT_EQ(default_cut_data_name(), "part.v2.TXT");
    set_nc_path(folder_ + "/nc/PART");
    EXPECT_EQ(default_opt_nc_name(), "PART.ONC");

    // Missing folders are made once; empty output folders mean the NC folder.
    start(0, 0, 0);
    EXPECT_EQ(opt_nc_output.nc_path, folder_ + "/nc/PART.ONC");
    EXPECT_EQ(opt_nc_output.cut_data_path, folder_ + "/nc/PART.TXT");
    close_opt_nc_outputs();
    EXPECT_TRUE(exists(folder_ + "/nc/PART.ONC"));
    std::string open[2];
    settings.optimize.opt_nc = 1;  // YES: written, not opened; CUT-DATA YES likewise
    EXPECT_EQ(opt_nc_outputs_to_open(open), 0);
    settings.optimize.opt_nc = 2;
    settings.optimize.cut_data = 2;
    ASSERT_EQ(opt_nc_outputs_to_open(open), 2);
    EXPECT_EQ(open[0], folder_ + "/nc/PART.ONC");
    EXPECT_EQ(open[1], folder_ + "/nc/PART.TXT");
    settings.folders.opt_nc_dir = folder_ + "/opt";
    start(0, 0, 0);
    EXPECT_EQ(opt_nc_output.nc_path, folder_ + "/opt/PART.ONC");
    close_opt_nc_outputs();

    // A suffix that names the NC program itself leaves the output closed.
    settings.folders.opt_nc_dir.clear();
    write_text_file(folder_ + "/nc", "PART.NC", "G01 X10\n");
    set_nc_path(folder_ + "/nc/PART.NC");
    settings.optimize.opt_nc_suffix = "NC";
    start(0, 0, 0);
    EXPECT_EQ(opt_nc_output.nc_file, nullptr);
    EXPECT_TRUE(opt_nc_output.nc_path.empty());
    EXPECT_EQ(opt_nc_outputs_to_open(open), 1);  // only the cut-data log
    move(MOVE_LINEAR, 600, 1);
    at(1, 1, 0, 0, 1, CUT_KIND_DOWN, 12);
    close_opt_nc_outputs();
    EXPECT_EQ(read_text(folder_ + "/nc/PART.NC"), "G01 X10\n");
}

// The example program optimised by a whole run (command 32831), then the optimised
// program machined on a fresh block. The controller puts the block top at program Z 50
// (G54 Z -50) and brackets programs with "%"; the tool is a ball of radius 5, so that
// stamps placed elsewhere along a move change a height by at most the scallop of one
// move pitch.
class OptNcRunTest : public RunTest {
  protected:
    void SetUp() override {
        RunTest::SetUp();
        reset_opt_nc_output();
        load_definitions("opt_tools.ttl", "opt_eor.ctl", "");
        settings.optimize.opt_nc = 1;  // write, without opening an editor
        check_modes.rapid_check = 1;   // a rapid into material ends the run
    }
    void TearDown() override {
        reset_opt_nc_output();
        RunTest::TearDown();
    }
    // A fresh block 100 x 100 x 30 with its top at machine Z 0, the tool above it.
    static void fresh_block() {
        make_block(100, 100, 0, -30, 1);
        tool_table.current_tool_number = 1;
        select_tool(1, 0, 1.0);
        machine_position.program_position[0] = 0;
        machine_position.program_position[1] = 0;
        machine_position.program_position[2] = 100;
    }
    void run_program(const std::string& path, int command) {
        set_nc_path(path);
        subprogram_index.image_time = 0;
        run_once(command);
        ASSERT_EQ(run_state.run_mode, RUN_MODE_IDLE);
        ASSERT_EQ(machining_run.ended, 1);
        ASSERT_EQ(machining_run.outcome_reason, 0) << path;
    }
};

TEST_F(OptNcRunTest, OptimisedProgramMachinesLikeTheOriginal) {
    write_text_file(folder_, "example.nc",
                    read_text(std::string(KIRNEX_FIXTURES) + "/opt_example.nc"));
    fresh_block();
    run_program(folder_ + "/example.nc", RUN_COMMAND_OPTIMIZE);
    const std::vector<float> original = heights();
    const std::string program = read_text("OPTNC.NC");
    ASSERT_FALSE(program.empty())
        << "the optimising run wrote no OPTNC.NC: its optimiser calls do not reach "
           "nc/optimised_nc.h";
    EXPECT_EQ(program.substr(0, 2), "%\n") << program;
    EXPECT_EQ(program.substr(program.size() - 3), "\n%\n") << program;
    // The feed follows the load (depth 2 and depth 1 cuts) and air moves are escapes.
    EXPECT_NE(program.find("F200"), std::string::npos) << program;
    EXPECT_NE(program.find("F800"), std::string::npos) << program;
    EXPECT_NE(program.find("G00Z53.0"), std::string::npos) << program;
    EXPECT_NE(program.find("T04M06\n"), std::string::npos) << program;

    fresh_block();
    run_program(folder_ + "/OPTNC.NC", RUN_COMMAND_RESULT);
    const std::vector<float> again = heights();
    ASSERT_EQ(again.size(), original.size());
    const double radius = 5.0, pitch = grid_config.move_pitch;
    const double scallop = radius - std::sqrt(radius * radius - pitch * pitch / 4.0);
    int cut = 0;
    double worst = 0.0;
    std::size_t worst_node = 0;
    for (std::size_t k = 0; k < original.size(); ++k) {
        if (original[k] < 0.0f) ++cut;
        const double d = std::fabs(static_cast<double>(again[k]) - original[k]);
        if (d > worst) worst = d, worst_node = k;
    }
    EXPECT_LE(worst, scallop + 1e-4)
        << "node " << worst_node % height_grid.nx << "," << worst_node / height_grid.nx;
    EXPECT_GT(cut, 1000);  // the comparison covers real cuts
}

// The cut-data log of the same run: the tool change's line between the stamps of the
// moves before and after it, and one line per stamp, a cutting stamp with its load and
// the feed chosen for it (depth 2 of the ball: about 11 mm², over the 10 breakpoint, so
// feed 200), an air stamp marked "(N)".
TEST_F(OptNcRunTest, CutDataLogHoldsTheToolChangeAndEveryStamp) {
    write_text_file(folder_, "example.nc",
                    read_text(std::string(KIRNEX_FIXTURES) + "/opt_example.nc"));
    settings.optimize.cut_data = 1;
    fresh_block();
    run_program(folder_ + "/example.nc", RUN_COMMAND_OPTIMIZE);
    const std::string log = read_text("CUTDATA.TXT");
    const std::string head = "%\nN3(0001)G00X-10.000000Y20.000000Z70.000000(N)\nT04\n";
    ASSERT_EQ(log.substr(0, head.size()), head) << log.substr(0, 200);
    EXPECT_EQ(log.substr(log.size() - 6), "(N)\n%\n");
    const std::regex stamp(
        R"(N[0-9]+\([0-9]{4}\)G0[0-3]X-?[0-9]+\.[0-9]{6}Y-?[0-9]+\.[0-9]{6})"
        R"(Z-?[0-9]+\.[0-9]{6}(\(N\)|F[0-9]+\([AVUD][0-9]+\.[0-9]{6}F[0-9]+\)))");
    const std::regex full_depth(
        R"(N8\(0060\)G01X50\.000000Y20\.000000Z48\.000000F900\(A1[01]\.[0-9]{6}F200\))");
    std::istringstream lines(log);
    int stamps = 0, full_depth_lines = 0, tool_lines = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line == "%") continue;
        if (line == "T04") {
            ++tool_lines;
            continue;
        }
        EXPECT_TRUE(std::regex_match(line, stamp)) << line;
        ++stamps;
        if (std::regex_match(line, full_depth)) ++full_depth_lines;
    }
    EXPECT_EQ(tool_lines, 1);
    EXPECT_EQ(full_depth_lines, 1);
    EXPECT_GT(stamps, 200);
}

}  // namespace
