// NURBS definitions over several blocks, the B-spline basis, rational evaluation, span and
// curve lengths, and the definitions that are refused.
#include "nc/nurbs_curve.h"

#include <string>
#include <vector>

#include "definitions/controller_definition.h"
#include "definitions/offset_memory.h"
#include "nc/current_move.h"
#include "nc/modal_state.h"
#include "tests/nc/nc_harness.h"
#include "tests/nc/nc_test_fixture.h"

namespace {

class NurbsCurveTest : public NcTest {
  protected:
    void SetUp() override {
        NcTest::SetUp();
        use_controller("DECIMAL POINT = NORMAL\n");
    }
    std::string at(int span, double u) {
        double p[3];
        nurbs_point(span, u, p);
        return "(" + format_number(p[0]) + "," + format_number(p[1]) + "," + format_number(p[2]) +
               ")";
    }
};

const char* const ORDER3_CURVE =
    "G6.2 P3 X0 Y0 R1. K0 F500\n"
    "X10. Y10. R1. K0\n"
    "X20. Y0 R1. K0\n"
    "X30. Y10. R1. K0.5\n"
    "K1.\n"
    "K1.\n"
    "K1.\n"
    "G01 X0 Y0\n";

TEST_F(NurbsCurveTest, DefinitionOverSeveralBlocksIsOneMove) {
    std::vector<MoveRecord> moves = run_moves(ORDER3_CURVE);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0].type, MOVE_NURBS);
    EXPECT_DOUBLE_EQ(moves[0].end[0], 30.0);
    EXPECT_DOUBLE_EQ(moves[0].end[1], 10.0);
    EXPECT_DOUBLE_EQ(moves[0].feed, 500.0);
    EXPECT_EQ(moves[0].line, 7);                       // the line counters followed the blocks read
    EXPECT_DOUBLE_EQ(nc_modal_state.modal_feed, 0.0);  // the feed holds for the curve alone
    EXPECT_EQ(moves[1].type, MOVE_LINEAR);
    EXPECT_EQ(moves[1].line, 8);
    const NurbsCurve& c = nurbs_curve;
    EXPECT_EQ(c.order, 3);
    EXPECT_EQ(c.point_count, 4);
    EXPECT_EQ(c.knot_count, 7);
    EXPECT_EQ(std::vector<double>(c.knots.begin(), c.knots.begin() + 7),
              (std::vector<double>{0, 0, 0, 0.5, 1, 1, 1}));
    EXPECT_EQ(at(2, 0.0), "(0,0,0)");
    EXPECT_EQ(at(3, 0.5), "(15,5,0)");
    EXPECT_EQ(at(3, 1.0), "(30,10,0)");
    EXPECT_EQ(at(2, 0.25), "(8.75,6.25,0)");
}

TEST_F(NurbsCurveTest, BasisIsAPartitionOfUnityAndSkipsEmptyIntervals) {
    const double knots[] = {0, 0, 0, 1, 1, 2, 3, 3, 3};
    for (int span : {2, 4, 5}) {
        for (double u : {knots[span], (knots[span] + knots[span + 1]) / 2, knots[span + 1]}) {
            double n[3];
            bspline_basis(3, knots, span, u, n);
            EXPECT_NEAR(n[0] + n[1] + n[2], 1.0, 1e-12) << span << " " << u;
            for (double v : n) EXPECT_GE(v, 0.0);
        }
    }
    double n[3];
    bspline_basis(3, knots, 2, 1.0, n);  // the end of a span next to a double knot
    EXPECT_DOUBLE_EQ(n[2], 1.0);
    double one[1];
    bspline_basis(1, knots, 5, 2.5, one);
    EXPECT_DOUBLE_EQ(one[0], 1.0);
}

TEST_F(NurbsCurveTest, WeightsPullTheCurveAndAMissingWeightIsOne) {
    run_moves("G6.2 P3 X0 Y0 K0\nX10. Y10. R2. K0\nX20. Y0 K0\nK1.\nK1.\nK1.\n");
    EXPECT_EQ(nurbs_curve.weights[0], 1.0);
    EXPECT_EQ(nurbs_curve.weights[2], 1.0);
    EXPECT_EQ(at(2, 0.5), "(10,6.666667,0)");
    run_moves("G6.2 P3 X0 Y0 K0\nX10. Y10. K0\nX20. Y0 K0\nK1.\nK1.\nK1.\n");
    EXPECT_EQ(at(2, 0.5), "(10,5,0)");
}

