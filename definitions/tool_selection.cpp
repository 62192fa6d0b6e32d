// Tool selection: copies a slot into the current tool, then derives the cutting geometry
// in a fixed order (profile, squares, shank and neck, clearances, effective length,
// holder, attachment, feed bounds). Angles of the shape are degrees; a tangent of exactly
// 45 degrees is taken as exactly 1 so that 45-degree cones meet their flanks exactly.
#include "definitions/tool_selection.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "definitions/color_table.h"
#include "definitions/define_settings.h"
#include "definitions/machine_definition.h"
#include "definitions/plugin_tool_state.h"
#include "definitions/tool_table.h"
#include "workpiece/cell_attribute.h"
#include "workpiece/check_modes.h"
#include "workpiece/geometry.h"
#include "workpiece/grid_config.h"

// Makes a tool table slot the current tool and derives the radii, slopes and heights that describe
// it. select_tool copies the slot's records into current_tool, and derive_geometry then fills
// cutter_geometry step by step, from the cutting edge up through shank, holder and attachment. The
// steps pass results through these two globals, so their order matters: each one reads radii or
// heights that an earlier one stored. Changes the view has to show are left as flags in
// tool_display_requests.
ToolDisplayRequests tool_display_requests;

void reset_tool_display_requests() { tool_display_requests = ToolDisplayRequests{}; }

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr int MAX_PEN = 7;

double radians(double degrees) { return degrees * PI / 180.0; }

// Tangent of an angle in degrees; exactly 1 at 45 degrees.
double tan_degrees(float degrees) { return degrees == 45.0f ? 1.0 : std::tan(radians(degrees)); }

// Rounding can push a difference slightly below zero. It counts as 0 here, where sqrt would give
// NaN.
double root_nonneg(double x) { return x > 0.0 ? std::sqrt(x) : 0.0; }

bool machine_has_attachments() { return machine_definition.attachment_count > 0; }

void copy_shift_and_pen(int n) {
    CurrentTool& ct = current_tool;
    const float shift = tool_table.tool_shifts[n];
    // Only slot 0 turns the "not given" marker into a shift of 0; other slots pass the marker on
    // in ct.shift.
    ct.shift = (n == 0 && shift == TOOL_SHIFT_NOT_GIVEN) ? 0.0f : shift;
    const int pen = tool_table.tool_pens[n];
    // A pen outside 0..7 (possible only from a plug-in) keeps the previous pen.
    if ((n > 0 || pen >= 0) && pen >= 0 && pen <= MAX_PEN) {
        ct.pen = pen;
        ct.pen_colour = COLOUR_POSITION_TABLE[pen];
    }
}

void select_attachment() {
    CurrentTool& ct = current_tool;
    const bool has = machine_has_attachments();
    // The attachment comes from the machine definition, not from the tool slot, so tools selected
    // under the same ini_attachment get the same one. An id outside the table gives an empty
    // attachment.
    if (has) {
        const int id = machine_definition.ini_attachment;
        ct.attachment = (id >= 0 && id <= MAX_ATTACHMENT_ID) ? machine_definition.attachments[id]
                                                              : Attachment{};
    }
    // A tool without a length has no known place for an attachment to sit, so its shape is
    // cleared. This also keeps the check below off.
    if (ct.length.kind == LENGTH_KIND_NONE) ct.attachment.shape = ATTACHMENT_SHAPE_NONE;
    if (has && ct.attachment.shape != ATTACHMENT_SHAPE_NONE && ct.attachment.count > 0) {
        const int count = std::min(ct.attachment.count, ATTACHMENT_MAX_SECTIONS);
        for (int i = 0; i < count; ++i) {
            // Taken before apply_arbor_clearance widens the widths, so these radii stay nominal.
            // Selecting the attachment after derive_geometry would lose that order.
            cutter_geometry.attachment_display_radius[i] = 0.5 * ct.attachment.widths[i];
        }
    }
    ct.attachment_check =
        (check_modes.arbor_check >= 1 && has && ct.attachment.shape != ATTACHMENT_SHAPE_NONE) ? 1
                                                                                             : 0;
}

