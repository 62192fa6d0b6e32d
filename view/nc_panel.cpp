// The NC strip's texts. Block texts end in a line feed that is not shown.
#include "view/nc_panel.h"

#include <algorithm>
#include <cstdio>

#include "definitions/pane_layout.h"
#include "definitions/plugin_table.h"
#include "nc/current_move.h"
#include "nc/nc_source.h"
#include "nc/subprogram_stack.h"
#include "platform/switches.h"
#include "view/pane_dc.h"
#include "view/status_panes.h"

// Draws the NC strip from nc_pane, the state shared by runs, searches and program selection.
// draw_nc_panel switches on the mode: fixed texts go straight to draw_strip, draw_running builds
// the label and text of a running line, and a mode number without its own case ends in draw_found.
// Drawing also changes state, since some modes clear searched_line or move the split between the
// panes. A mode that does not set the split keeps the one left by an earlier draw.
NcPaneState nc_pane;

namespace {

using platform::StatusStyle;

// Works on a copy and removes all trailing line feeds and carriage returns, so a text made only of
// line ends becomes empty.
std::string without_line_end(const std::string& t) {
    std::string s = t;
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}

bool reader_supplies_moves() {
    return plugin_table.active_reader != ACTIVE_READER_BUILT_IN;
}

// "RAPID:", "LINE:", ... of the current move with its end point (and feed but for rapids).
std::string plugin_move_text() {
    const CurrentMove& m = current_move;
    static const char* const NAMES[] = {"RAPID", "LINE", "ARC(CW)", "ARC(CCW)"};
    // The type is used directly as the index, so the names depend on MOVE_RAPID to MOVE_CCW_ARC
    // being 0 to 3 in this order; other types become OTHER.
    const char* name = m.type >= MOVE_RAPID && m.type <= MOVE_CCW_ARC ? NAMES[m.type] : "OTHER";
    char buf[160];
    if (m.type == MOVE_RAPID)
        std::snprintf(buf, sizeof buf, "%s:%9.3f,%9.3f,%9.3f", name, m.end[0], m.end[1], m.end[2]);
    else
        std::snprintf(buf, sizeof buf, "%s:%9.3f,%9.3f,%9.3f , FEED=%9.3f", name, m.end[0],
                      m.end[1], m.end[2], m.feed);
    return buf;
}

// "RAPID    ", "LINE     ", ... of the found move and its end point.
std::string found_move_text() {
    // Names are padded to eight characters so that the coordinates start in the same column for
    // each move type.
    static const char* const NAMES[] = {"RAPID   ", "LINE    ", "ARC(CW) ", "ARC(CCW)"};
    const int t = nc_pane.found_type;
    const char* name = t >= MOVE_RAPID && t <= MOVE_CCW_ARC ? NAMES[t] : "OTHER   ";
    char buf[160];
    std::snprintf(buf, sizeof buf, "%s %9.3f,%9.3f,%9.3f", name, nc_pane.found_end[0],
                  nc_pane.found_end[1], nc_pane.found_end[2]);
    return buf;
}

// Moves the edge the two panes share; both rectangles and nc_split must change together or the
// panes would overlap or leave a gap.
void set_split(int split) {
    PaneLayout& p = pane_layout;
    p.nc_split = split;
    p.nc_label.right = split;
    p.nc_text.left = split;
}

void draw_strip(const std::string& label, const std::string& text) {
    draw_pane(pane_layout.nc_label, label.c_str(), StatusStyle::sunken);
    draw_pane(pane_layout.nc_text, text.c_str(), StatusStyle::sunken);
}

void draw_running() {
    NcPaneState& n = nc_pane;
    char buf[64];
    std::string label, text;
    // Inside a sub-program the label pane holds its name, so the line number moves to the front of
    // the text pane.
    if (subprogram_stack.depth > 0) {
        const std::string& name = current_subprogram_level().name;
        label = "\t\t" + name;
        const int width = platform::canvas_text_size(pane_dc.canvas, name).width;
        // A name 90 px wide asks for a split at 90 + 150 = 240, which is used only if it exceeds
        // NC_STRIP_SPLIT.
        set_split(std::max(NC_STRIP_SPLIT, width + NC_SPLIT_NAME_MARGIN));
        std::snprintf(buf, sizeof buf, "%8ld:", n.run_line);
        text = buf + without_line_end(n.run_text);
    } else {
        set_split(NC_STRIP_SPLIT);
        std::snprintf(buf, sizeof buf, "\t\t%ld:", n.run_line);
        label = buf;
        text = without_line_end(n.run_text);
    }
    // Replaces the block text built above, and in a sub-program its line number with it; label and
    // split stay.
    if (reader_supplies_moves()) text = plugin_move_text();
    draw_strip(label, text);
    n.searched_line = 0;
}

void draw_found() {
    platform::Canvas& dc = pane_dc.canvas;
    const PaneLayout& p = pane_layout;
    // Draws both panes empty first; number and text are then written over them, which lets the
    // number have its own colour.
    draw_strip("", "");
    const long n = nc_pane.searched_line;
    char buf[48];
    // The sign only carries the sub-program flag: -25 shows as 25 in yellow, 25 in red. Zero falls
    // on the yellow side.
    std::snprintf(buf, sizeof buf, "%ld: ", n > 0 ? n : -n);
    const platform::BackgroundMode mode = dc.background_mode;
    platform::canvas_set_background_mode(dc, platform::BackgroundMode::transparent);
    platform::canvas_set_text_color(dc,
                                    n > 0 ? platform::rgb(255, 0, 0) : platform::rgb(255, 255, 0));
    const platform::PixelRect label{p.nc_label.left, p.nc_label.top, p.nc_label.right,
                                    p.nc_label.bottom};
    platform::canvas_draw_text(dc, label, buf, platform::TEXT_RIGHT | platform::TEXT_VCENTER);
    // Sets black again so the found text does not take the number's colour.
    platform::canvas_set_text_color(dc, 0);
    const platform::PixelRect text{p.nc_text.left + platform::STATUS_TEXT_MARGIN, p.nc_text.top,
                                   p.nc_text.right, p.nc_text.bottom};
    const std::string t =
        reader_supplies_moves() ? found_move_text() : without_line_end(nc_pane.found_text);
    platform::canvas_draw_text(dc, text, t, platform::TEXT_LEFT | platform::TEXT_VCENTER);
    platform::canvas_set_background_mode(dc, mode);
}

}  // namespace

