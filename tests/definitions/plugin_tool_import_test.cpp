// Tool import from the plug-ins' exchange form, every type code, the T-throw conversions,
// the figures a plug-in's taper ball must give, and export followed by import giving the
// shape back.
#include "definitions/plugin_tool_import.h"

#include <gtest/gtest.h>

#include "definitions/plugin_tool_export.h"
#include "include/plugin_api/kx_common.h"

namespace {

struct Exchange {
    float radii[2] = {};
    float taper[2] = {};
    float widths[2] = {};
};

ToolShape imported(int code, float D, float R, Exchange x = {}, float bottom = 0.0f,
                   float bottom_limit = 0.0f, float h = 0.0f) {
    ToolShape s;
    s.type = code;
    s.diameter = D;
    s.bottom_angle = bottom;
    s.bottom_angle_limit = bottom_limit;
    s.length = h;
    x.radii[0] = R;
    import_plugin_tool(s, x.radii, x.taper, x.widths);
    return s;
}

TEST(ImportPluginTool, TypeCodesAndLimits) {
    Exchange x;
    x.taper[0] = 7.0f;
    x.taper[1] = 12.0f;
    x.widths[0] = 0.5f;
    const struct {
        int code;
        int type;
        float taper_limit;
        float bottom_limit;
    } rows[] = {
        {TOOL_TYPE_FLAT, TOOL_TYPE_FLAT, 0.0f, 0.0f},  // plain types keep no limits
        {TOOL_TYPE_VERTICAL, TOOL_TYPE_VERTICAL, 0.0f, 0.0f},
        {TOOL_TYPE_SCRIBER, TOOL_TYPE_SCRIBER, 0.0f, 0.0f},
        {102, TOOL_TYPE_FLAT, 12.0f, 0.0f},  // 100 + t: the taper limit
        {109, TOOL_TYPE_RADIUS, 12.0f, 0.0f},
        {1000, TOOL_TYPE_GENERAL, 0.0f, 3.0f},   // the bottom-angle limit only
        {1100, TOOL_TYPE_GENERAL, 12.0f, 3.0f},  // both
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.code);
        const ToolShape s = imported(r.code, 10.0f, 1.0f, x, 20.0f, 3.0f);
        EXPECT_EQ(s.type, r.type);
        EXPECT_FLOAT_EQ(s.taper_limit, r.taper_limit);
        EXPECT_FLOAT_EQ(s.bottom_angle_limit, r.bottom_limit);
        EXPECT_FLOAT_EQ(s.bottom_angle, 20.0f);  // as the plug-in wrote it
        EXPECT_FLOAT_EQ(s.corner_radius, 1.0f);
        EXPECT_FLOAT_EQ(s.taper_angle, 7.0f);
        EXPECT_FLOAT_EQ(s.tip_width, 0.5f);
        EXPECT_FLOAT_EQ(s.second_radius, 0.0f);
    }
}

// Code 7 by D and R: R 0 a flat tool, D = 2R a ball, else a bull nose; the corner centre at
// (D/2 - R, R) and the cutting length at least R.
TEST(ImportPluginTool, TThrowToolsBecomeFlatBallOrBullNose) {
    Exchange x;
    x.radii[1] = 0.75f;
    x.widths[0] = 1.5f;
    x.widths[1] = 2.5f;
    x.taper[0] = 4.0f;
    const struct {
        float D, R, h;
        int type;
        float e, f, length;
    } rows[] = {
        {6.0f, 3.0f, 1.0f, TOOL_TYPE_BALL, 0.0f, 3.0f, 3.0f},
        {6.0f, 0.0f, 8.0f, TOOL_TYPE_FLAT, 3.0f, 0.0f, 8.0f},
        {10.0f, 2.0f, 8.0f, TOOL_TYPE_BULL, 3.0f, 2.0f, 8.0f},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.R);
        const ToolShape s = imported(KX_TOOL_CODE_T_THROW, r.D, r.R, x, 15.0f, 0.0f, r.h);
        EXPECT_EQ(s.type, r.type);
        EXPECT_FLOAT_EQ(s.corner_offset, r.e);
        EXPECT_FLOAT_EQ(s.corner_height, r.f);
        EXPECT_FLOAT_EQ(s.length, r.length);
        EXPECT_FLOAT_EQ(s.second_radius, 0.75f);
        EXPECT_FLOAT_EQ(s.plugin_value_1, 1.5f);
        EXPECT_FLOAT_EQ(s.plugin_value_2, 2.5f);
        EXPECT_FLOAT_EQ(s.tip_width, 0.0f);
        EXPECT_FLOAT_EQ(s.taper_angle, 0.0f);
        EXPECT_FLOAT_EQ(s.bottom_angle, 0.0f);
    }
}