// Widens the shank, holder and attachment diameters by ARBOR CLEARANCE; returns the shank
// diameter the shank zone is built from.
double apply_arbor_clearance(double pitch) {
    // The widening changes the copies in current_tool, not the tool table or the machine
    // definition. select_tool copies them afresh before each call, so clearances do not add up
    // over repeated selections.
    CurrentTool& ct = current_tool;
    const int kind = ct.length.kind;
    double shank_diameter = ct.length.values[5];
    if (pitch <= 0.0 || define_settings.arbor_clearance_mode == CLEARANCE_NO) return shank_diameter;
    // Other length kinds return values[5] as it stands.
    if (kind >= 2 && kind <= 9) {
        shank_diameter = arbor_diameter_with_clearance(ct.length.values[5], pitch);
    }
    ArborProfile& arbor = ct.arbor;
    const int count = std::clamp(arbor.count, 0, ARBOR_MAX_SECTIONS);
    // ARBOR3 carries one more diameter than it has sections, the one at its top. With count 2 the
    // diameters 0 to 2 are widened, for other kinds 0 and 1.
    const int last = arbor.kind == ARBOR_KIND_ARBOR3 ? count : count - 1;
    for (int i = 0; i <= last; ++i) {
        arbor.diameters[i] = arbor_diameter_with_clearance(arbor.diameters[i], pitch);
    }
    if (machine_has_attachments()) {
        // The widths are full widths, so the clearance is added for both sides: a pitch of 0.5
        // adds 1.0. Unlike the arbor, the attachment uses the plain pitch without the diagonal
        // term.
        const double widen = define_settings.arbor_clearance_mode == CLEARANCE_VALUE
                                 ? 2.0 * define_settings.arbor_clearance
                                 : 2.0 * pitch;
        const int sections = std::clamp(ct.attachment.count, 0, ATTACHMENT_MAX_SECTIONS);
        for (int i = 0; i < sections; ++i) {
            ct.attachment.widths[i] = static_cast<float>(ct.attachment.widths[i] + widen);
        }
    }
    return shank_diameter;
}

// Intermediate values handed from derive_bottom_and_corner to the later steps. For an oval tool
// the angles and tan_b stay 0.
struct ProfileAngles {
    double rt = 0.0;     // nominal tool radius D/2
    double ang_b = 0.0;  // bottom angle, radians
    double ang_t = 0.0;  // taper angle, radians
    double ang_c = 0.0;  // (ang_b + ang_t)/2 + 45 degrees
    double tan_b = 0.0;
    bool ball_form = false;
};

// Corner radius, bottom slope, flank of a taper and the angles of the shape.
ProfileAngles derive_bottom_and_corner(const ToolShape& s, CutterGeometry& g) {
    ProfileAngles p;
    const bool oval = s.type == TOOL_TYPE_OVAL;
    p.rt = s.diameter / 2.0;
    // A flat tip needs the general type with both a bottom angle and its limit above 0. The limit
    // is a diameter, hence the half.
    g.flat_tip_radius = (s.type == TOOL_TYPE_GENERAL && s.bottom_angle > 0.0f &&
                         s.bottom_angle_limit > 0.0f) ? s.bottom_angle_limit / 2.0 : 0.0;
    // The sign of the corner radius is dropped here. derive_corner_centre looks at it again,
    // because a negative one means that the centre height is given.
    double r = std::fabs(static_cast<double>(s.corner_radius));
    g.oval_radius = g.oval_height = 0.0;
    if (oval) {
        g.oval_radius = s.corner_offset;
        g.oval_height = s.corner_height;
        // An ellipse whose half width equals the tool radius already reaches the flank, so no
        // corner arc is left.
        r = (s.corner_offset == s.diameter / 2.0f) ? 0.0 : s.corner_radius;
    } else {
        p.ang_b = radians(s.bottom_angle);
        p.ang_t = radians(s.taper_angle);
        // Without bottom and taper angles this is 45 degrees, whose tangent is 1.
        p.ang_c = (p.ang_b + p.ang_t) / 2.0 + PI / 4.0;
        p.tan_b = tan_degrees(s.bottom_angle);
    }
    p.ball_form = s.bottom_angle == 0.0f && s.taper_angle == 0.0f && std::fabs(p.rt - r) < 0.001;
    // A bottom slope of -1 marks the oval form, which has no straight bottom.
    g.bottom_slope = oval ? -1.0 : p.tan_b;
    g.corner_radius = r;
    g.corner_radius_sq = r * r;
    g.flank_slope = 0.0;
    g.flank_offset = 0.0;
    if (!oval && s.taper_angle > 0.0f) {
        g.flank_slope = s.taper_angle == 45.0f ? 1.0 : 1.0 / std::tan(p.ang_t);
        // The flank is the line height = slope * radius + offset, laid through the point where the
        // bottom reaches the nominal radius. For diameter 10, a taper of 45 degrees and a flat
        // bottom, the slope is 1 and the offset -5, so the height is 0 at radius 5.
        g.flank_offset = (p.tan_b - g.flank_slope) * p.rt - g.flat_tip_radius * p.tan_b;
    }
    return p;
}

