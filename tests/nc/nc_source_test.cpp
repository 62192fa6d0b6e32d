// The block reader: chunks of long lines, line ends, line counters, REPLACE, CODE CHECK,
// the optional block skip, pauses, the end of input and the levels of the call stack.
#include "nc/nc_source.h"

#include <filesystem>
#include <string>
#include <vector>

#include "definitions/controller_definition.h"
#include "definitions/subprogram_index.h"
#include "nc/canned_cycle.h"
#include "nc/compensation_state.h"
#include "nc/modal_state.h"
#include "nc/reader_plugin.h"
#include "nc/run_hooks.h"
#include "nc/run_state.h"
#include "nc/subprogram_scan.h"
#include "nc/subprogram_stack.h"
#include "tests/nc/nc_test_fixture.h"

namespace {

class NcSourceTest : public NcTest {
  protected:
    // Every block until the reader returns 0, with main_line after each.
    std::vector<std::string> read_all(std::vector<int>* lines = nullptr) {
        // Stops at the first 0 from the reader. That is the end of the program only at the main
        // level: it is also returned on an error and when a sub-program level ends.
        std::vector<std::string> blocks;
        while (read_next_nc_line()) {
            blocks.push_back(nc_source.block_text);
            if (lines) lines->push_back(nc_source.main_line);
        }
        return blocks;
    }
};

// A block carries at most 255 characters plus the line feed, so the 300 X arrive as 255 and 45.
// The carriage return is dropped, and the last line gets a line feed although the text has none.
TEST_F(NcSourceTest, LongLinesLineEndsAndEndOfInput) {
    std::string long_line(300, 'X');
    open_program("G01X1\r\n" + long_line + "\nM30");
    std::vector<int> lines;
    std::vector<std::string> blocks = read_all(&lines);
    ASSERT_EQ(blocks.size(), 4u);
    EXPECT_EQ(blocks[0], "G01X1\n");
    EXPECT_EQ(blocks[1], std::string(255, 'X') + "\n");
    EXPECT_EQ(blocks[2], std::string(45, 'X') + "\n");
    EXPECT_EQ(blocks[3], "M30\n");
    // The two chunks of the long line are one line; later line numbers stay right.
    EXPECT_EQ(lines, (std::vector<int>{1, 2, 2, 3}));
    // The end state is set by the read that found no more text, not by M30, which the reader only
    // delivers.
    EXPECT_EQ(nc_modal_state.end_state, END_STATE_ENDED);
    EXPECT_EQ(nc_source.move_line, 3);
}

// With exactly 255 characters the block is full before the line feed is seen. That line feed has
// to be consumed with it, or an empty block would come between the two lines.
TEST_F(NcSourceTest, LineOfExactlyOneBlockIsNotFollowedByAnEmptyBlock) {
    open_program(std::string(255, 'Y') + "\nX2\n");
    std::vector<int> lines;
    std::vector<std::string> blocks = read_all(&lines);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[1], "X2\n");
    EXPECT_EQ(lines, (std::vector<int>{1, 2}));
}

TEST_F(NcSourceTest, EndOfInputWithPendingCyclePointsIsEnding) {
    open_program("G91\n");
    // The reader does not interpret G91, so the modal value is set by hand, as are the cycle
    // points: index 1 of 3 means some are still to come.
    nc_modal_state.incremental = 1;
    canned_cycle_buffer.count = 3;
    canned_cycle_buffer.index = 1;
    read_all();
    // With points left the state is ending, not ended, so the caller goes on fetching moves.
    // Incremental mode is switched off at the same time.
    EXPECT_EQ(nc_modal_state.end_state, END_STATE_ENDING);
    EXPECT_EQ(nc_modal_state.incremental, 0);
}

TEST_F(NcSourceTest, PausedReadDeliversTheHeldBlockAgain) {
    open_program("X1\nX2\n");
    ASSERT_EQ(read_next_nc_line(), 1);
    // A resume costs one extra read: it delivers X1 again and clears the pause, and only the read
    // after it moves on to X2.
    run_state.paused = 1;
    ASSERT_EQ(read_next_nc_line(), 1);
    EXPECT_EQ(nc_source.block_text, "X1\n");
    EXPECT_EQ(run_state.paused, 0);
    ASSERT_EQ(read_next_nc_line(), 1);
    EXPECT_EQ(nc_source.block_text, "X2\n");
}

