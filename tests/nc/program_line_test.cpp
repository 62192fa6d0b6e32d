// Reading one numbered line of an NC program: line ends, a line longer than one block, a
// last line without its line end, numbers outside the program, and agreement with the
// block reader's line count.
#include "nc/program_line.h"

#include <map>
#include <string>

#include "nc/nc_source.h"
#include "tests/nc/nc_test_fixture.h"

namespace {

class ProgramLineTest : public NcTest {};

const std::string LONG_LINE(300, 'X');
const std::string PROGRAM = "G90\r\nG01 X1.\nN3 G00 Z5.\n" + LONG_LINE + "\n\nM30";

TEST_F(ProgramLineTest, LinesByNumberWithTheirTextAndPosition) {
    open_program(PROGRAM);
    struct Case {
        int number;
        int result;
        std::string text;
        int position;  // "G90\n" 4, "G01 X1.\n" 8, "N3 G00 Z5.\n" 11, 301, "\n" 1, "M30" 3
    };
    const Case cases[] = {
        {1, 1, "G90\n", 4},
        {3, 1, "N3 G00 Z5.\n", 23},
        {4, 1, std::string(NC_BLOCK_MAX_CHARS, 'X'), 324},
        {5, 1, "\n", 325},
        {6, 1, "M30", 328},
        {7, 0, "", 0},
        {0, 0, "", 0},
        {-2, 0, "", 0},
    };
    for (const Case& c : cases) {
        ProgramLine line;
        line.text = "stale";
        EXPECT_EQ(read_program_line(nc_source.nc_path, c.number, line), c.result) << c.number;
        EXPECT_EQ(line.text, c.text) << c.number;
        EXPECT_EQ(line.position, c.position) << c.number;
    }
    ProgramLine missing;
    EXPECT_EQ(read_program_line(folder + "/none.nc", 1, missing), 0);
}

// Every line the block reader starts, under the number it counts, is the line read here.
TEST_F(ProgramLineTest, AgreesWithTheBlockReadersLineNumbers) {
    open_program(PROGRAM);
    std::map<int, std::string> first_blocks;
    while (read_next_nc_line()) first_blocks.emplace(nc_source.main_line, nc_source.block_text);
    ASSERT_EQ(first_blocks.size(), 6u);
    for (const auto& [number, block] : first_blocks) {
        ProgramLine line;
        ASSERT_EQ(read_program_line(nc_source.nc_path, number, line), 1) << number;
        std::string text = line.text;
        if (text.empty() || text.back() != '\n') text.push_back('\n');
        EXPECT_EQ(text, block) << number;
    }
}

}  // namespace