double lower_tangent_radius(const ToolShape& s, const ProfileAngles& p, double r) {
    // Ball shapes have no straight bottom part, so the arc starts on the axis.
    if (s.type == TOOL_TYPE_BALL || s.type == TOOL_TYPE_TAPER_BALL) return 0.0;
    if (s.type == TOOL_TYPE_OVAL) {
        // Without a corner the ellipse reaches the full radius.
        if (s.corner_radius == 0.0f || r == 0.0) return p.rt;
        return oval_tool_profile_point(s.corner_offset, s.corner_height, s.corner_radius,
                                       s.diameter);
    }
    // With both angles 0 the divisor would be the tangent of 45 degrees, which is not exactly 1 in
    // floating point. Leaving it out keeps the result clean: diameter 10 with corner radius 2
    // gives 3.
    if (s.bottom_angle == 0.0f && s.taper_angle == 0.0f) return p.rt - r * std::cos(p.ang_b);
    // r / tan(ang_c) is the distance along the bottom from the sharp corner to the tangent point,
    // and the cosine projects it onto the radius.
    return p.rt - r * std::cos(p.ang_b) / std::tan(p.ang_c);
}

void derive_corner_centre(const ToolShape& s, const ProfileAngles& p, CutterGeometry& g) {
    const double r = g.corner_radius;
    double rho_l = lower_tangent_radius(s, p, r);
    g.oval_tangent_height = 0.0;
    if (s.type != TOOL_TYPE_OVAL) {
        // The centre lies r away from the tangent point at a right angle to the bottom line, which
        // is why the sine goes to the radius and the cosine to the height.
        g.corner_centre_radius = rho_l - r * std::sin(p.ang_b);
        g.corner_centre_height = s.corner_radius < 0.0f
                                     ? s.corner_height
                                     : (rho_l - g.flat_tip_radius) * p.tan_b + r * std::cos(p.ang_b);
        // Sets both radii to 0 because ball_form accepts a difference of up to 0.001, which would
        // otherwise leave a tiny flat or a negative radius at the tip.
        if (p.ball_form) g.corner_centre_radius = rho_l = 0.0;
        g.lower_tangent_radius = rho_l;
        return;
    }
    const double a = g.oval_radius, b = g.oval_height;
    g.lower_tangent_radius = rho_l;
    // The ellipse is wider than the tool, so a corner arc joins it to the flank. Its centre lies r
    // inside the tool radius, and its height follows from the point where the arc touches the
    // ellipse.
    if (a > p.rt) {
        g.corner_centre_radius = p.rt - r;
        g.oval_tangent_height = b - b * root_nonneg(1.0 - rho_l * rho_l / (a * a));
        const double d = rho_l - g.corner_centre_radius;
        g.corner_centre_height = g.oval_tangent_height + root_nonneg(r * r - d * d);
    } else {
        // No arc is needed: the profile turns into the flank at the full radius, at the ellipse's
        // height b.
        g.corner_centre_radius = p.rt;
        g.corner_centre_height = b;
        g.oval_tangent_height = b;
    }
}

void derive_flank_top(const ToolShape& s, const ProfileAngles& p, CutterGeometry& g) {
    if (s.type == TOOL_TYPE_OVAL || s.taper_angle == 0.0f) {
        g.flank_slope = 0.0;
        // With slope 0 the offset is simply the height where the upright flank begins, for example
        // 2 for a flat end mill with corner radius 2.
        g.flank_offset = g.corner_centre_height;
        g.cutting_radius = p.rt;
        g.upper_tangent_radius = p.rt;
        return;
    }
    g.upper_tangent_radius = p.rt + g.corner_radius * std::sin(p.ang_t) / std::tan(p.ang_c);
    // The taper limit is a diameter and caps the cone. Without it the cone widens up to the tool's
    // length: diameter 10, length 20, a flat bottom and 45 degrees give 5 + 20 = 25. This uses the
    // length as given, before raise_effective_length changes it.
    g.cutting_radius = s.taper_limit > 0.0f
                           ? s.taper_limit / 2.0
                           : p.rt + (s.length - p.rt * p.tan_b) * tan_degrees(s.taper_angle);
}

