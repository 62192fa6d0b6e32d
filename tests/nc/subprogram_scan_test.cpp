// The memory run's sub-program index: which O lines become entries, their start lines
// and byte ranges in the image, main_size, and when the index is rebuilt.
#include "nc/subprogram_scan.h"

#include <string>
#include <vector>

#include "definitions/controller_definition.h"
#include "definitions/subprogram_index.h"
#include "tests/nc/nc_test_fixture.h"

namespace {

// Turns the memory run on and allocates the index before a test, so a test hands its program text
// to index_program and reads the entries from subprogram_index.
class SubprogramScanTest : public NcTest {
  protected:
    void SetUp() override {
        NcTest::SetUp();
        controller_definition.memory_run = 1;
        allocate_subprogram_index();
    }
    // Writes the text to the same path on each call. A build keeps the index while the file counts
    // as unchanged, so image_time is zeroed to force a rebuild; otherwise a second program in one
    // test could be answered with the first one's entries.
    void index_program(const std::string& text) {
        write_text_file(folder, "prog.nc", text);
        set_nc_path(folder + "/prog.nc");
        subprogram_index.image_time = 0;
        build_subprogram_index();
    }
    // Takes the entry by offset and length, since its lines end in NUL in the image and a plain C
    // string would stop after the O line.
    std::string entry_text(int i) {
        const SubprogramIndex& x = subprogram_index;
        return std::string(x.image.data() + x.offsets[i], static_cast<std::size_t>(x.lengths[i]));
    }
};

TEST_F(SubprogramScanTest, OnlyClosedEntriesAfterTheMainEndCodeAreIndexed) {
    index_program("O1000\nG0X0\nM30\nO2000\nN5 X1\nN10 M99\nO3000\nX2\n");
    const SubprogramIndex& x = subprogram_index;
    ASSERT_EQ(x.count, 1);
    EXPECT_EQ(x.o_numbers[0], 2000);
    // Start lines count from zero: three lines stand before O2000, so it starts at 3.
    EXPECT_EQ(x.start_lines[0], 3);
    EXPECT_EQ(entry_text(0), std::string("O2000\0N5 X1\0N10 M99\0", 20));
    EXPECT_EQ(x.main_size, 15);  // "O1000\n" "G0X0\n" "M30\n" counted before the end code
    EXPECT_EQ(find_subprogram(2000), 0);
    // O3000 has no M99 before the file ends, so it stays open and is dropped.
    EXPECT_EQ(find_subprogram(3000), -1);
}

// End codes count wherever their word stands in the line, by their number as the
// interpreter reads it (M2 is M02, M300 is not M30); those in comments do not count.
TEST_F(SubprogramScanTest, EndCodesCountAnywhereInTheirLine) {
    // Where M300 or a commented M30 leaves the main program open, O5 is no entry. In the last case
    // O5 is still open when O6 begins, so the M99 closes O6 alone.
    struct Case {
        const char* program;
        std::vector<int> entries;
    } cases[] = {
        {"G91 G28 Z0 M30\nO2000\nX1\nG90 M99\nO3000\nX2\nM99 (BACK)\n", {2000, 3000}},
        {"X0 M2\nO5\nM99\n", {5}},
        {"X0 M300\nO5\nM99\n", {}},
        {"X0 (M30)\nO5\nM99\n", {}},
        {"M30\nO5\nX1 (M99)\nO6\nM99\n", {6}},
    };
    for (const Case& c : cases) {
        index_program(c.program);
        std::vector<int> found;
        for (int i = 0; i < subprogram_index.count; ++i)
            found.push_back(subprogram_index.o_numbers[i]);
        EXPECT_EQ(found, c.entries) << c.program;
    }
    index_program("G91 G28 Z0 M30\nO2000\nX1\nG90 M99\n");
    EXPECT_EQ(subprogram_index.start_lines[0], 1);
    EXPECT_EQ(entry_text(0), std::string("O2000\0X1\0G90 M99\0", 17));
    EXPECT_EQ(subprogram_index.main_size, 15);
}

TEST_F(SubprogramScanTest, LongLinesCountOnceAndStayWholeInTheImage) {
    std::string long_line = "X" + std::string(600, '1');
    index_program("M02\n" + long_line + "\nO7\n" + long_line + "\nM99\nO8\nM99");
    const SubprogramIndex& x = subprogram_index;
    ASSERT_EQ(x.count, 2);
    EXPECT_EQ(x.start_lines[0], 2);
    EXPECT_EQ(x.start_lines[1], 5);
    EXPECT_EQ(entry_text(0), "O7" + std::string(1, '\0') + long_line + std::string(1, '\0') +
                                 "M99" + std::string(1, '\0'));
    // The last line has no line end in the file, yet the image closes it with NUL: 3 + 4 = 7
    // bytes.
    EXPECT_EQ(entry_text(1), std::string("O8\0M99\0", 7));
}

TEST_F(SubprogramScanTest, ReplaceRulesShapeTheImageAndTheEntries) {
    // END becomes the M99 that closes O5, so the rules act before end codes are looked for. P1
    // grows from 2 to 9 characters, and the P inside PROGRAM- is not replaced again: 3 + 10 + 4 =
    // 17 bytes.
    controller_definition.replace_rules = {{"END", "M99"}, {"P", "PROGRAM-"}};
    index_program("M30\nO5\nP1\nEND\n");
    ASSERT_EQ(subprogram_index.count, 1);
    EXPECT_EQ(entry_text(0), std::string("O5\0PROGRAM-1\0M99\0", 17));
}

TEST_F(SubprogramScanTest, OspRtsClosesAnEntryOnlyInTheOspDialect) {
    index_program("M30\nO5\nX1\nRTS\n");
    EXPECT_EQ(subprogram_index.count, 0);
    controller_definition.dialect = DIALECT_OSP;
    controller_definition.dialect_osp = 1;
    index_program("M30\nO5\nX1\nRTS\n");
    EXPECT_EQ(subprogram_index.count, 1);
}

TEST_F(SubprogramScanTest, UnchangedFileKeepsItsIndexAndNoMemoryRunBuildsNothing) {
    index_program("M30\nO5\nM99\n");
    ASSERT_EQ(subprogram_index.count, 1);
    subprogram_index.count = 0;  // a rebuild would restore it
    build_subprogram_index();
    EXPECT_EQ(subprogram_index.count, 0);
    subprogram_index.image_time = 0;
    build_subprogram_index();
    EXPECT_EQ(subprogram_index.count, 1);
    free_subprogram_index();
    index_program("M30\nO5\nM99\n");
    // The forced build does not allocate a freed index again, so the image stays empty.
    EXPECT_TRUE(subprogram_index.image.empty());
}

}  // namespace