TEST_F(NcSourceTest, SkippedBlocksAreCountedAndReplaceAppliesFirst) {
    // Both the switch for the plain slash and the general one are set, so slash blocks are
    // skipped.
    controller_definition.block_skip_switches[1] = 1;
    controller_definition.block_skip_on = 1;
    controller_definition.replace_rules = {{"#", "/"}};
    open_program("X1\n/X2\n#X3\nX4\n");
    std::vector<int> lines;
    std::vector<std::string> blocks = read_all(&lines);
    EXPECT_EQ(blocks, (std::vector<std::string>{"X1\n", "X4\n"}));
    EXPECT_EQ(lines, (std::vector<int>{1, 4}));
}

TEST_F(NcSourceTest, CodeCheckFailureStopsTheReader) {
    controller_definition.code_check = 1;
    // Digits are not listed, yet the first block passes, so they need no entry.
    controller_definition.check_characters = "XYG.";
    open_program("G01X1.5Y2.5\nG01X1.5Z0\nX1\n");
    ASSERT_EQ(read_next_nc_line(), 1);
    EXPECT_EQ(read_next_nc_line(), 0);
    EXPECT_EQ(nc_modal_state.error_code, NC_ERROR_INVALID_CHAR);
    // Positions count from 1: in G01X1.5Z0 the Z is the eighth character. The whole block stays in
    // block_text, so it can be shown with the error.
    EXPECT_EQ(nc_source.syntax_error_position, 8);
    EXPECT_EQ(nc_source.syntax_error_char, 'Z');
    EXPECT_EQ(nc_source.block_text, "G01X1.5Z0\n");
}

TEST_F(NcSourceTest, ReaderPluginEndsThePathWithoutReadingText) {
    open_program("X1\n");
    reader_registers.active = 1;
    EXPECT_EQ(read_next_nc_line(), 0);
    // The line counter still advances to 1 although X1 was not delivered as text.
    EXPECT_EQ(nc_source.main_line, 1);
    EXPECT_EQ(nc_modal_state.end_state, END_STATE_ENDED);
}

TEST_F(NcSourceTest, PreReadServesQueuedBlocksWithoutReading) {
    controller_definition.pre_read = 10;
    open_program("X1\nX2\n");
    ASSERT_EQ(read_next_nc_line(), 1);
    // In this state the reader returns 1 without fetching text, so main_line stays at 1.
    compensation_state.state = 4;
    EXPECT_EQ(read_next_nc_line(), 1);
    EXPECT_EQ(nc_source.main_line, 1);
    compensation_state.state = 3;
    compensation_state.lookahead_active = 1;
    // With three entries the last position is 2. At position 1 another queued entry follows, so
    // the read is answered from the queue.
    lookahead_queue.count = 3;
    lookahead_queue.read_position = 1;
    EXPECT_EQ(read_next_nc_line(), 1);
    EXPECT_EQ(nc_source.main_line, 1);
    lookahead_queue.read_position = 2;  // at the last entry: the queue advances, reading goes on
    ASSERT_EQ(read_next_nc_line(), 1);
    EXPECT_EQ(nc_source.block_text, "X2\n");
    // Advancing past the last position leaves one entry and ends the look-ahead, and the same call
    // goes on to read X2 from the file.
    EXPECT_EQ(lookahead_queue.count, 1);
    EXPECT_EQ(compensation_state.lookahead_active, 0);
    EXPECT_EQ(nc_source.move_line, 1);  // compensation holds moves: move_line stays
}

// The hook lambdas capture nothing, so they write to a log at file level. The test clears it
// first, since it outlives a single test.
struct HookLog {
    std::vector<std::string> calls;
};
HookLog hook_log;