void derive_squares(const ToolShape& s, double rt, CutterGeometry& g) {
    g.flat_tip_radius_sq = g.flat_tip_radius * g.flat_tip_radius;
    g.lower_tangent_radius_sq = g.lower_tangent_radius * g.lower_tangent_radius;
    g.upper_tangent_radius_sq = g.upper_tangent_radius * g.upper_tangent_radius;
    g.cutting_radius_sq = g.cutting_radius * g.cutting_radius;
    g.oval_radius_sq = g.oval_radius * g.oval_radius;
    // The cast makes the product a double one, without float rounding. Types other than
    // TOOL_TYPE_RADIUS get 0.
    g.radius_flat_sq = s.type == TOOL_TYPE_RADIUS
                           ? static_cast<double>(s.corner_offset) * s.corner_offset : 0.0;
    // The radius left inside the cutting tip of a vertical tool: radius 10 with tip width 3 gives
    // 7, stored as 49.
    const double v = rt - s.tip_width;
    g.vertical_limit_sq = s.type == TOOL_TYPE_VERTICAL ? v * v : 0.0;
}

// Slope dZ/drho of a cone whose side makes `degrees` with the axis; a side parallel to
// the axis (0 degrees) gives the largest double instead of an infinite slope.
double cone_slope(float degrees) {
    return degrees == 0.0f ? DBL_MAX : 1.0 / std::tan(radians(degrees));
}

void derive_shank_and_neck(double shank_diameter, CutterGeometry& g) {
    const ToolLength& len = current_tool.length;
    const double c = g.cutting_radius;
    double s = shank_diameter / 2.0;
    if (len.kind == LENGTH_KIND_LENGTH2 || len.kind == LENGTH_KIND_LENGTH2A) {
        // A shank no wider than the cutter is treated as a straight one of the cutting radius,
        // which also avoids dividing by zero or getting a negative slope.
        if (s <= c) {
            g.shank_slope = 0.0;
            s = c;
        } else {
            // Height of the transition over its gain in radius: 20 high from radius 5 to 10 gives
            // slope 4.
            g.shank_slope = len.values[2] / (s - c);
        }
        g.shank_radius = s;
    } else if (len.kind == LENGTH_KIND_LENGTH3 || len.kind == LENGTH_KIND_LENGTH3A) {
        if (s <= c) {
            g.shank_radius = c;
            g.shank_slope = g.neck_slope = 0.0;
            g.neck_radius = c;
            g.shank_taper_top = len.values[2];
        } else {
            g.shank_radius = s;
            // A shank angle of 0 is no taper: a plain cylinder on a flat shoulder at the
            // neck's top, not a wall that never reaches the shank radius.
            g.shank_slope = len.values[4] == 0.0f ? 0.0 : cone_slope(len.values[4]);
            g.neck_slope = cone_slope(len.values[3]);
            // Radius at the top of the neck. An upright neck keeps the cutting radius; otherwise a
            // height of 10 at slope 5 adds 2.
            g.neck_radius = len.values[3] == 0.0f ? c : c + len.values[2] / g.neck_slope;
            // The shank's taper starts on top of the neck and ends where it reaches the shank
            // radius. With slope 0 it ends at the neck's top.
            g.shank_taper_top = len.values[2] + (s - g.neck_radius) * g.shank_slope;
        }
    } else {
        // Kinds other than LENGTH3 and LENGTH3A do not set neck_radius, which keeps its former
        // value. Read it for those two kinds only.
        g.shank_radius = c;
    }
    g.shank_radius_sq = g.shank_radius * g.shank_radius;
    g.neck_radius_sq = g.neck_radius * g.neck_radius;
}

