// The system facts the shell compares with, and the companion offsets by system code.
#include "app/os_info.h"

#include "app_test_fixture.h"

namespace {

// Checks the system facts, frame offsets and theme queries without a window, by calling the
// functions directly and comparing the results with tables of codes.
class OsInfoTest : public ShellTest {};

TEST_F(OsInfoTest, ReportsTheCurrentGeneration) {
    get_os_name();
    EXPECT_GE(os_info.os_code, PUMP_MIN_OS_CODE);
    EXPECT_GE(os_info.build, PUMP_MIN_BUILD);
    EXPECT_GT(os_info.os_code, 22);  // no short-name conversion of dropped files
    EXPECT_EQ(os_info.wow64, 0);
    EXPECT_FALSE(os_info.os_name.empty());
}

TEST_F(OsInfoTest, FrameOffsetsByCode) {
    struct Case {
        int code, frame, first, second;
    };
    // The frame width alone does not decide: with a frame of 8, code 75 gives 2 and 7, 65 gives -5
    // and -15, and 50 gives -4 and -12.
    const Case cases[] = {
        {75, 8, 2, 7},  {175, 3, 2, 7},   {270, 8, 2, 7}, {65, 8, -5, -15},
        {160, 4, 0, 0}, {50, 8, -4, -12}, {24, 4, 0, 0},  {300, 8, -4, -12},
    };
    for (const Case& c : cases) {
        // 99 is no expected result, so an output left unwritten fails.
        int first = 99, second = 99;
        frame_offsets_for_os(c.code, c.frame, first, second);
        EXPECT_EQ(first, c.first) << c.code;
        EXPECT_EQ(second, c.second) << c.code;
    }
}

TEST_F(OsInfoTest, NewGenerationCodesAndNoComposition) {
    struct Case {
        int code, new_os;
    };
    // 39 and 40 lie on either side of a limit; codes 124 and 300 show that a higher code is not
    // always new.
    const Case cases[] = {{39, 0}, {40, 1}, {99, 1}, {124, 0}, {140, 1}, {240, 1}, {300, 0}};
    for (const Case& c : cases) {
        int new_os = -1, composition = -1;
        query_dwm(c.code, new_os, composition);
        EXPECT_EQ(new_os, c.new_os) << c.code;
        EXPECT_EQ(composition, 0);
    }
    EXPECT_EQ(load_uxtheme(), 0);
    enable_dialog_theme(1);
    EXPECT_EQ(theme_state.state, THEME_ABSENT);
}

}  // namespace
