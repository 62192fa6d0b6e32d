// The machining-time model: the acceleration profile of one segment, rapid moves on their
// dominant axis, the blending of collinear feed moves and where segments end, and where
// lengths and times are booked (by motion and by speed, and to the tool entry).
#include "nc/machining_time.h"

#include <gtest/gtest.h>

#include <cmath>

#include "definitions/define_settings.h"
#include "definitions/machine_definition.h"
#include "nc/current_move.h"
#include "nc/program_statistics.h"

namespace {

class MachiningTimeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        reset_machine_definition();
        reset_define_settings();
        reset_program_statistics(1, 10);
        reset_time_model();
    }

    // A linear feed move from the end of the previous one.
    void feed_to(double x, double y, double z, double feed) {
        const double end[3] = {x, y, z};
        double d[3];
        for (int a = 0; a < 3; ++a) d[a] = end[a] - at[a];
        const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        add_move_time(MOVE_LINEAR, at, end, feed, length, d);
        for (int a = 0; a < 3; ++a) at[a] = end[a];
    }

    double total_time() {
        flush_pending_segment_time();
        return program_statistics.TIME2;
    }

    double at[3] = {};
};

TEST_F(MachiningTimeTest, SegmentProfileIsTrapezoidOrTriangle) {
    struct Case {
        double d, v_start, v_top, v_end, a, seconds;
    };
    const Case cases[] = {
        // cruise reached: ramps of (20 - 10) / 2940 s each
        {100.0, 0.0, 20.0, 0.0, 0.3, 5.0017006803},
        // start and top at 10 mm/s: no ramp at all
        {100.0, 10.0, 10.0, 10.0, 0.3, 10.0},
        // too short to reach 100 mm/s: the ramps meet at sqrt(0.5 * 100 + 0.5 * 100 + 980)
        {1.0, 0.0, 100.0, 0.0, 0.1, 2.0 * (std::sqrt(1080.0) - 10.0) / 980.0},
        // entered at cruise speed, left at 0
        {50.0, 20.0, 20.0, 0.0, 0.3, (50.0 - 0.5 * 30.0 * (10.0 / 2940.0)) / 20.0 + 10.0 / 2940.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(accel_segment_time(c.d, c.v_start, c.v_top, c.v_end, c.a), c.seconds, 1e-9)
            << "d=" << c.d << " top=" << c.v_top;
    }
}

TEST_F(MachiningTimeTest, DefaultMachineTimes) {
    const double rapid[3] = {100.0, 0.0, 0.0};
    EXPECT_NEAR(rapid_move_time(rapid), 0.750272, 5e-7);

    feed_to(100, 0, 0, 1200);
    EXPECT_NEAR(total_time(), 5.001701, 5e-7);

    SetUp();
    at[0] = 0.0;
    feed_to(100, 0, 0, 600);
    EXPECT_NEAR(total_time(), 10.0, 1e-9);
}

TEST_F(MachiningTimeTest, CollinearMovesBlendAndCornersStop) {
    feed_to(50, 0, 0, 1200);
    feed_to(100, 0, 0, 1200);
    EXPECT_NEAR(total_time(), 5.001701, 5e-7);  // one ramp up and one down over 100 mm
    EXPECT_EQ(machining_time_model.count, 0);

    SetUp();
    at[0] = at[1] = 0.0;
    feed_to(50, 0, 0, 1200);
    feed_to(50, 50, 0, 1200);
    EXPECT_NEAR(total_time(), 5.003401, 5e-7);  // each leg stops at the corner

    // a 1 degree bend still blends, a 3 degree one does not
    SetUp();
    at[0] = at[1] = 0.0;
    feed_to(50, 0, 0, 1200);
    feed_to(100, 50 * std::tan(1.0 * M_PI / 180.0), 0, 1200);
    EXPECT_EQ(machining_time_model.count, 2);
    feed_to(150, 50 * std::tan(1.0 * M_PI / 180.0) + 50 * std::tan(4.0 * M_PI / 180.0), 0, 1200);
    EXPECT_EQ(machining_time_model.count, 1);
}

TEST_F(MachiningTimeTest, FeedChangeEndsTheSegmentAtTheLowerFeed) {
    feed_to(50, 0, 0, 1200);
    feed_to(100, 0, 0, 600);
    // the first leg runs down to 10 mm/s, the second starts there and ends at 0
    const double first = accel_segment_time(50, 0, 20, 10, 0.3);
    const double second = accel_segment_time(50, 10, 10, 0, 0.3);
    EXPECT_NEAR(total_time(), first + second, 1e-9);
    EXPECT_DOUBLE_EQ(program_statistics.LEN2, 100.0);

    SetUp();
    at[0] = 0.0;
    feed_to(50, 0, 0, 600);
    feed_to(100, 0, 0, 1200);
    EXPECT_NEAR(total_time(),
                accel_segment_time(50, 0, 10, 10, 0.3) + accel_segment_time(50, 10, 20, 0, 0.3),
                1e-9);
}

TEST_F(MachiningTimeTest, DiagonalMovesAreTimedOnTheirDominantAxisTiesToX) {
    // X slower than Y: a tie must still use X's values
    machine_definition.rapid_speed[0] = 6000.0f;
    machine_definition.acceleration[0] = 0.2f;
    const double rapid[3] = {10.0, 10.0, 0.0};
    EXPECT_NEAR(rapid_move_time(rapid), accel_segment_time(10.0, 0, 100.0, 0, 0.1f), 1e-12);
    const double along_y[3] = {3.0, -10.0, 10.0};
    EXPECT_NEAR(rapid_move_time(along_y), accel_segment_time(10.0, 0, 10000.0 / 60.0, 0, 0.1f),
                1e-12);

    feed_to(10, 10, 0, 1200);
    const double s = 10.0 / std::sqrt(200.0);
    EXPECT_NEAR(total_time(), accel_segment_time(10.0, 0, 20.0 * s, 0, 0.2f), 1e-12);
}

TEST_F(MachiningTimeTest, LengthsAndTimesAreBookedBySpeedAndToTheEntry) {
    define_settings.rapid_feedrate = 5000.0;
    feed_to(100, 0, 0, 6000);  // a feed move at rapid speed
    feed_to(100, 30, 0, 1000);
    flush_pending_segment_time();
    const ProgramStatistics& s = program_statistics;
    EXPECT_DOUBLE_EQ(s.LEN2, 130.0);
    EXPECT_DOUBLE_EQ(s.LENR, 100.0);
    EXPECT_DOUBLE_EQ(s.LENF, 30.0);
    const double fast = accel_segment_time(100, 0, 100, 0, 0.3f);
    const double slow = accel_segment_time(30, 0, 1000.0 / 60.0, 0, 0.3f);
    EXPECT_NEAR(s.TIMER, fast, 1e-9);
    EXPECT_NEAR(s.TIMEF, slow, 1e-9);
    EXPECT_NEAR(s.TIME2, fast + slow, 1e-9);
    const PrescanToolEntry& e = s.tool_entries[1];
    EXPECT_DOUBLE_EQ(e.total_length, 130.0);
    EXPECT_DOUBLE_EQ(e.cutting_length, 30.0);
    EXPECT_NEAR(e.time, fast + slow, 1e-9);
}

TEST_F(MachiningTimeTest, ArcsAlwaysBreakTheBlend) {
    const double none[3] = {};
    const double start[3] = {0, 0, 0};
    const double end[3] = {10, 0, 0};
    add_move_time(MOVE_CW_ARC, start, end, 1200, 15.0, none);
    add_move_time(MOVE_CW_ARC, end, start, 1200, 15.0, none);
    EXPECT_EQ(machining_time_model.count, 1);
    flush_pending_segment_time();
    // arcs are timed along their path with X's cutting acceleration
    EXPECT_NEAR(program_statistics.TIME2, 2.0 * accel_segment_time(15.0, 0, 20.0, 0, 0.3f),
                1e-9);
}

}  // namespace