void raise_effective_length(const CutterGeometry& g) {
    const ToolLength& len = current_tool.length;
    // A reference into the current tool, so the table's length stays as given. Only LENGTH2A and
    // LENGTH3A change it, and they can only raise it.
    float& h = current_tool.shape.length;
    if (len.kind == LENGTH_KIND_LENGTH2A) {
        // With length 30, a straight part of 40 and a transition of 10 the length becomes 50.
        h = std::max(h, len.values[1] + len.values[2]);
    } else if (len.kind == LENGTH_KIND_LENGTH3A) {
        const double top = len.values[1] + g.shank_taper_top;
        if (top > h) h = static_cast<float>(top);
    }
}

void derive_holder(CutterGeometry& g) {
    const ArborProfile& arbor = current_tool.arbor;
    double* radius = g.holder_section_radius;
    double* height = g.holder_section_height;
    // Section 0 stands for the shank, and the arbor's sections follow from index 1. Its height was
    // stored by derive_geometry before this call.
    radius[0] = g.shank_radius;
    g.holder_section_radius_sq[0] = radius[0] * radius[0];
    // Without an arbor the holder is the shank carried up to values[0].
    if (arbor.defined == 0) {
        g.holder_radius = g.shank_radius;
        g.holder_radius_sq = g.shank_radius_sq;
        g.holder_top = current_tool.length.values[0];
        return;
    }
    const int count = std::clamp(arbor.count, 0, ARBOR_MAX_SECTIONS);
    for (int i = 1; i <= count; ++i) {
        // A section is never narrower than the one below it: arbor diameters 40 and 30 over a thin
        // shank give radii 20 and 20.
        radius[i] = std::max(0.5 * arbor.diameters[i - 1], radius[i - 1]);
        height[i] = height[i - 1] + arbor.lengths[i - 1];
    }
    if (arbor.kind == ARBOR_KIND_ARBOR3) {
        // The extra top diameter of ARBOR3 sits behind the last section, at index count, and gets
        // a radius entry of its own.
        g.holder_radius = std::max(0.5 * arbor.diameters[count], radius[count]);
        radius[count + 1] = g.holder_radius;
    } else {
        g.holder_radius = radius[count];
    }
    g.holder_top = height[count];
    for (int i = 0; i < HOLDER_RADIUS_COUNT; ++i) {
        g.holder_section_radius_sq[i] = radius[i] * radius[i];
    }
    g.holder_radius_sq = g.holder_radius * g.holder_radius;
}

void derive_attachment(CutterGeometry& g) {
    const Attachment& att = current_tool.attachment;
    if (!machine_has_attachments() || att.shape == ATTACHMENT_SHAPE_NONE) return;
    const int count = std::clamp(att.count, 0, ATTACHMENT_MAX_SECTIONS);
    // The attachment stands on the holder, so its entry 0 repeats the holder's outer radius and
    // top.
    g.attachment_radius[0] = g.holder_radius;
    g.attachment_height[0] = g.holder_top;
    for (int i = 1; i <= count; ++i) {
        // The widths already contain the arbor clearance. Unlike the holder's, these radii may
        // shrink upwards.
        g.attachment_radius[i] = 0.5 * att.widths[i - 1];
        g.attachment_height[i] = g.attachment_height[i - 1] + att.lengths[i - 1];
    }
    g.attachment_outer_radius = g.attachment_radius[count];
}

void derive_feed_bounds() {
    CurrentTool& ct = current_tool;
    const FeedTable& general = ct.feeds.tables[FEED_TABLE_GENERAL];
    if (general.enabled) {
        ct.opt_feed_floor = general.feeds[0];
        // The feeds run from index 0 through count, one more than the count: with count 3 the
        // ceiling is feeds[3].
        ct.opt_feed_ceiling = general.feeds[std::clamp(general.count, 0, FEED_TABLE_MAX_LOADS)];
        return;
    }
    const float* feeds = machine_definition.max_feedrate;
    // Without a general feed table the fastest of the three machine feed rates is the ceiling, and
    // the floor is a fixed 50.
    ct.opt_feed_ceiling = std::max({feeds[0], feeds[1], feeds[2]});
    ct.opt_feed_floor = 50.0f;
}

// The effective tool-top colour follows the pen or the TOOL-TOP COLOR; the view recreates
// its tool-top pen when the colour changed and rebuilds the tool picture.
void set_tool_top_colour() {
    Colour& effective = color_table.colors[COLOR_EFFECTIVE_TOOL_TOP];
    const Colour colour = define_settings.tool_top_color_mode == TOOL_TOP_PEN_COLOR
                              ? color_table.colors[std::clamp(current_tool.pen, 0, MAX_PEN)]
                              : color_table.colors[COLOR_TOOL_TOP];
    // The comparison must come before the assignment below, or a change of colour would go
    // unnoticed.
    if (colour != effective) tool_display_requests.tool_top_colour_changed = 1;
    effective = colour;
    tool_display_requests.rebuild_tool_picture = 1;
}