TEST_F(NcSourceTest, EditorFollowsOnlyDuringARunAndProgressCountsBytes) {
    hook_log.calls.clear();
    nc_run_hooks.editor_line = [](int line, int source, int jump) {
        hook_log.calls.push_back("editor " + std::to_string(line) + " " + std::to_string(source) +
                                 " " + std::to_string(jump));
    };
    nc_run_hooks.progress_advance = [](int amount) {
        hook_log.calls.push_back("progress " + std::to_string(amount));
    };
    write_text_file(folder, "SUB", "Y1\n");
    open_program("X1\nX22\n");
    ASSERT_EQ(read_next_nc_line(), 1);
    // The first read came before this, so it logged progress but no editor call.
    run_state.run_mode = RUN_MODE_RESULT;
    ASSERT_EQ(read_next_nc_line(), 1);
    ASSERT_EQ(call_subprogram_file("SUB"), 1);
    ASSERT_EQ(read_next_nc_line(), 1);
    EXPECT_EQ(read_next_nc_line(), 0);
    // X1 and X22 with their line feeds are 3 and 4 bytes. The sub-program adds one editor call,
    // with source and jump both 1, but no progress: its bytes are not part of the main file's.
    EXPECT_EQ(hook_log.calls, (std::vector<std::string>{"progress 3", "editor 2 0 0", "progress 4",
                                                        "editor 2 1 1"}));
}

TEST_F(NcSourceTest, SubprogramFileLevelReturnsToTheCaller) {
    write_text_file(folder, "O1234", "X10\n" + std::string(260, 'Y') + "\nX20");
    open_program("X1\nX2\n");
    ASSERT_EQ(read_next_nc_line(), 1);
    ASSERT_EQ(call_subprogram_file("O1234"), 1);
    EXPECT_EQ(subprogram_stack.depth, 1);
    std::vector<std::string> blocks;
    std::vector<int> level_lines;
    while (read_next_nc_line()) {
        blocks.push_back(nc_source.block_text);
        level_lines.push_back(current_subprogram_level().line);
    }
    EXPECT_EQ(blocks.size(), 4u);
    EXPECT_EQ(blocks.back(), "X20\n");
    EXPECT_EQ(level_lines, (std::vector<int>{1, 2, 2, 3}));
    EXPECT_EQ(subprogram_stack.depth, 0);
    EXPECT_EQ(nc_modal_state.end_state, END_STATE_RUNNING);
    ASSERT_EQ(read_next_nc_line(), 1);
    EXPECT_EQ(nc_source.block_text, "X2\n");
    EXPECT_EQ(nc_source.main_line, 2);
}

TEST_F(NcSourceTest, SubprogramNamesStayInsideTheProgramFolder) {
    std::string prog = folder + "/prog";
    std::filesystem::create_directories(prog + "/Subs");
    write_text_file(prog, "O0012", "X1\n");
    write_text_file(prog, "Subs/Part.NC", "X2\n");
    write_text_file(folder, "outside.nc", "X3\n");
    // Only the folder is needed here, so main.nc itself is not written.
    set_nc_path(prog + "/main.nc");
    const std::string& f = nc_source.nc_folder;
    EXPECT_EQ(resolve_subprogram_path(f, "O0012"), prog + "/O0012");
    // Names match without regard to case and with either slash, but the result has the spelling
    // found on disk.
    EXPECT_EQ(resolve_subprogram_path(f, "o0012"), prog + "/O0012");
    EXPECT_EQ(resolve_subprogram_path(f, "subs\\part.nc"), prog + "/Subs/Part.NC");
    EXPECT_EQ(resolve_subprogram_path(f, "../outside.nc"), "");
    EXPECT_EQ(resolve_subprogram_path(f, "..\\outside.nc"), "");
    // This path would end inside the folder again; it is refused for the ".." in it, not for where
    // it leads.
    EXPECT_EQ(resolve_subprogram_path(f, "Subs/../O0012"), "");
    EXPECT_EQ(resolve_subprogram_path(f, folder + "/outside.nc"), "");
    EXPECT_EQ(resolve_subprogram_path(f, "C:\\O0012"), "");
    EXPECT_EQ(resolve_subprogram_path(f, "Subs"), "");  // a folder, not a file
    EXPECT_EQ(resolve_subprogram_path(f, "O9999"), "");
    EXPECT_EQ(resolve_subprogram_path(f, ""), "");
    EXPECT_EQ(call_subprogram_file("../outside.nc"), 0);
    EXPECT_EQ(subprogram_stack.depth, 0);
    EXPECT_EQ(call_subprogram_file("SUBS/PART.NC"), 1);
    // The level keeps the file part alone, without its folder and not in the spelling on disk.
    EXPECT_EQ(current_subprogram_level().name, "PART.NC");
}