void reset_nc_pane() {
    nc_pane = NcPaneState{};
}

void draw_nc_panel() {
    // Returns before the state changes below, so with nothing to draw on, line_counter,
    // searched_line and the split keep their values.
    if (batch_mode || !pane_dc_open()) return;
    NcPaneState& n = nc_pane;
    const char* label = ui_text("\tNcdata\t", "\tNCﾃﾞｰﾀ\t");
    switch (n.mode) {
        case NC_PANE_NONE:
            draw_strip(label, ui_text("- Not Selected -", "- 未選択 -"));
            break;
        case NC_PANE_SELECTED:
            // A sub-program name may have widened the label pane, so the split goes back to its
            // standard place before the path is drawn.
            set_split(NC_STRIP_SPLIT);
            draw_strip(label, nc_source.nc_path);
            n.line_counter = 1;
            n.searched_line = 0;
            break;
        case NC_PANE_RUNNING:
            draw_running();
            break;
        case NC_PANE_NOT_CUT:
            draw_strip("", ui_text("Not Cut", "そこは選択中のNCデータで切削されていません"));
            break;
        case NC_PANE_DASH:
            draw_strip("", "-");
            n.searched_line = 0;
            break;
        case NC_PANE_EMPTY:
            draw_strip("", "");
            break;
        default:
            draw_found();
            break;
    }
}

void show_running_nc_line(int line, const char* block_text) {
    nc_pane.mode = NC_PANE_RUNNING;
    nc_pane.run_line = line;
    // A null text becomes an empty one, since a std::string must not be assigned from null. The
    // string holds its own copy, so the caller may reuse its buffer.
    nc_pane.run_text = block_text ? block_text : "";
    draw_nc_panel();
}