// Code 104, R 3, taper 10 degrees, limit 12, h 10: D = 6 (cos 10 + sin 10 tan 10 - tan 10)
// = 5.03460 by hand, and the limit bounded to 8.5611.
TEST(ImportPluginTool, ATaperBallIsDerivedFromItsRadiusAndAngle) {
    Exchange x;
    x.taper[0] = 10.0f;
    x.taper[1] = 12.0f;
    ToolShape s = imported(104, 0.0f, 3.0f, x, 0.0f, 0.0f, 10.0f);
    derive_tool_geometry(s);
    EXPECT_EQ(s.type, TOOL_TYPE_TAPER_BALL);
    EXPECT_NEAR(s.diameter, 5.03460, 1e-4);
    EXPECT_NEAR(s.taper_limit, 8.5611, 1e-3);
}

TEST(ImportPluginTool, LengthExtraValues) {
    const float extra[3] = {8.0f, 2.0f, 3.0f};
    ToolLength three;
    three.kind = LENGTH_KIND_LENGTH3;
    import_plugin_tool_length(three, extra);
    EXPECT_FLOAT_EQ(three.values[5], 8.0f);
    EXPECT_FLOAT_EQ(three.values[3], 2.0f);
    EXPECT_FLOAT_EQ(three.values[4], 3.0f);
    ToolLength two;
    two.kind = LENGTH_KIND_LENGTH2;
    import_plugin_tool_length(two, extra);
    EXPECT_FLOAT_EQ(two.values[5], 8.0f);
    EXPECT_FLOAT_EQ(two.values[3], 0.0f);
    EXPECT_FLOAT_EQ(two.values[4], 0.0f);
}

// What the export hands a plug-in, imported again, is the tool it came from.
TEST(ImportPluginTool, ExportThenImportGivesTheShapeBack) {
    for (const int type : {TOOL_TYPE_GENERAL, TOOL_TYPE_BALL, TOOL_TYPE_FLAT, TOOL_TYPE_BULL,
                           TOOL_TYPE_VERTICAL, TOOL_TYPE_OVAL, TOOL_TYPE_RADIUS}) {
        for (const float limit : {0.0f, 9.0f}) {
            SCOPED_TRACE(type * 100 + static_cast<int>(limit));
            ToolShape s;
            s.type = type;
            s.diameter = 10.0f;
            s.corner_radius = 1.5f;
            s.taper_angle = 3.0f;
            s.taper_limit = limit;
            s.tip_width = 0.25f;
            Exchange x;
            ToolShape back = s;
            export_tool_record(s, back.type, x.radii, x.taper, x.widths);
            back.corner_radius = back.taper_angle = back.taper_limit = back.tip_width = -1.0f;
            import_plugin_tool(back, x.radii, x.taper, x.widths);
            EXPECT_EQ(back.type, s.type);
            EXPECT_FLOAT_EQ(back.corner_radius, s.corner_radius);
            EXPECT_FLOAT_EQ(back.taper_angle, s.taper_angle);
            EXPECT_FLOAT_EQ(back.taper_limit, s.taper_limit);
            EXPECT_FLOAT_EQ(back.tip_width, s.tip_width);
        }
    }
}

}  // namespace