TEST_F(NcSourceTest, FifthNestedCallIsRefused) {
    write_text_file(folder, "SUB", "X1\n");
    open_program("X0\n");
    // The same file can be entered on every level. The call beyond the limit returns 0 and leaves
    // the stack as it was, so one return goes back exactly one level.
    for (int i = 1; i <= SUBPROGRAM_MAX_DEPTH; ++i) {
        ASSERT_EQ(call_subprogram_file("SUB"), 1);
        EXPECT_EQ(subprogram_stack.depth, i);
    }
    EXPECT_EQ(call_subprogram_file("SUB"), 0);
    EXPECT_EQ(subprogram_stack.depth, SUBPROGRAM_MAX_DEPTH);
    return_from_subprogram();
    EXPECT_EQ(subprogram_stack.depth, SUBPROGRAM_MAX_DEPTH - 1);
}

class MemoryRunTest : public NcSourceTest {
  protected:
    // The base set-up goes first because it puts the modules back to their start values, which
    // would undo the switch and free the index. The index must be allocated before a test builds
    // it.
    void SetUp() override {
        NcSourceTest::SetUp();
        controller_definition.memory_run = 1;
        allocate_subprogram_index();
    }
};

TEST_F(MemoryRunTest, InMemoryLevelReadsItsEntryAndStopsAtItsEnd) {
    // A line of 302 characters, longer than one block. Counted as two lines it would shift every
    // start line after it.
    std::string long_line = "G1" + std::string(298, ' ') + "X5";
    open_program("O1000\n" + long_line + "\nM30\nO2000\nX7\nM99\nO3000\nX9\nM99\n");
    build_subprogram_index();
    // O2000 and O3000 are indexed; O1000, the main program at the top, is not.
    ASSERT_EQ(subprogram_index.count, 2);
    ASSERT_EQ(read_next_nc_line(), 1);
    ASSERT_EQ(call_subprogram_memory(2000), 1);
    EXPECT_EQ(current_subprogram_level().name, "O2000");
    // Three lines come before O2000, and the display line is this number plus the line in the
    // level: 3 + 1 = 4 for the first block.
    EXPECT_EQ(subprogram_stack.called_start_line, 3);
    std::vector<std::string> blocks;
    std::vector<int> display;
    while (read_next_nc_line()) {
        blocks.push_back(nc_source.block_text);
        display.push_back(nc_source.display_line);
    }
    // The entry's own lines only: its M99 is left to the interpreter; reading goes no
    // further than the entry even when nothing pops the level.
    EXPECT_EQ(blocks, (std::vector<std::string>{"O2000\n", "X7\n", "M99\n"}));
    EXPECT_EQ(display, (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(subprogram_stack.depth, 0);
    EXPECT_EQ(nc_source.display_line, nc_source.main_line);
    // An unknown number returns 0, and the next call still works.
    EXPECT_EQ(call_subprogram_memory(4000), 0);
    ASSERT_EQ(call_subprogram_memory(3000), 1);
    EXPECT_EQ(current_subprogram_level().name, "O3000");
}

TEST_F(MemoryRunTest, LongInMemoryLineIsDeliveredWhole) {
    std::string long_line = "X1" + std::string(400, ' ') + "Y2";
    open_program("M30\nO10\n" + long_line + "\nM99\n");
    build_subprogram_index();
    ASSERT_EQ(call_subprogram_memory(10), 1);
    // The name is padded to four digits, whatever the program text writes.
    EXPECT_EQ(current_subprogram_level().name, "O0010");
    ASSERT_EQ(read_next_nc_line(), 1);
    ASSERT_EQ(read_next_nc_line(), 1);
    // Unlike a line read from a file, one read from memory is not cut at 255 characters: all 404
    // come in one block.
    EXPECT_EQ(nc_source.block_text, long_line + "\n");
    EXPECT_EQ(nc_source.display_line, 3);
}

TEST_F(MemoryRunTest, MemoryCallNeedsTheMemoryRun) {
    open_program("M30\nO10\nX1\nM99\n");
    build_subprogram_index();
    // Switched off only after the index is built, so O10 is there to be found and the refusal
    // comes from the switch alone.
    controller_definition.memory_run = 0;
    EXPECT_EQ(call_subprogram_memory(10), 0);
    EXPECT_EQ(subprogram_stack.depth, 0);
}

}  // namespace
