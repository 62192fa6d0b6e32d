// The settings writer: the number and block forms, which keys each [Save] switch writes,
// the window place, and that the file is changed key by key (edits made while the program
// ran survive) and never touched in batch mode.
#include "definitions/settings_writer.h"

#include <filesystem>

#include "definitions/settings_reader.h"
#include "settings_test_folder.h"

namespace {

class SettingsWriterTest : public SettingsTestFolder {
  protected:
    std::string get(const char* section, const char* key) const {
        return platform::profile_get_string(section, key, "<none>", path("kirnex.ini"));
    }
    // The place is given by its corners, while the file holds a corner and a size: 810 - 10 = 800
    // becomes WIDE and 620 - 20 = 600 becomes HEIGHT. Tests change single fields of the returned
    // copy.
    WindowPlacementAtExit normal_window() const {
        WindowPlacementAtExit w;
        w.show_state = 1;
        w.left = 10;
        w.top = 20;
        w.right = 810;
        w.bottom = 620;
        w.monitor_count = 2;
        return w;
    }
};

// Fractions are rounded to six decimals and lose their trailing zeros, but the point stays:
// 2.0000001 becomes 2.000000 and then "2.". A whole number takes the plain form without a point,
// except that 1e10 already gets the fraction form. Negative zero prints as "0", whereas a tiny
// negative value keeps its sign as "-0.".
TEST(FormatTrimmedNumber, IntegersPlainOthersWithoutTrailingZeros) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {2.5, "2.5"},        {2.0000001, "2."},
        {100.0, "100"},      {-10.5, "-10.5"},
        {0.0, "0"},          {-0.0, "0"},
        {80.25, "80.25"},    {0.1234567, "0.123457"},
        {-30.0, "-30"},      {1e10, "10000000000."},
        {-0.0000004, "-0."},
    };
    for (const Case& c : cases) EXPECT_EQ(format_trimmed_number(c.value), c.text) << c.value;
}

TEST(FormatInitialBlock, SizeAndPlacement) {
    // The text holds the low corner followed by the extents, not the high corner: here the extents
    // are 89.5 + 10.5 = 100, 80.25 - 0 and 0 + 30.
    block_box.min_corner = Vec3{-10.5, 0.0, -30.0};
    block_box.max_corner = Vec3{-10.5 + 100.0, 80.25, 0.0};
    EXPECT_EQ(format_initial_size(), "(-10.5,0,-30,100,80.25,30)");

    reset_settings();
    EXPECT_EQ(format_initial_placement(), "(LEFT,100,0,0,FRONT,200,0,0,BOTTOM,50,0,0)");
    // Each axis has a side word, a size and two margins. The same PLACE_MAX_SIDE therefore prints
    // as RIGHT for index 0 and TOP for index 2, and high_margin[2] is the last number of the Z
    // group.
    BlockPlacement& p = settings.dmf.placement;
    p.side[0] = PLACE_MAX_SIDE;
    p.side[1] = PLACE_CENTER;
    p.side[2] = PLACE_MAX_SIDE;
    p.size[1] = 12.5;
    p.high_margin[2] = 0.75;
    const std::string text = format_initial_placement();
    EXPECT_EQ(text, "(RIGHT,100,0,0,CENTER,12.5,0,0,TOP,50,0,0.75)");

    // Without this reset the values set above would still be in place, and the checks below would
    // pass even if the parser read nothing.
    reset_settings();
    parse_initial_placement(text);  // the reader reads back what the writer writes
    EXPECT_EQ(settings.dmf.placement.side[0], PLACE_MAX_SIDE);
    EXPECT_EQ(settings.dmf.placement.side[1], PLACE_CENTER);
    EXPECT_DOUBLE_EQ(settings.dmf.placement.size[1], 12.5);
    EXPECT_DOUBLE_EQ(settings.dmf.placement.high_margin[2], 0.75);
    // This is a plain TEST without the fixture, so it must return the global records itself or its
    // block and placement would leak into later tests.
    reset_settings();
    reset_height_grid();
}