void derive_geometry(double pitch) {
    CutterGeometry& g = cutter_geometry;
    // Comes first because the holder and attachment steps read the diameters widened here.
    const double shank_diameter = apply_arbor_clearance(pitch);
    const ToolShape& s = current_tool.shape;
    const ProfileAngles p = derive_bottom_and_corner(s, g);
    derive_corner_centre(s, p, g);
    derive_flank_top(s, p, g);
    derive_squares(s, p.rt, g);
    // derive_holder adds the section lengths onto this height, so it has to be stored before that
    // call.
    g.holder_section_height[0] = current_tool.length.values[0];
    derive_shank_and_neck(shank_diameter, g);
    // The clearances need the shank and neck radii of this tool, so they follow them.
    compute_tool_clearance();
    // Follows both derive_flank_top, which needs the length as given, and derive_shank_and_neck,
    // which supplies shank_taper_top.
    raise_effective_length(g);
    derive_holder(g);
    derive_attachment(g);
    derive_feed_bounds();
}

}  // namespace

float arbor_diameter_with_clearance(float d, double pitch) {
    if (define_settings.arbor_clearance_mode == CLEARANCE_VALUE) {
        return static_cast<float>(d + 2.0 * define_settings.arbor_clearance);
    }
    // One pitch is added to the radius, then half a pitch at a right angle to it. Diameter 10 and
    // pitch 1 give 2 * sqrt(36 + 0.25), about 12.04. CLEARANCE_NO is not tested here;
    // apply_arbor_clearance returns before calling in that mode.
    const double half = 0.5 * d + pitch;
    return static_cast<float>(2.0 * std::sqrt(half * half + 0.25 * pitch * pitch));
}

double oval_tool_profile_point(double a, double b, double r, double D) {
    const double t = D / 2.0;
    // Radius of the corner arc's centre. The wanted point is where this arc touches the ellipse
    // with half axes a and b.
    const double d = t - r;
    Complex roots[4] = {};
    int candidates = 0;
    // Equal half axes would divide by zero in the quartic's factor k, so the circle has its own
    // quadratic. For a = b = 10, r = 2 and D = 10 its roots are 3.75 and 2.5.
    if (a == b) {
        if (a == 0.0) return 0.0;
        const double rp = r / a, bp = b / a;
        const double lead = bp * bp * rp * rp - 1.0;
        solve_quadratic(lead, 2.0 * d, -d * d, roots);
        // When r equals a the square term vanishes and the equation is linear, with one root.
        candidates = lead == 0.0 ? 1 : 2;
    } else {
        const double k = 1.0 / (a * a - b * b);
        const double a4 = a * a * a * a;
        solve_quartic(1.0, -2.0 * d, d * d + b * b * r * r * k - a4 * k, 2.0 * a4 * d * k,
                      -a4 * d * d * k, roots);
        candidates = 4;
    }
    for (int i = 0; i < candidates; ++i) {
        // The touching point must lie on the outer part of the arc, between its centre and the
        // tool radius. In the example above that range is 3 to 5, so 3.75 is taken. When no root
        // fits, the function returns 0.
        if (roots[i].re > d && roots[i].re < t) return roots[i].re;
    }
    return 0.0;
}

