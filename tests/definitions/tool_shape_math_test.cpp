// Taper limits, the flat width of radius form tools and percentage load values.
#include "definitions/tool_shape_math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(ToolShapeMathTest, PercentOfToolArea) {
    float value = 50.0f;
    percent_of_tool_area(value, 10.0f);
    EXPECT_NEAR(value, 39.2699082, 1e-5);  // half of pi x 10 x 10 / 4
}

TEST(ToolShapeMathTest, PercentBeforeComma) {
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        {"50%, 30", 1}, {"50%", 0},         {"50, 30", 0},
        {"50, 30%, 20", 0},  // the "%" belongs to a later value
        {"", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(has_percent_before_comma(c.text), c.expected) << c.text;
}

TEST(ToolShapeMathTest, TaperLimitIsBoundedByTheFlank) {
    // D 10, R 2, bottom 30, taper 10, h 30: bounds 10.3239 and 19.5616.
    const struct {
        float limit, expected;
    } cases[] = {{25.0f, 19.5615945f}, {5.0f, 10.3238939f}, {14.0f, 14.0f}};
    for (const auto& c : cases) {
        float limit = c.limit;
        taper_tool_limit(10.0f, 2.0f, 30.0f, 10.0f, 30.0f, limit);
        EXPECT_NEAR(limit, c.expected, 1e-5) << c.limit;
    }
    float limit = 100.0f;  // 45 degrees: tangents taken as exactly 1
    taper_tool_limit(10.0f, 0.0f, 45.0f, 45.0f, 30.0f, limit);
    EXPECT_FLOAT_EQ(limit, 2.0f * (5.0f + (30.0f - 5.0f)));
}

TEST(ToolShapeMathTest, RadiusToolFlatWidth) {
    EXPECT_NEAR(radius_tool_flat_width(20.0f, 4.0f, 2.0f), 10.0 - 4.0 - std::sqrt(12.0), 1e-6);
    EXPECT_FLOAT_EQ(radius_tool_flat_width(20.0f, 4.0f, 6.0f), 2.0f);  // R <= h: w = R
}

}  // namespace
