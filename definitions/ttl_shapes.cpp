// The shape keywords of a tool file slot line (CUTTER, DRILL, BALL, FLAT, BULL, KEGAKI,
// TAPERBALL, VERTICAL, OVALR, OVAL, T-THROW, RADIUS). Each handler starts just past its
// keyword, reads its values in order, clears the fields the shape does not have and
// derives the type and the corner centre. Fields a shape does not list keep their values.
#include "definitions/ttl_line_scan.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "definitions/text_syntax.h"
#include "definitions/tool_shape_math.h"
#include "definitions/tool_table.h"
#include "platform/switches.h"

namespace {

// Turns the degrees of the tool file into the radians that std::cos, std::sin and std::tan expect.
constexpr double PI = 3.14159265358979323846;

// Gives the table entry itself, so handlers change the slot in place. The slot number is not
// checked here; it must already exist in the table.
ToolShape& shape_of(const LineScan& s) { return tool_table.tool_shapes[s.slot]; }

// Must follow the numeric values, because it goes on from the position where they ended.
void read_name(LineScan& s) { read_quoted_name(s.pos, s.line, shape_of(s).name); }

// Clears the fields a shape keyword sets to 0; A, L, B and tip are the common ones.
void clear_angles_and_tip(ToolShape& t) {
    // The corner fields are not touched here; each caller sets those itself.
    t.bottom_angle = t.bottom_angle_limit = t.taper_angle = t.tip_width = 0.0f;
}

// Diameter at tip height of a cone that touches a ball of radius R and opens by B degrees per
// side; the sum equals 2R * (1 / cos B - tan B). With R = 5 and B = 0 it gives 10, with R = 5 and
// B = 30 about 5.7735.
double taper_ball_diameter(float R, float B) {
    const double b = B * PI / 180.0;
    return 2.0 * R * (std::cos(b) + std::sin(b) * std::tan(b) - std::tan(b));
}

// The order of the tests matters: D = 10, R = 5 without angles also meets the bull-nose test, so
// the ball is tried first. D = 10, R = 2 gives a bull nose and D = 10, R = 0 a flat tool. The ball
// test has no D > 0 condition, so D = R = 0 counts as a ball.
int classify_cutter(const ToolShape& t) {
    const float D = t.diameter, R = t.corner_radius, A = t.bottom_angle, B = t.taper_angle;
    const bool no_angles = A == 0.0f && B == 0.0f;
    if (D == 2.0f * R && no_angles) return TOOL_TYPE_BALL;
    if (D > 0.0f && R == 0.0f && no_angles) return TOOL_TYPE_FLAT;
    if (D > 0.0f && R > 0.0f && no_angles) return TOOL_TYPE_BULL;
    // The tolerance allows for diameters rounded in the file: with R = 5 and B = 30, D = 5.7735
    // still passes, while 5.774 falls through to the general type.
    if (R > 0.0f && t.corner_height == R && t.corner_offset == 0.0f && A == 0.0f && B > 0.0f &&
        std::fabs(D - taper_ball_diameter(R, B)) < 0.00001) {
        return TOOL_TYPE_TAPER_BALL;
    }
    return TOOL_TYPE_GENERAL;
}

// Values are read in the fixed order of the line, and each angle may carry a limit after a
// semicolon. That limit has to be read right after its angle, before the next value moves the
// position on.
void shape_cutter(LineScan& s) {
    ToolShape& t = shape_of(s);
    ValueList v{s};
    t.diameter = v.next();
    t.corner_radius = v.next();
    t.corner_offset = v.next();
    t.corner_height = v.next();
    t.bottom_angle = v.next();
    read_float_after_semicolon(s.pos, s.line, t.bottom_angle_limit);
    t.taper_angle = v.next();
    read_float_after_semicolon(s.pos, s.line, t.taper_limit);
    t.length = v.next();
    read_name(s);
    t.tip_width = 0.0f;
    // A limit has meaning only beside a positive angle, so an angle of zero or less drops it.
    if (t.bottom_angle <= 0.0f) t.bottom_angle_limit = 0.0f;
    if (t.taper_angle <= 0.0f) t.taper_limit = 0.0f;
    if (t.taper_angle > 0.0f && t.taper_limit > 0.0f) {
        taper_tool_limit(t.diameter, t.corner_radius, t.bottom_angle, t.taper_angle, t.length,
                         t.taper_limit);
    }
    // Comes last because the type is derived from the fields stored above.
    t.type = classify_cutter(t);
}

void shape_drill(LineScan& s) {
    ToolShape& t = shape_of(s);
    ValueList v{s};
    t.diameter = v.next();
    t.bottom_angle = v.next();
    t.length = v.next();
    read_name(s);
    // The corner height comes from the taper angle the slot held before this keyword.
    t.corner_offset = t.diameter / 2.0f;
    t.corner_height =
        static_cast<float>(t.diameter / 2.0 * std::tan(t.taper_angle * PI / 180.0));
    // The taper angle may be cleared only now, after the corner height has been computed from it.
    t.corner_radius = t.taper_angle = t.tip_width = 0.0f;
    t.type = TOOL_TYPE_GENERAL;
    // A name that is already present is kept; the default only fills an empty one.
    if (!t.name) t.name = std::string(ui_text("Drill", "ドリル"));
    // try_shape_keyword does not test this flag itself, so the loop that calls it has to.
    s.drill_seen = true;
}

void shape_ball(LineScan& s) {
    ToolShape& t = shape_of(s);
    ValueList v{s};
    t.diameter = v.next();
    t.length = v.next();
    read_name(s);
    clear_angles_and_tip(t);
    t.corner_offset = 0.0f;
    // A diameter of 10 gives radius and corner height 5; with offset 0 the corner centre lies on
    // the axis.
    t.corner_radius = t.corner_height = t.diameter / 2.0f;
    t.type = TOOL_TYPE_BALL;
}

// FLAT and KEGAKI: diameter and length; no corner, no angles.
void read_plain_cylinder(LineScan& s) {
    ToolShape& t = shape_of(s);
    ValueList v{s};
    t.diameter = v.next();
    t.length = v.next();
    read_name(s);
    clear_angles_and_tip(t);
    t.corner_radius = t.corner_offset = t.corner_height = 0.0f;
}

void shape_flat(LineScan& s) {
    read_plain_cylinder(s);
    ToolShape& t = shape_of(s);
    // A FLAT whose name begins with KEGAKI becomes a scriber, which later loses its length record
    // and holder in read_ttl_file.
    const bool scriber = t.name && matches_word(t.name->c_str(), "KEGAKI");
    t.type = scriber ? TOOL_TYPE_SCRIBER : TOOL_TYPE_FLAT;
}

void shape_kegaki(LineScan& s) {
    read_plain_cylinder(s);
    shape_of(s).type = TOOL_TYPE_SCRIBER;
}

// The sign of R picks the form. D = 10, R = 2 gives offset 3 and height 2; R = 0 is a flat tool; R
// = -2 gives offset 0, height 2 and the general type, with the radius kept negative.
void shape_bull(LineScan& s) {
    ToolShape& t = shape_of(s);
    ValueList v{s};
    t.diameter = v.next();
    t.corner_radius = v.next();
    t.length = v.next();
    read_name(s);
    clear_angles_and_tip(t);
    const float R = t.corner_radius;
    if (R > 0.0f) {
        t.corner_offset = t.diameter / 2.0f - R;
        t.corner_height = R;
        t.type = TOOL_TYPE_BULL;
    } else if (R == 0.0f) {
        t.corner_offset = t.corner_height = 0.0f;
        t.type = TOOL_TYPE_FLAT;
    } else {
        t.corner_offset = 0.0f;
        t.corner_height = -R;
        t.type = TOOL_TYPE_GENERAL;
    }
}

void shape_taperball(LineScan& s) {
    ToolShape& t = shape_of(s);
    ValueList v{s};
    t.corner_radius = v.next();
    t.taper_angle = v.next();
    read_float_after_semicolon(s.pos, s.line, t.taper_limit);
    t.length = v.next();
    read_name(s);
    t.corner_offset = t.corner_height = t.bottom_angle = t.bottom_angle_limit = 0.0f;
    t.tip_width = 0.0f;
    t.type = TOOL_TYPE_TAPER_BALL;
    // The line gives no diameter, so it is derived here, before the taper limit step that takes it
    // as an argument.
    t.diameter = static_cast<float>(taper_ball_diameter(t.corner_radius, t.taper_angle));
    if (t.taper_limit > 0.0f) {
        taper_tool_limit(t.diameter, t.corner_radius, 0.0f, t.taper_angle, t.length,
                         t.taper_limit);
    }
}

void shape_vertical(LineScan& s) {
    ToolShape& t = shape_of(s);
    ValueList v{s};
    t.diameter = v.next();
    t.tip_width = v.next();
    t.length = v.next();
    read_name(s);
    // The fields are cleared one by one because clear_angles_and_tip would wipe the tip width just
    // read.
    t.corner_radius = t.corner_offset = t.corner_height = 0.0f;
    t.bottom_angle = t.bottom_angle_limit = t.taper_angle = 0.0f;
    t.type = TOOL_TYPE_VERTICAL;
}

// OVALR gives a corner radius after e; OVAL has none.
void read_oval(LineScan& s, bool with_corner) {
    ToolShape& t = shape_of(s);
    ValueList v{s};
    t.diameter = v.next();
    t.corner_height = v.next();
    t.corner_offset = v.next();
    // A value is consumed only for OVALR. After "10,4,3" the next number is the radius there, but
    // already the length for OVAL.
    t.corner_radius = with_corner ? v.next() : 0.0f;
    t.length = v.next();
    read_name(s);
    clear_angles_and_tip(t);
    t.type = TOOL_TYPE_OVAL;
}

void shape_ovalr(LineScan& s) { read_oval(s, true); }
void shape_oval(LineScan& s) { read_oval(s, false); }

void shape_t_throw(LineScan& s) {
    ToolShape& t = shape_of(s);
    ValueList v{s};
    t.diameter = v.next();
    t.length = v.next();
    t.corner_radius = v.next();
    v.next();  // two values of the T-throw form that the simulation does not use
    v.next();
    read_name(s);
    clear_angles_and_tip(t);
    const float R = t.corner_radius;
    // The length is raised to at least the corner radius: length 2 with R = 5 becomes 5.
    t.length = std::max(t.length, R);
    t.corner_offset = t.diameter / 2.0f - R;
    t.corner_height = R;
    // With D = 10, R = 0 gives a flat tool, R = 5 a ball and R = 2 a bull nose.
    t.type = R == 0.0f ? TOOL_TYPE_FLAT : (t.diameter == 2.0f * R ? TOOL_TYPE_BALL : TOOL_TYPE_BULL);
}

void shape_radius(LineScan& s) {
    ToolShape& t = shape_of(s);
    ValueList v{s};
    t.diameter = v.next();
    t.corner_radius = v.next();
    t.corner_height = v.next();
    read_name(s);
    clear_angles_and_tip(t);
    t.type = TOOL_TYPE_RADIUS;
    t.corner_offset = radius_tool_flat_width(t.diameter, t.corner_radius, t.corner_height);
    // This form has no length value of its own, so the corner radius serves as the length.
    t.length = t.corner_radius;
}

struct ShapeRow {
    const char* keyword;
    void (*handle)(LineScan&);
};

// OVAL is the beginning of OVALR, so keep the longer keyword ahead of it.
const ShapeRow SHAPE_KEYWORDS[] = {
    {"CUTTER", shape_cutter},     {"DRILL", shape_drill},         {"BALL", shape_ball},
    {"FLAT", shape_flat},         {"BULL", shape_bull},           {"KEGAKI", shape_kegaki},
    {"TAPERBALL", shape_taperball}, {"VERTICAL", shape_vertical}, {"OVALR", shape_ovalr},
    {"OVAL", shape_oval},         {"T-THROW", shape_t_throw},     {"RADIUS", shape_radius},
};

}  // namespace

// When nothing matches, the position stays where it was and the caller can try other keywords
// there.
bool try_shape_keyword(LineScan& s) {
    const int row = match_keyword(s.line, s.pos, SHAPE_KEYWORDS);
    if (row < 0) return false;
    // Stepping over the whole keyword keeps the BALL inside TAPERBALL from being taken as a
    // keyword of its own.
    s.pos += static_cast<int>(std::strlen(SHAPE_KEYWORDS[row].keyword));
    SHAPE_KEYWORDS[row].handle(s);
    return true;
}
