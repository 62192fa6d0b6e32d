// The dimension and holder columns of the tool panel and its title.
#include "view/tool_panel_dimensions.h"

#include <cstdio>

#include "nc/tool_check_log.h"
#include "platform/switches.h"
#include "view/tool_panel_labels.h"

namespace {

using platform::PixelRect;

constexpr int COLUMN_GAP = 5;         // px between the picture and the first column
constexpr int COLUMN_WIDTH = 80;      // px, the dimension column
constexpr int HOLDER_WIDTH = 70;      // px, the holder column
constexpr int FIRST_LINE_TOP = 5;     // px
constexpr int TEXT_AREA_WIDTH = 152;  // px cleared right of the picture
constexpr int HOLDER_LINES = 4;       // D1/H1 .. D4/H4

// The four extra values of a T-throw tool (plug-in tools only) have no table label.
const char* const T_THROW_LABELS[4] = {"T-h ", "R1  ", "R2  ", "T-v "};

PixelRect first_line_rect(const PixelRect& picture, int column_left, int width) {
    const int left = picture.right + column_left;
    // Set one line step too high on purpose: draw_panel_text_line moves the rectangle down before
    // it draws, so the first line lands at FIRST_LINE_TOP.
    return PixelRect{left, FIRST_LINE_TOP - PANEL_LINE_STEP, left + width, FIRST_LINE_TOP};
}

// The lines of the shape, before the length record's.
void draw_shape_lines(platform::Canvas& c, const ToolShape& s, PixelRect& r) {
    // Each line moves r down; on return it stands on the last line drawn, where draw_length_lines
    // takes over.
    const double half_d = s.diameter / 2.0;
    if (s.type != TOOL_TYPE_TAPER_BALL) draw_panel_value_line(c, LABEL_DIAMETER, r, s.diameter);
    switch (s.type) {
        // These shapes show only the diameter above and the effective length below the switch.
        case TOOL_TYPE_BALL:
        case TOOL_TYPE_FLAT:
        case TOOL_TYPE_SCRIBER:
            break;
        case TOOL_TYPE_TAPER_BALL:
            draw_panel_value_line(c, LABEL_TOP_R, r, s.corner_radius);
            draw_panel_value_line(c, LABEL_SIDE_ANGLE, r, s.taper_angle);
            // A limit of 0 means none is given, so no upper diameter is shown.
            if (s.taper_limit != 0.0f)
                draw_panel_value_line(c, LABEL_UPPER_DIAMETER, r, s.taper_limit);
            break;
        case TOOL_TYPE_VERTICAL:
            draw_panel_value_line(c, LABEL_CHIP_WIDTH, r, s.tip_width);
            break;
        case TOOL_TYPE_BULL:
            draw_panel_value_line(c, LABEL_CORNER_R, r, s.corner_radius);
            break;
        case TOOL_TYPE_OVAL:
            draw_panel_value_line(c, LABEL_A_RADIUS, r, s.corner_height);
            draw_panel_value_line(c, LABEL_B_RADIUS, r, s.corner_offset);
            // Same condition as in add_oval of view/tool_mesh.cpp: without it the oval has no
            // corner arc, and its radius would describe nothing drawn.
            if (s.corner_offset > half_d)
                draw_panel_value_line(c, LABEL_CORNER_R, r, s.corner_radius);
            break;
        case TOOL_TYPE_RADIUS:
            draw_panel_value_line(c, LABEL_CORNER_R, r, s.corner_radius);
            draw_panel_value_line(c, LABEL_INNER_HEIGHT, r, s.corner_height);
            // Returns rather than breaks, which leaves out the effective length line after the
            // switch.
            return;
        case TOOL_TYPE_T_THROW: {
            // The upper diameter is shown only if it adds something, not when it repeats the
            // diameter line.
            if (s.taper_limit != 0.0f && s.taper_limit != s.diameter) {
                draw_panel_value_line(c, LABEL_UPPER_DIAMETER, r, s.taper_limit);
            }
            // The order must follow T_THROW_LABELS: value i is printed behind label i.
            const float extra[4] = {s.plugin_value_1, s.corner_radius, s.second_radius,
                                    s.plugin_value_2};
            for (int i = 0; i < 4; ++i) draw_panel_text_line(c, T_THROW_LABELS[i], r, extra[i]);
            return;
        }
        default:
            // Tested against 0 rather than for being positive, since a negative radius stands for
            // a concave corner and is shown with its sign.
            if (s.corner_radius != 0.0f)
                draw_panel_value_line(c, LABEL_CORNER_R, r, s.corner_radius);
            if (s.corner_radius < 0.0f && s.corner_height > 0.0f) {
                draw_panel_value_line(c, LABEL_F_HEIGHT, r, s.corner_height);
            }
            if (s.bottom_angle > 0.0f)
                draw_panel_value_line(c, LABEL_BOTTOM_ANGLE, r, s.bottom_angle);
            // The upper diameter is nested here because it limits the taper; without a side angle
            // it is not shown.
            if (s.taper_angle > 0.0f) {
                draw_panel_value_line(c, LABEL_SIDE_ANGLE, r, s.taper_angle);
                if (s.taper_limit != 0.0f) {
                    draw_panel_value_line(c, LABEL_UPPER_DIAMETER, r, s.taper_limit);
                }
            }
            break;
    }
    draw_panel_value_line(c, LABEL_EFFECTIVE, r, s.length);
}

// The length record's lines, as far as there is room below the top y of the last line.
void draw_length_lines(platform::Canvas& c, const ToolLength& l, PixelRect& r) {
    // Fixed before the first line is drawn, while r.top moves on. The limits below therefore ask
    // how much room the shape lines left, not where the current line is.
    const int y = r.top;
    if (l.kind == LENGTH_KIND_NONE) return;
    if (l.kind == LENGTH_KIND_LENGTH) {
        if (y <= 95) draw_panel_value_line(c, LABEL_PROJECTION, r, l.values[0]);
        return;
    }
    // With y 80 the under-neck and projection lines appear; with 65 the taper length joins them,
    // and with 50 the shank diameter as well.
    if (y <= 80) draw_panel_value_line(c, LABEL_UNDER_NECK, r, l.values[1]);
    if (y <= 65) draw_panel_value_line(c, LABEL_TAPER_LENGTH, r, l.values[2]);
    bool shank_shown = false;
    // The angles need more room: at y 35 angle A and the shank diameter fit, and only from 20 down
    // angle B too. A LENGTH3 record with y between 36 and 50 falls to the next branch and shows
    // the shank diameter without angles.
    if (l.kind == LENGTH_KIND_LENGTH3 && y <= 35) {
        draw_panel_value_line(c, LABEL_A_ANGLE, r, l.values[3]);
        if (y <= 20) draw_panel_value_line(c, LABEL_B_ANGLE, r, l.values[4]);
        draw_panel_value_line(c, LABEL_SHANK_DIAMETER, r, l.values[5]);
        shank_shown = true;
    } else if (y <= 50) {
        draw_panel_value_line(c, LABEL_SHANK_DIAMETER, r, l.values[5]);
        shank_shown = true;
    }
    if (shank_shown || y <= 95) draw_panel_value_line(c, LABEL_PROJECTION, r, l.values[0]);
}

// Starts again at the top line, right of the dimension column, so its lines do not depend on how
// many the shape took.
void draw_holder_column(platform::Canvas& c, const PixelRect& picture, const ArborProfile& a) {
    PixelRect r = first_line_rect(picture, COLUMN_GAP + COLUMN_WIDTH, HOLDER_WIDTH);
    for (int i = 0; i < HOLDER_LINES && i < a.count; ++i) {
        // The first section is shown even with diameter 0. Later ones without a diameter are
        // passed over but keep their number, so D1, H1 may be followed by D3, H3.
        if (i > 0 && a.diameters[i] <= 0.0f) continue;
        const std::string n = std::to_string(i + 1);
        draw_panel_text_line(c, "D" + n, r, a.diameters[i]);
        draw_panel_text_line(c, "H" + n, r, a.lengths[i]);
    }
}

}  // namespace

