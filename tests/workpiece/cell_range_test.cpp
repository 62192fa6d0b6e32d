// Index rules shared by the stamp, the sweep and the queries.
#include "workpiece/cell_range.h"

#include <gtest/gtest.h>

namespace {

TEST(CellRangeTest, FootprintAndSweptStrips) {
    struct Row {
        double u, v, radius;
        int step_case;
        double du, dv;
        int meets, first_column, last_column, first_row, last_row;
    };
    // With pitch 1.0, a range runs from the rounded-up low edge to the rounded-down high edge: u
    // 5.3 and radius 2 span 3.3 to 7.3, so columns 4 to 7. A plus-u step of 0.5 moves the low edge
    // to 5.3 - 0.5 = 4.8, leaving columns 5 to 7. Ranges that meet the 11 by 13 grid are not
    // clipped to it: u -0.5 gives -2 to 1, and v 12.5 gives rows 11 to 14.
    const Row rows[] = {
        {5.0, 5.0, 2.0, STEP_CASE_NONE, 0.0, 0.0, 1, 3, 7, 3, 7},
        {5.3, 5.0, 2.0, STEP_CASE_NONE, 0.0, 0.0, 1, 4, 7, 3, 7},
        {5.3, 5.0, 2.0, STEP_CASE_PLUS_U, 0.5, 0.0, 1, 5, 7, 3, 7},
        {5.3, 5.0, 2.0, STEP_CASE_MINUS_U, -0.5, 0.0, 1, 4, 5, 3, 7},
        {5.0, 5.0, 2.0, STEP_CASE_PLUS_V, 0.0, 0.5, 1, 3, 7, 5, 7},
        {5.0, 5.0, 2.0, STEP_CASE_MINUS_V, 0.0, -0.5, 1, 3, 7, 3, 5},
        {-0.5, 5.0, 2.0, STEP_CASE_NONE, 0.0, 0.0, 1, -2, 1, 3, 7},
        {-3.0, 5.0, 2.0, STEP_CASE_NONE, 0.0, 0.0, 0, 0, 0, 0, 0},
        {13.0, 5.0, 2.0, STEP_CASE_NONE, 0.0, 0.0, 0, 0, 0, 0, 0},
        {5.0, 12.5, 2.0, STEP_CASE_NONE, 0.0, 0.0, 1, 3, 7, 11, 14},
    };
    for (const Row& r : rows) {
        const double point[2] = {r.u, r.v};
        int fc = 0, lc = 0, fr = 0, lr = 0;
        const int meets =
            cell_range_for_radius(point, r.radius, 1.0, 11, 13, r.step_case, r.du, r.dv, fc, lc, fr, lr);
        EXPECT_EQ(meets, r.meets) << r.u << " " << r.v << " " << r.step_case;
        // The zeros in rows that miss the grid are fillers; the indices are compared only on a
        // hit.
        if (!r.meets) continue;
        EXPECT_EQ(fc, r.first_column) << r.u;
        EXPECT_EQ(lc, r.last_column) << r.u;
        EXPECT_EQ(fr, r.first_row) << r.v;
        EXPECT_EQ(lr, r.last_row) << r.v;
    }
}

TEST(CellRangeTest, CentreColumnsUseTheFloor) {
    struct Row {
        double u;
        int left, left_flag, right, right_flag;
    };
    // A neighbour beyond the near edge is pulled back to the border column: u -1.5 has floor -2,
    // yet its right column is 0, and u 12.2 gets left column 10.
    const Row rows[] = {
        {3.5, 3, 1, 4, 1},   {3.0, 3, 1, 4, 1},  {-0.5, -1, 0, 0, 1},
        {-1.5, -2, 0, 0, 1}, {10.5, 10, 1, 11, 0}, {12.2, 10, 1, 13, 0},
    };
    for (const Row& r : rows) {
        const CentreColumns c = centre_columns(r.u, 1.0, 11);
        EXPECT_EQ(c.left_flag, r.left_flag) << r.u;
        if (r.left_flag) {
            EXPECT_EQ(c.left, r.left) << r.u;
        }
        EXPECT_EQ(c.right_flag, r.right_flag) << r.u;
        if (r.right_flag) {
            EXPECT_EQ(c.right, r.right) << r.u;
        }
    }
}

TEST(CellRangeTest, HugeCoordinatesSaturate) {
    // The quotient far exceeds the int range, where a plain cast would be undefined behaviour.
    EXPECT_GT(first_index(1.0e300, 0.001), 1000000);
    EXPECT_LT(last_index(-1.0e300, 0.001), -1000000);
    EXPECT_LT(centre_index(-1.0e300, 1.0), -1000000);
    const double far[2] = {1.0e300, 0.0};
    int fc, lc, fr, lr;
    EXPECT_EQ(cell_range_for_radius(far, 5.0, 1.0, 11, 11, 0, 0.0, 0.0, fc, lc, fr, lr), 0);
}

}  // namespace