TEST_F(NurbsCurveTest, AxisWordsFollowTheOrdinaryRules) {
    // A missing X repeats the previous point; G91 adds to the previous point; G132 takes
    // its knots from Q.
    run_moves("G00 X1. Y1. Z5.\nG91 G132 P2 X1. Q0\nY2. Q0\nX3. Z-1. Q1.\nQ2.\nQ2.\n");
    const NurbsCurve& c = nurbs_curve;
    ASSERT_EQ(c.point_count, 3);
    EXPECT_EQ(std::vector<double>(c.x.begin(), c.x.begin() + 3), (std::vector<double>{2, 2, 5}));
    EXPECT_EQ(std::vector<double>(c.y.begin(), c.y.begin() + 3), (std::vector<double>{1, 3, 3}));
    EXPECT_EQ(std::vector<double>(c.z.begin(), c.z.begin() + 3), (std::vector<double>{5, 5, 4}));
    EXPECT_EQ(c.knot_count, 5);
    EXPECT_DOUBLE_EQ(current_move.start[0], 1.0);  // the move starts where the tool stood
}

TEST_F(NurbsCurveTest, SpanAndCurveLengths) {
    // Order 2 through collinear points: a straight line of length 10 in two spans.
    run_moves("G6.2 P2 X0 Y0 K0\nX3. Y4. K0\nX6. Y8. K1.\nK2.\nK2.\n");
    EXPECT_NEAR(nurbs_span_length(1), 5.0, 1e-12);
    EXPECT_NEAR(nurbs_span_length(2), 5.0, 1e-12);
    EXPECT_NEAR(nurbs_total_length(), 10.0, 1e-12);
    EXPECT_EQ(nurbs_span_length(0), 0.0);
    EXPECT_EQ(nurbs_span_length(3), 0.0);
    // A repeated interior knot gives an empty span that adds nothing.
    run_moves("G6.2 P2 X0 Y0 K0\nX3. Y4. K0\nX3. Y4. K1.\nX6. Y8. K1.\nK2.\nK2.\n");
    EXPECT_NEAR(nurbs_total_length(), 10.0, 1e-12);
}

TEST_F(NurbsCurveTest, DefinitionsThatDoNotFitAreRefused) {
    // An order outside 2..16 is ignored (order 4 stays).
    run_moves("G6.2 P20 X0 Y0 K0\nX1. K0\nX2. K0\nX3. K0\nK1.\nK1.\nK1.\nK1.\n");
    EXPECT_EQ(nurbs_curve.order, 4);
    EXPECT_EQ(nurbs_curve.knot_count, 8);
    // More control points than the arrays hold, a program that ends before the last knot,
    // a block without its knot: the curve is empty, the tool stays where it was, and the
    // definition is an NC error that ends the run.
    std::string many = "G6.2 P2 X0 K0\n";
    for (int i = 1; i <= 1000; ++i) many += "X" + std::to_string(i) + ". K0\n";
    many += "K1.\nK1.\nG01 X-7. F100\n";
    for (const std::string& program :
         {many, std::string("G6.2 P2 X0 K0\nX5. K0\nK1.\n"),
          std::string("G6.2 P2 X0 K0\nX5.\nK1.\nK1.\nG01 X-7. F100\n")}) {
        std::vector<MoveRecord> moves = run_moves(program);
        EXPECT_EQ(nc_modal_state.error_code, NC_ERROR_NURBS_DEFINITION) << program;
        EXPECT_TRUE(moves.empty()) << program;
        EXPECT_EQ(nurbs_curve.knot_count, 0) << program;
        EXPECT_DOUBLE_EQ(current_move.end[0], 0.0) << program;
        EXPECT_DOUBLE_EQ(work_coordinates.programmed_position[0], 0.0) << program;
    }
}

TEST_F(NurbsCurveTest, IndirectFeedOfTheFirstBlock) {
    use_controller("DECIMAL POINT = NORMAL\nFEEDRATE = INDIRECT\n");
    offset_memory.f_values[7] = 777.0f;
    std::vector<MoveRecord> moves = run_moves("G6.2 P2 X0 K0 F7\nX5. K0\nK1.\nK1.\n");
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_DOUBLE_EQ(moves[0].feed, 777.0);
    EXPECT_EQ(nc_modal_state.feed_number, 7);
}

}  // namespace