void compute_tool_clearance() {
    CurrentTool& ct = current_tool;
    CutterGeometry& g = cutter_geometry;
    // The pitch is that of the work grid, not the one passed to select_tool.
    const double p = grid_config.work_pitch;
    const double q = p * p / 4.0;
    const double c = g.cutting_radius, s = g.shank_radius, n = g.neck_radius;
    const int kind = ct.length.kind;
    const bool widened_kind = kind == LENGTH_KIND_LENGTH2A || kind == LENGTH_KIND_LENGTH3A;
    // Cleared first, so a fast run or a mode without clearance ends with 0 for both.
    ct.tool_clearance = ct.shank_clearance = 0.0;
    if (check_modes.fast_run) {
        // a fast run cuts without clearances
    } else if (check_modes.optimise || define_settings.tool_clearance_mode == CLEARANCE_YES) {
        // Optimising takes this branch even if the clearance mode says otherwise. Cutting radius 5
        // and pitch 1 give sqrt(36.25) - 5, about 1.02.
        ct.tool_clearance = std::sqrt((c + p) * (c + p) + q) - c;
        if (widened_kind) ct.shank_clearance = std::sqrt((s + p) * (s + p) + q) - s;
    } else if (define_settings.tool_clearance_mode == CLEARANCE_VALUE) {
        ct.tool_clearance = ct.shank_clearance = define_settings.tool_clearance;
    }
    g.cutting_radius_with_clearance = c + ct.tool_clearance;
    // Without a length there is nothing above the cutting edge to check, and the check radii are
    // left untouched.
    if (kind <= 0) return;
    // For length types 3 and 4 the check radii equal the real ones, so the check clearances come
    // out as 0.
    const bool exact = define_settings.length_type == 3 || define_settings.length_type == 4;
    auto widen = [&](double x) { return exact ? x : std::sqrt((x + p) * (x + p) + q); };
    g.check_radius_cutting = widen(c);
    g.check_clearance_cutting = g.check_radius_cutting - c;
    if (kind == LENGTH_KIND_LENGTH) {
        // This kind describes no separate shank or neck, so the cutting radius serves for both.
        g.check_radius_neck = g.check_radius_shank = g.check_radius_cutting;
        g.check_clearance_neck = g.check_clearance_shank = g.check_clearance_cutting;
    } else if (kind == LENGTH_KIND_LENGTH2 || kind == LENGTH_KIND_LENGTH2A ||
               kind == LENGTH_KIND_LENGTH3 || kind == LENGTH_KIND_LENGTH3A) {
        g.check_radius_shank = widen(s);
        g.check_clearance_shank = g.check_radius_shank - s;
        const bool neck = kind == LENGTH_KIND_LENGTH3 || kind == LENGTH_KIND_LENGTH3A;
        // n holds this tool's neck only for the LENGTH3 kinds. For the LENGTH2 kinds the neck zone
        // is checked with the cutting radius.
        g.check_radius_neck = neck ? widen(n) : g.check_radius_cutting;
        g.check_clearance_neck = neck ? g.check_radius_neck - n : g.check_clearance_cutting;
    }
    g.check_radius_cutting_sq = g.check_radius_cutting * g.check_radius_cutting;
    g.check_radius_neck_sq = g.check_radius_neck * g.check_radius_neck;
    g.check_radius_shank_sq = g.check_radius_shank * g.check_radius_shank;
    if (ct.arbor.defined) {
        // The holder's lowest entry takes the check radius of the shank. Within derive_geometry
        // the later derive_holder call puts the plain shank radius back, so this lasts only when
        // the function is called by itself.
        g.holder_section_radius[0] = g.check_radius_shank;
        g.holder_section_radius_sq[0] = g.check_radius_shank_sq;
    }
}

void select_tool(int n, int display, double pitch) {
    if (!is_tool_slot(n)) return;
    CurrentTool& ct = current_tool;
    ct.shape = tool_table.tool_shapes[n];
    // An undefined slot ends the selection after its shape was copied; length, arbor and derived
    // geometry still belong to the former tool.
    if (!ct.shape.defined) return;
    ct.length = tool_table.tool_lengths[n];
    ct.arbor = tool_table.tool_arbors[n];
    ct.feeds = tool_table.tool_feeds[n];
    ct.limit = tool_table.tool_limits[n];
    copy_shift_and_pen(n);
    select_attachment();
    derive_geometry(pitch);
    if (display && define_settings.tool_display) set_tool_top_colour();
    // Choosing a slot above 0 ends the use of a plug-in tool, while slot 0 leaves the flag as it
    // is.
    if (n > 0) plugin_tool_state.plugin_tool_active = 0;
    // derive_holder has set entry 0 to the plain shank radius. ARBOR2 needs the check radius
    // there, so this must stay behind derive_geometry.
    if (ct.arbor.kind == ARBOR_KIND_ARBOR2) {
        cutter_geometry.holder_section_radius[0] = cutter_geometry.check_radius_shank;
        cutter_geometry.holder_section_radius_sq[0] = cutter_geometry.check_radius_shank_sq;
    }
}