void draw_panel_text_line(platform::Canvas& c, const std::string& label, PixelRect& rect,
                          double value) {
    // Moves the caller's rectangle before drawing, so successive calls stack lines without any
    // counting by the caller.
    rect.top += PANEL_LINE_STEP;
    rect.bottom += PANEL_LINE_STEP;
    char number[32];
    // Two decimals in at least six places keep the numbers aligned: 12.5 gives "= 12.50".
    std::snprintf(number, sizeof number, "=%6.2f", value);
    platform::canvas_draw_status_text(c, rect, label + number, platform::StatusStyle::sunken);
}

void draw_panel_value_line(platform::Canvas& c, int label, PixelRect& rect, double value) {
    // The label is used as an index without a range check, so pass only the LABEL_ constants.
    draw_panel_text_line(c, tool_panel_labels.labels[label], rect, value);
}

void draw_tool_dimensions(platform::Canvas& c, const PixelRect& picture, const ToolShape& shape,
                          const ToolLength& length, const ArborProfile& arbor) {
    const PixelRect area{picture.right + 4, picture.top - 1, picture.right + 4 + TEXT_AREA_WIDTH,
                         picture.bottom + 2};
    // Clears the whole text area before the test for a defined tool, so the values of the previous
    // tool vanish even when there is nothing new to show.
    platform::canvas_draw_status_text(c, area, "", platform::StatusStyle::borderless);
    if (!shape.defined) return;
    // One rectangle serves both calls below; the length lines must come second, as they read their
    // remaining room from it.
    PixelRect r = first_line_rect(picture, COLUMN_GAP, COLUMN_WIDTH);
    draw_shape_lines(c, shape, r);
    draw_length_lines(c, length, r);
    if (arbor.defined) draw_holder_column(c, picture, arbor);
}

std::string tool_panel_title(const ToolShape& shape, const ArborProfile& arbor,
                             bool from_nc_program, const std::string& tool_file, double move_pitch,
                             bool nccom_loaded) {
    // Built from left to right: type name, holder remark, tool file, move pitch and the mark for a
    // loaded nccom.
    std::string title = format_tool_type_name(shape);
    title += arbor.defined ? ui_text("(Arbor Exists)", "(保持具定義有り)")
                           : ui_text("(None Arbor)", "(保持具定義無し)");
    // The file is named only for a tool that did not come from the NC program itself.
    if (!from_nc_program) title += " in " + tool_file;
    char pitch[64];
    // The chosen language text is itself the format string, so each variant must take exactly one
    // double. A result longer than the buffer is cut, not overrun.
    std::snprintf(pitch, sizeof pitch, ui_text(" Move Pitch=%2.2f", " 移動ピッチ=%2.2f"),
                  move_pitch);
    title += pitch;
    if (nccom_loaded) title += " *";
    return title;
}
