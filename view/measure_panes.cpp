// Measured data and workpiece extents. Measured points are kept in work coordinates; the
// machine form adds the work offset back.
#include "view/measure_panes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "definitions/pane_layout.h"
#include "platform/switches.h"
#include "view/measure_result.h"
#include "view/pane_texts.h"
#include "view/status_panes.h"
#include "workpiece/height_grid.h"
#include "workpiece/machine_position.h"
#include "workpiece/stroke_list.h"

// Writes the measured-data and workpiece panes from shared state: stroke_list for the points,
// measure_result for differences and radii, height_grid for the extents. Measured texts go through
// value, which turns a row number into its pane. Both show_measure_panes and show_value_pair_panes
// write the Delta-Z and distance rows, so the later call decides what is seen.
MeasureResult measure_result;

namespace {

using platform::StatusStyle;

constexpr double PLANE_RADIUS = 10000.0;
constexpr int ROW_COUNT = 1, ROW_X = 2, ROW_DELTA_X = 5, ROW_DELTA_Z = 7, ROW_DISTANCE = 8;
constexpr int ROW_R_X = 9, ROW_R_Y = 10, ROW_R_3PT = 11;

void value(int row, const std::string& text) {
    draw_pane(pane_layout.measured_values[row], text.c_str(), StatusStyle::sunken);
}

std::string radius_text(double r, const char* flat) {
    return std::fabs(r) >= PLANE_RADIUS ? std::string(flat) : pane_number(r);
}

bool workpiece_exists() {
    return height_grid.state != MODEL_STATE_NONE && height_grid.heights != nullptr;
}

}  // namespace

void reset_measure_result() {
    measure_result = MeasureResult{};
}

void draw_measured_labels() {
    draw_pane(pane_layout.measured_labels[ROW_COUNT], ui_text("\tCount", "\t点数"),
              StatusStyle::sunken);
    static const char* const EN[] = {"\tDelta-X", "\tDelta-Y", "\tDelta-Z", "\tDis",
                                     "\tR(X)",    "\tR(Y)",    "\tR(3PT)"};
    static const char* const JP[] = {"\tX増分",  "\tY増分",  "\tZ増分",   "\t距離",
                                     "\tR値(X)", "\tR値(Y)", "\tR値(3PT)"};
    // Entry k belongs to row 5 + k, so both text tables must keep seven entries in row order.
    for (int k = 0; k < 7; ++k)
        draw_pane(pane_layout.measured_labels[ROW_DELTA_X + k], ui_text(EN[k], JP[k]),
                  StatusStyle::sunken);
}

// With a count of 3 the measuring tool shows slot 2, the point just counted, and another tool
// shows slot 3, which it wrote without counting. The NC search may show slot 0 while the count is
// still 0.
void show_pick_panes(int mouse_tool) {
    const StrokeList& s = stroke_list;
    value(ROW_COUNT, pane_count(s.count));
    // Only the measuring tool moves on to the next slot; the others write the next slot.
    const int stored = mouse_tool == MOUSE_TOOL_MEASURE ? std::max(0, s.count - 1) : s.count;
    const bool shown = s.count >= 1 || mouse_tool == MOUSE_TOOL_NC_SEARCH;
    for (int k = 0; k < 3; ++k) {
        // The size test keeps the read inside the list when the slot has not been allocated.
        if (!shown || static_cast<int>(s.points.size()) <= stored) {
            value(ROW_X + k, "\t-");
            continue;
        }
        const StrokePoint& p = s.points[static_cast<std::size_t>(stored)];
        double v = k == 0 ? p.x : k == 1 ? p.y : p.z;
        if (!status_pane_state.measured_in_work) v += machine_position.work_offset[k];
        value(ROW_X + k, pane_number(v));
    }
}

void show_measure_panes() {
    // measure_result may still hold older numbers when the list is empty, so dashes are written
    // without reading it.
    if (stroke_list.count == 0) {
        for (int row = ROW_DELTA_X; row <= ROW_R_3PT; ++row) value(row, "\t-");
        return;
    }
    const MeasureResult& m = measure_result;
    value(ROW_DELTA_X, pane_number(m.delta_x));
    value(ROW_DELTA_X + 1, pane_number(m.delta_y));
    value(ROW_DELTA_Z, pane_number(m.delta_z));
    value(ROW_DISTANCE, pane_number(m.distance));
    value(ROW_R_X, radius_text(m.radius_x, "\t*PLANE*"));
    value(ROW_R_Y, radius_text(m.radius_y, "\t*PLANE*"));
    // Exactly 0 marks a missing three-point radius and must be tested before radius_text, which
    // would print it as a number.
    value(ROW_R_3PT,
          m.radius_3pt == 0.0 ? std::string("\t-") : radius_text(m.radius_3pt, "\t*LINE*"));
}

void show_value_pair_panes(int mode, float a, float b) {
    if (mode == VALUE_PAIR_DASH || mode == VALUE_PAIR_NONE) {
        const char* t = mode == VALUE_PAIR_DASH ? "\t-" : "\tnone";
        value(ROW_DELTA_Z, t);
        value(ROW_DISTANCE, t);
        return;
    }
    auto text = [](float v) {
        char buf[48];
        // Tiny values are set to zero before printing, since -0.000003 would otherwise appear as
        // -0.00000.
        std::snprintf(buf, sizeof buf, "\t\t%10.5f", std::fabs(v) < 0.000005f ? 0.0 : v);
        return std::string(buf);
    };
    value(ROW_DELTA_Z, text(a));
    value(ROW_DISTANCE, text(b));
}

void show_extent_panes() {
    const HeightGrid& g = height_grid;
    // The order must match panes 1 to 6 of workpiece_values.
    const double values[6] = {g.max_x, g.max_y, g.top_z, g.x0, g.y0, g.bottom_z};
    for (int k = 0; k < 6; ++k)
        draw_pane(pane_layout.workpiece_values[k + 1],
                  workpiece_exists() ? pane_number(values[k]).c_str() : "\tundefined",
                  StatusStyle::sunken);
}