TEST_F(SettingsWriterTest, DisplayWritesTheWindowPlaceUnlessMinimised) {
    // The file's X=5 differs from the window's 10, so a write of the place cannot go unnoticed.
    write_ini("[Save]\nDISPLAY=1\nX=5\nSHOW=1\n");
    read_settings();
    WindowPlacementAtExit w = normal_window();
    // A minimised window leaves the stored place as it was: X stays 5, and the keys missing from
    // the file, WIDE and SCREENS, are not added.
    w.minimised = 1;
    save_settings(w);
    EXPECT_EQ(get("Save", "DISPLAY"), "1");
    EXPECT_EQ(get("Save", "X"), "5");
    EXPECT_EQ(get("Save", "WIDE"), "<none>");
    EXPECT_EQ(get("Save", "SCREENS"), "<none>");

    w = normal_window();
    w.show_state = 3;  // maximised: the restored rectangle is kept with the state
    save_settings(w);
    EXPECT_EQ(get("Save", "SHOW"), "3");
    EXPECT_EQ(get("Save", "X"), "10");
    EXPECT_EQ(get("Save", "Y"), "20");
    EXPECT_EQ(get("Save", "HEIGHT"), "600");
    EXPECT_EQ(get("Save", "WIDE"), "800");
    EXPECT_EQ(get("Save", "SCREENS"), "2");
}

TEST_F(SettingsWriterTest, WithoutDisplayThePlaceIsNotWritten) {
    // With no DISPLAY key in the file the switch reads as 0. The writer still records that 0, but
    // leaves out the window place.
    write_ini("[Save]\nVIEW_P=1\n");
    read_settings();
    // The switch is changed in memory after reading, so the "1" found later must come from the
    // settings record and not from the file.
    settings.save.view_t = 1;  // the shell toggled the tool panel
    save_settings(normal_window());
    EXPECT_EQ(get("Save", "DISPLAY"), "0");
    EXPECT_EQ(get("Save", "X"), "<none>");
    EXPECT_EQ(get("Save", "VIEW_P"), "1");
    EXPECT_EQ(get("Save", "VIEW_T"), "1");
    // The block is written although no switch asks for it. Its values are the start values, as the
    // file gives none.
    EXPECT_EQ(get("DMFdata", "INITIAL SIZE"), "(0,0,0,100,100,30)");
    EXPECT_EQ(get("DMFdata", "INITIAL SIZE2"), "(LEFT,100,0,0,FRONT,200,0,0,BOTTOM,50,0,0)");
}

TEST_F(SettingsWriterTest, ColourSwitchesChooseWhatIsWritten) {
    struct Case {
        const char* save;
        bool work, tool, line, background;
    } cases[] = {
        {"WORK COLOR=0\nTOOL COLOR=0\nLINE COLOR=0\nBACKGROUND=0\n", false, false, false, false},
        {"WORK COLOR=2\nLINE COLOR=2\n", false, false, true, false},
        {"WORK COLOR=1\nTOOL COLOR=1\nBACKGROUND=1\n", true, true, false, true},
    };
    // SetUp runs once for the whole table, so the records are reset for each row; otherwise the
    // switches of one row would carry over to the next.
    for (const Case& c : cases) {
        reset_records();
        write_ini(std::string("[Save]\n") + c.save);
        read_settings();
        // The blue part equals the table index, so the written text shows which entry it came
        // from: "(1,2,11)" can come from entry 11 alone.
        for (int i = 0; i < COLOR_COUNT; ++i) color_table.colors[i] = make_colour(1, 2, i);
        define_settings.tool_top_color_mode = TOOL_TOP_PEN_COLOR;
        save_settings(normal_window());
        // Comparing two truth values covers both directions: a true column demands the exact text,
        // a false one demands that the key is missing or holds something else. The middle row
        // shows that 2 writes the line colours but not the work colours.
        EXPECT_EQ(get("Define", "PENKI COLOR") == "(1,2,11)", c.work) << c.save;
        EXPECT_EQ(get("Define", "WORK COLOR2") == "(1,2,12)", c.work) << c.save;
        EXPECT_EQ(get("Define", "TOOL-TOP COLOR MODE") == "PEN COLOR", c.tool) << c.save;
        EXPECT_EQ(get("Define", "ATTACHMENT COLOR") == "(1,2,17)", c.tool) << c.save;
        EXPECT_EQ(get("Define", "MINUS COLOR") == "(1,2,23)", c.line) << c.save;
        EXPECT_EQ(get("Define", "BACKGROUND") == "(1,2,24)", c.background) << c.save;
    }
}

