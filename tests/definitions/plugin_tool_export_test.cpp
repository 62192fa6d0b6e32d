// Tool export into the plug-ins' exchange form and the fields derived from a tool's type.
#include "definitions/plugin_tool_export.h"

#include <gtest/gtest.h>

namespace {

constexpr float UNTOUCHED = -77.0f;  // a buffer value the export must leave alone

struct Exported {
    int code = -1;
    float radii[2] = {UNTOUCHED, UNTOUCHED};
    float taper[2] = {UNTOUCHED, UNTOUCHED};
    float widths[2] = {UNTOUCHED, UNTOUCHED};
};

Exported export_of(const ToolShape& s) {
    Exported e;
    export_tool_record(s, e.code, e.radii, e.taper, e.widths);
    return e;
}

ToolShape shape(int type, float D, float R) {
    ToolShape s;
    s.type = type;
    s.diameter = D;
    s.corner_radius = R;
    return s;
}

TEST(ExportToolRecord, CodesAndValuesByType) {
    ToolShape taper_ball = shape(TOOL_TYPE_TAPER_BALL, 1.6782f, 1.0f);
    taper_ball.taper_angle = 10.0f;
    taper_ball.taper_limit = 5.0f;
    Exported e = export_of(taper_ball);
    EXPECT_EQ(e.code, 104);
    EXPECT_FLOAT_EQ(e.radii[0], 1.0f);
    EXPECT_FLOAT_EQ(e.taper[0], 10.0f);
    EXPECT_FLOAT_EQ(e.taper[1], 5.0f);  // the limit goes with the code
    EXPECT_FLOAT_EQ(e.widths[0], 0.0f);
    EXPECT_FLOAT_EQ(e.radii[1], UNTOUCHED);
    EXPECT_FLOAT_EQ(e.widths[1], UNTOUCHED);

    ToolShape vertical = shape(TOOL_TYPE_VERTICAL, 8.0f, 0.5f);
    vertical.tip_width = 1.5f;
    e = export_of(vertical);
    EXPECT_EQ(e.code, TOOL_TYPE_VERTICAL);
    EXPECT_FLOAT_EQ(e.widths[0], 1.5f);
    EXPECT_FLOAT_EQ(e.taper[1], 0.0f);  // no stale limit from an earlier import

    // a general tool's bottom-angle limit has no code in the export direction
    ToolShape general = shape(TOOL_TYPE_GENERAL, 10.0f, 1.0f);
    general.bottom_angle = 30.0f;
    general.bottom_angle_limit = 2.0f;
    EXPECT_EQ(export_of(general).code, 0);

    ToolShape t_throw = shape(7, 20.0f, 2.0f);
    t_throw.second_radius = 1.5f;
    t_throw.plugin_value_1 = 3.0f;
    t_throw.plugin_value_2 = 4.0f;
    t_throw.tip_width = 9.0f;
    e = export_of(t_throw);
    EXPECT_EQ(e.code, 7);
    EXPECT_FLOAT_EQ(e.radii[1], 1.5f);
    EXPECT_FLOAT_EQ(e.widths[0], 3.0f);
    EXPECT_FLOAT_EQ(e.widths[1], 4.0f);
}

TEST(ExportToolLength, ExtraValuesByKind) {
    ToolLength length;
    length.kind = LENGTH_KIND_LENGTH3;
    for (int k = 0; k < 6; ++k) length.values[k] = 10.0f + k;
    float extra[3] = {UNTOUCHED, UNTOUCHED, UNTOUCHED};
    export_tool_length(length, extra);
    EXPECT_FLOAT_EQ(extra[0], 15.0f);
    EXPECT_FLOAT_EQ(extra[1], 13.0f);
    EXPECT_FLOAT_EQ(extra[2], 14.0f);

    length.kind = LENGTH_KIND_LENGTH2;
    float extra2[3] = {UNTOUCHED, UNTOUCHED, UNTOUCHED};
    export_tool_length(length, extra2);
    EXPECT_FLOAT_EQ(extra2[0], 15.0f);
    EXPECT_FLOAT_EQ(extra2[1], UNTOUCHED);
    EXPECT_FLOAT_EQ(extra2[2], UNTOUCHED);
}

TEST(DeriveToolGeometry, FieldsThatFollowFromTheType) {
    ToolShape ball = shape(TOOL_TYPE_BALL, 6.0f, 0.0f);
    derive_tool_geometry(ball);
    EXPECT_FLOAT_EQ(ball.corner_radius, 3.0f);
    EXPECT_FLOAT_EQ(ball.corner_height, 3.0f);

    ToolShape bull = shape(TOOL_TYPE_BULL, 10.0f, 2.0f);
    derive_tool_geometry(bull);
    EXPECT_FLOAT_EQ(bull.corner_offset, 3.0f);
    EXPECT_FLOAT_EQ(bull.corner_height, 2.0f);

    // radius form: D/2 - R - sqrt(R^2 - (R - f)^2) with D 20, R 3, f 1
    ToolShape radius = shape(TOOL_TYPE_RADIUS, 20.0f, 3.0f);
    radius.corner_height = 1.0f;
    derive_tool_geometry(radius);
    EXPECT_NEAR(radius.corner_offset, 4.763932f, 1e-5);

    // other types stay as they are
    ToolShape flat = shape(TOOL_TYPE_FLAT, 10.0f, 0.0f);
    flat.corner_height = 7.0f;
    flat.corner_offset = 1.0f;
    derive_tool_geometry(flat);
    EXPECT_FLOAT_EQ(flat.corner_height, 7.0f);
    EXPECT_FLOAT_EQ(flat.corner_offset, 1.0f);
}

TEST(DeriveToolGeometry, TaperBallDiameterFromRadiusAndAngleWithBoundedLimit) {
    // R 1, B 10 degrees: D = 2R(cos B + sin B tan B - tan B) = 1.678200; the limit lies
    // between the flank diameter at the corner (1.969616) and at h = 20 (8.731283)
    const struct {
        float limit, expected;
    } cases[] = {{12.0f, 8.731283f}, {1.0f, 1.969616f}, {5.0f, 5.0f}, {0.0f, 0.0f}};
    for (const auto& c : cases) {
        ToolShape s = shape(TOOL_TYPE_TAPER_BALL, 99.0f, 1.0f);
        s.taper_angle = 10.0f;
        s.bottom_angle = 15.0f;
        s.length = 20.0f;
        s.taper_limit = c.limit;
        derive_tool_geometry(s);
        EXPECT_NEAR(s.diameter, 1.678200f, 1e-5) << c.limit;
        EXPECT_FLOAT_EQ(s.bottom_angle, 0.0f);
        EXPECT_NEAR(s.taper_limit, c.expected, 1e-4) << c.limit;
    }
}

TEST(DeriveToolGeometry, GeneralToolLimitBoundedOnlyWhenGiven) {
    // D 10, R 1, A 5, B 10, h 30: at most 2(D/2 + (h - D/2 tan A) tan B) = 20.425314
    ToolShape s = shape(TOOL_TYPE_GENERAL, 10.0f, 1.0f);
    s.bottom_angle = 5.0f;
    s.taper_angle = 10.0f;
    s.length = 30.0f;
    s.taper_limit = 50.0f;
    derive_tool_geometry(s);
    EXPECT_NEAR(s.taper_limit, 20.425314f, 1e-4);
    EXPECT_FLOAT_EQ(s.diameter, 10.0f);

    s.taper_limit = 0.0f;
    derive_tool_geometry(s);
    EXPECT_FLOAT_EQ(s.taper_limit, 0.0f);
}

}  // namespace
