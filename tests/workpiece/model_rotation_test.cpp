// Quarter turns about each axis, and turning about a centre point.
#include "workpiece/model_rotation.h"

#include <gtest/gtest.h>

namespace {

// Every test loads axis, sine, cosine and centre into the global model_rotation before it calls
// the functions under test, so SetUp resets that struct to keep one test's turn out of the next.
class ModelRotationTest : public ::testing::Test {
  protected:
    void SetUp() override { reset_model_rotation(); }
};

TEST_F(ModelRotationTest, QuarterTurnsFollowTheRightHandRule) {
    struct Case {
        int axis;
        double in[3], out[3];
    };
    const Case cases[] = {
        {ROTATION_AXIS_X, {1, 2, 3}, {1, -3, 2}},
        {ROTATION_AXIS_Y, {1, 2, 3}, {3, 2, -1}},
        {ROTATION_AXIS_Z, {1, 2, 3}, {-2, 1, 3}},
        {7, {1, 2, 3}, {1, 2, 3}},  // no such axis: unchanged
    };
    // With sine 1 and cosine 0 set directly the turn involves no rounding, so exact comparison
    // works. About Z, (x, y) becomes (-y, x), which takes (1, 2, 3) to (-2, 1, 3); about Y, (x, z)
    // becomes (z, -x).
    for (const Case& c : cases) {
        model_rotation.axis = c.axis;
        model_rotation.sine = 1.0;
        model_rotation.cosine = 0.0;
        double v[3] = {c.in[0], c.in[1], c.in[2]};
        rotate_vector_about_axis(v);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(v[k], c.out[k]) << c.axis << " " << k;
    }
}

TEST_F(ModelRotationTest, PointsTurnAboutTheCentre) {
    model_rotation.axis = ROTATION_AXIS_Z;
    model_rotation.sine = 1.0;
    model_rotation.cosine = 0.0;
    model_rotation.centre[0] = 10.0;
    model_rotation.centre[1] = 5.0;
    // The centre's coordinate along the turning axis must cancel out: the point keeps its z of 1
    // although the centre lies at 99. In the plane the offset (2, 0) turns to (0, 2), giving (10,
    // 7).
    model_rotation.centre[2] = 99.0;
    double p[3] = {12.0, 5.0, 1.0};
    rotate_model_point(p);
    EXPECT_EQ(p[0], 10.0);
    EXPECT_EQ(p[1], 7.0);
    EXPECT_EQ(p[2], 1.0);
    double centre[3] = {10.0, 5.0, 99.0};
    rotate_model_point(centre);
    EXPECT_EQ(centre[0], 10.0);
    EXPECT_EQ(centre[1], 5.0);
}

}  // namespace