TEST_F(SettingsWriterTest, WrittenColoursAndBlockReadBackTheSame) {
    write_ini("[Save]\nWORK COLOR=1\nTOOL COLOR=1\nLINE COLOR=1\nBACKGROUND=1\n");
    read_settings();
    // The three parts change differently with the index, so a swapped entry or a swapped colour
    // part would show up after reading back.
    for (int i = 0; i < COLOR_COUNT; ++i) color_table.colors[i] = make_colour(3 * i, 255 - i, i);
    // The loop at the end compares the whole table, and after a read with this setup the effective
    // entry must equal the tool-top entry. It is made equal here before the copy is taken.
    color_table.colors[COLOR_EFFECTIVE_TOOL_TOP] = color_table.colors[COLOR_TOOL_TOP];
    block_box.min_corner = Vec3{-10.5, 0.0, -30.0};
    block_box.max_corner = Vec3{89.5, 80.25, 0.0};
    const ColorTable written = color_table;
    save_settings(normal_window());
    EXPECT_EQ(get("DMFdata", "INITIAL SIZE"), "(-10.5,0,-30,100,80.25,30)");

    // Colours and block go back to their start values so that the second read has to bring them
    // from the file.
    reset_color_table();
    reset_height_grid();
    free_tool_tables();
    read_settings();
    for (int i = 0; i < COLOR_COUNT; ++i)
        EXPECT_EQ(color_table.colors[i], written.colors[i]) << "entry " << i;
    EXPECT_DOUBLE_EQ(block_box.max_corner.y, 80.25);
    EXPECT_DOUBLE_EQ(block_box.min_corner.z, -30.0);
}

TEST_F(SettingsWriterTest, ExitWriteKeepsEditsMadeWhileTheProgramRan) {
    const std::string file = write_ini("; my settings\r\n[Save]\r\nDISPLAY=0\r\n");
    read_settings();
    // Someone edits the file while the program runs.
    std::ofstream(file, std::ios::app) << "[Define]\r\nSOUND=ON ; keep me\r\n";
    // The writer must work from the file as it is now, not from what was read at the start, or the
    // appended [Define] section would be lost.
    save_settings(normal_window());
    const std::string text = read_text(file);
    // A search with rfind limited to position 0 is a "starts with" test: the leading comment, the
    // section line and the unchanged DISPLAY value must all stand where they were.
    EXPECT_EQ(text.rfind("; my settings\r\n[Save]\r\nDISPLAY=0\r\n", 0), 0u) << text;
    EXPECT_NE(text.find("SOUND=ON ; keep me\r\n"), std::string::npos) << text;
    EXPECT_EQ(get("Save", "VIEW_T"), "0");
    EXPECT_EQ(text.find('\n', 0), text.find("\r\n", 0) + 1);  // the file's line ends stay
}

TEST_F(SettingsWriterTest, BatchModeLeavesTheFileUntouched) {
    const std::string file = write_ini("[Save]\nDISPLAY=1\nWORK COLOR=1\n");
    read_settings();
    // The file is dated one day back, so even a rewrite with identical bytes would show as a newer
    // time.
    const auto old_time = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
    std::filesystem::last_write_time(file, old_time);
    const std::string before = read_text(file);
    batch_mode = 1;
    save_settings(normal_window());
    EXPECT_EQ(read_text(file), before);
    EXPECT_EQ(std::filesystem::last_write_time(file), old_time);
}

TEST_F(SettingsWriterTest, UnwritableFileIsSilentlySkipped) {
    // The parent folders do not exist. The final check on "no" makes sure that the writer does not
    // create them either.
    settings.location.settings_path = path("no/such/folder/kirnex.ini");
    save_settings(normal_window());
    EXPECT_FALSE(exists(path("no")));
}

}  // namespace
