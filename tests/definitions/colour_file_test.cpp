// The colour file reader and colour values: keys only in the first column, the longer key
// first, the last of two lines winning, the live colours kept for keys the file lacks,
// and a missing file changing nothing.
#include "definitions/colour_file.h"

#include "settings_test_folder.h"

namespace {

class ColourFileTest : public SettingsTestFolder {};

TEST(ParseColour, WordsAndNumbers) {
    struct Case {
        const char* text;
        Colour expected;
    } cases[] = {
        {"white\n", COLOUR_WHITE},
        {"WHITE", COLOUR_WHITE},
        {"Black", COLOUR_BLACK},
        {"BLACKISH", COLOUR_BLACK},
        {" white", COLOUR_BLACK},
        {"(300,-5,128)", make_colour(255, 0, 128)},
        {"300, -5, 128\n", 8388863},
        {"1.9, 2.9, 3.9", make_colour(1, 2, 3)},
        {"(10)", make_colour(10, 0, 0)},
        {"10,,20", make_colour(10, 20, 0)},
        {"", COLOUR_BLACK},
    };
    for (const Case& c : cases) {
        Colour colour = 0x123456;
        parse_colour(c.text, colour);
        EXPECT_EQ(colour, c.expected) << '"' << c.text << '"';
    }
}

TEST_F(ColourFileTest, FileFillsOnlyThePendingEntriesItNames) {
    color_table.colors[COLOR_PEN1 + 5] = make_colour(9, 8, 7);  // a live colour changed earlier
    color_table.pending[COLOR_PEN1 + 5] = make_colour(1, 1, 1);
    const Colour live_before_pen3 = color_table.colors[COLOR_PEN1 + 2];

    ASSERT_EQ(read_colour_file(std::string(KIRNEX_FIXTURES) + "/ctc_check.ctc"), 1);

    const Colour* p = color_table.pending;
    EXPECT_EQ(p[COLOR_DISCOLORATION], make_colour(255, 0, 0));
    EXPECT_EQ(p[COLOR_WORK], default_colour(COLOR_WORK));
    EXPECT_EQ(p[COLOR_PEN1 + 2], 8388863u);
    EXPECT_EQ(p[COLOR_PEN1], default_colour(COLOR_PEN1));  // its line starts with a blank
    EXPECT_EQ(p[COLOR_BACKGROUND], COLOUR_WHITE);
    EXPECT_EQ(p[COLOR_PEN1 + 4], COLOUR_BLACK);
    EXPECT_EQ(p[COLOR_TOOL_SIDE], make_colour(4, 5, 6));
    EXPECT_EQ(p[COLOR_PEN1 + 5], make_colour(9, 8, 7));               // taken from the live table
    EXPECT_EQ(color_table.colors[COLOR_PEN1 + 2], live_before_pen3);  // live stays until copied

    copy_pending_to_colors();
    EXPECT_EQ(color_table.colors[COLOR_PEN1 + 2], 8388863u);
    EXPECT_EQ(color_table.colors[COLOR_EFFECTIVE_TOOL_TOP],
              default_colour(COLOR_EFFECTIVE_TOOL_TOP));
}

TEST_F(ColourFileTest, OnlyOneKeyChangesOnlyThatColour) {
    write_file("pen3.ctc", "pen3 color=(1,2,3)\r\n");
    ASSERT_EQ(read_colour_file(path("pen3.ctc")), 1);
    copy_pending_to_colors();
    for (int i = 0; i < COLOR_COUNT; ++i) {
        const Colour expected = i == COLOR_PEN1 + 2 ? make_colour(1, 2, 3) : default_colour(i);
        EXPECT_EQ(color_table.colors[i], expected) << "entry " << i;
    }
}

TEST_F(ColourFileTest, MissingFileChangesNothing) {
    color_table.pending[COLOR_PLUS] = make_colour(5, 5, 5);
    EXPECT_EQ(read_colour_file(path("none.ctc")), 0);
    EXPECT_EQ(color_table.pending[COLOR_PLUS], make_colour(5, 5, 5));
    EXPECT_EQ(color_table.colors[COLOR_PLUS], default_colour(COLOR_PLUS));
    std::filesystem::create_directory(path("folder.ctc"));
    EXPECT_EQ(read_colour_file(path("folder.ctc")), 0);
}

}  // namespace
