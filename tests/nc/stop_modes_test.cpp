// Where a run pauses: the M00 / M01 scan, single block, the stop strings, pause requests,
// reader plug-ins and the lookahead block.
#include "nc/stop_modes.h"

#include <gtest/gtest.h>

#include "nc/lookahead_queue.h"
#include "tests/nc/run_logs_test_folder.h"

namespace {

class StopModesTest : public RunLogsTest {};

struct StopCase {
    int mode;
    const char* block;
    int stops;
};

TEST_F(StopModesTest, StopModeTable) {
    const StopCase cases[] = {
        // M00: the last M of the block counts; comments are skipped
        {STOP_MODE_NORMAL, "M03M00\n", 1},
        {STOP_MODE_NORMAL, "M00M03\n", 0},
        {STOP_MODE_NORMAL, "(M00)G01X1\n", 0},
        {STOP_MODE_NORMAL, "M01\n", 0},
        {STOP_MODE_NORMAL, "N10 G01 X5 M0\n", 1},
        {STOP_MODE_NORMAL, "M03 (SPINDLE) M00\n", 1},
        {STOP_MODE_NORMAL, "M03(M00\n", 0},  // an open comment ends the scan
        {STOP_MODE_NORMAL, "G01X1M30\n", 0},
        // M00 and M01
        {STOP_MODE_M01, "M1\n", 1},
        {STOP_MODE_M01, "M01\n", 1},
        {STOP_MODE_M01, "M00\n", 1},
        {STOP_MODE_M01, "M01M03\n", 0},
        {STOP_MODE_M01, "(M01)X1\n", 0},
        {STOP_MODE_M01, "G01X1\n", 0},
        // single block and non-stop
        {STOP_MODE_SINGLE, "G01X1\n", 1},
        {STOP_MODE_NONE, "M00\n", 0},
    };
    for (const StopCase& c : cases) {
        run_stop_options.stop_mode = c.mode;
        EXPECT_EQ(is_stop_block(c.block), c.stops) << "mode " << c.mode << " block " << c.block;
    }
}

TEST_F(StopModesTest, LastMCodeScan) {
    EXPECT_EQ(last_m_code_of_block("G01X1\n"), -1);
    EXPECT_EQ(last_m_code_of_block("M08 M03\n"), 3);
    EXPECT_EQ(last_m_code_of_block("M08(M00)\n"), 8);
    // the final character is the line end and is not scanned
    EXPECT_EQ(last_m_code_of_block("G01M"), -1);
}

TEST_F(StopModesTest, StopStringsAreSearchedAnywhereInTheBlock) {
    run_stop_options.stop_mode = STOP_MODE_DEFINE;
    EXPECT_EQ(is_stop_block("G91G28Z0\n"), 0);  // no stop strings: never
    controller_definition.stop_strings = {"M06", "G28"};
    EXPECT_EQ(is_stop_block("G91G28Z0\n"), 1);
    EXPECT_EQ(is_stop_block("T5M06\n"), 1);
    EXPECT_EQ(is_stop_block("G01X1\n"), 0);
}

TEST_F(StopModesTest, ReaderPluginStopsOnlyInSingleBlock) {
    reader_registers.active = 1;
    controller_definition.stop_strings = {"X"};
    const int modes[] = {STOP_MODE_NORMAL, STOP_MODE_M01, STOP_MODE_DEFINE};
    for (int mode : modes) {
        run_stop_options.stop_mode = mode;
        EXPECT_EQ(is_stop_block("M00 X1\n"), 0) << mode;
    }
    run_stop_options.stop_mode = STOP_MODE_SINGLE;
    EXPECT_EQ(is_stop_block("M00 X1\n"), 1);
}

TEST_F(StopModesTest, PauseRequestStopsOnceUnderEveryMode) {
    for (int mode = STOP_MODE_NONE; mode <= STOP_MODE_DEFINE; ++mode) {
        run_stop_options.stop_mode = mode;
        run_state.pause_request = 1;
        EXPECT_EQ(is_stop_block("G01X1\n"), 1) << mode;
        EXPECT_EQ(run_state.pause_request, 0);
        EXPECT_EQ(is_stop_block("G01X1\n"), mode == STOP_MODE_SINGLE ? 1 : 0) << mode;
    }
}

TEST_F(StopModesTest, CurrentBlockIsTheLookaheadBlockWithPreRead) {
    run_stop_options.stop_mode = STOP_MODE_NORMAL;
    nc_source.block_text = "G01X1\n";
    controller_definition.pre_read = 1;
    ASSERT_EQ(push_lookahead_block(4, "G01X2\n"), 1);
    ASSERT_EQ(push_lookahead_block(5, "M00\n"), 1);
    lookahead_queue.read_position = 1;
    EXPECT_EQ(stop_at_current_block(), 0);  // lookahead not in use: the current block
    compensation_state.lookahead_active = 1;
    EXPECT_EQ(stop_at_current_block(), 1);
    lookahead_queue.read_position = 0;
    EXPECT_EQ(stop_at_current_block(), 0);
}

}  // namespace
