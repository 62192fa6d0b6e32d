// Shared set-up of the cutting kernel tests: a fresh block, hand-made tool geometry (the
// values tool selection derives for these shapes) and a one-call stamp at a work position.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/switches.h"
#include "workpiece/check_modes.h"
#include "workpiece/current_tool.h"
#include "workpiece/cut_worker_pool.h"
#include "workpiece/display_hooks.h"
#include "workpiece/engagement_stats.h"
#include "workpiece/height_grid.h"
#include "workpiece/stamp_context.h"
#include "workpiece/stamp_result.h"
#include "workpiece/tool_stamp.h"

class StampFixture : public ::testing::Test {
protected:
    void SetUp() override { reset_kernel_state(); }
    void TearDown() override {
        reset_cut_worker_pool();
        reset_height_grid();
        batch_mode = 0;
    }

    // Every record the kernel reads or writes back to its start values; the stamps of the
    // tests are linear feed moves unless a test says otherwise.
    static void reset_kernel_state() {
        batch_mode = 0;
        reset_cut_worker_pool();
        reset_height_grid();
        reset_current_tool();
        reset_check_modes();
        reset_engagement_stats();
        reset_stamp_result();
        reset_required_values();
        reset_stamp_context();
        reset_display_hooks();
        reset_tool_stamp();
        stamp_context.move_type = STAMP_MOVE_LINEAR;
        stamp_context.move_feed = 1000.0;
    }

    // An uncut block from (0, 0, 0) to (width, depth, height) at the pitch, backed up.
    static void make_block(double width, double depth, double height, double pitch) {
        block_box.min_corner = Vec3{0.0, 0.0, 0.0};
        block_box.max_corner = Vec3{width, depth, height};
        height_grid.pitch = pitch;
        ASSERT_EQ(lay_out_block_grid(), 1);
        ASSERT_EQ(alloc_height_grid(1), 1);
        height_grid.allocated = 1;
        init_block_and_fit_view();
        clear_line_number_layer();
        clear_attribute_layers();
        backup_model();
    }

    static void squares() {
        CutterGeometry& g = cutter_geometry;
        g.corner_radius_sq = g.corner_radius * g.corner_radius;
        g.lower_tangent_radius_sq = g.lower_tangent_radius * g.lower_tangent_radius;
        g.upper_tangent_radius_sq = g.upper_tangent_radius * g.upper_tangent_radius;
        g.cutting_radius_sq = g.cutting_radius * g.cutting_radius;
        g.shank_radius_sq = g.shank_radius * g.shank_radius;
        g.neck_radius_sq = g.neck_radius * g.neck_radius;
        g.holder_radius_sq = g.holder_radius * g.holder_radius;
        g.check_radius_cutting_sq = g.check_radius_cutting * g.check_radius_cutting;
        g.check_radius_neck_sq = g.check_radius_neck * g.check_radius_neck;
        g.check_radius_shank_sq = g.check_radius_shank * g.check_radius_shank;
        for (int i = 0; i < HOLDER_RADIUS_COUNT; ++i) {
            g.holder_section_radius_sq[i] = g.holder_section_radius[i] * g.holder_section_radius[i];
        }
    }

    // A cylinder tool of the given type: corner radius r (0 flat, D/2 ball), no shank,
    // no holder, cutting length 20.
    static void cylinder_tool(int type, double diameter, double r, int pen) {
        const double rt = diameter / 2.0;
        CurrentTool& t = current_tool;
        CutterGeometry& g = cutter_geometry;
        t.shape.defined = 1;
        t.shape.type = type;
        t.shape.diameter = static_cast<float>(diameter);
        t.shape.corner_radius = static_cast<float>(r);
        t.shape.length = 20.0f;
        t.pen = pen;
        t.pen_colour = cell_pen_byte(pen);
        const bool ball = std::fabs(rt - r) < 0.001;
        g.corner_radius = r;
        g.lower_tangent_radius = ball ? 0.0 : rt - r;
        g.corner_centre_radius = ball ? 0.0 : rt - r;
        g.corner_centre_height = r;
        g.upper_tangent_radius = rt;
        g.cutting_radius = rt;
        g.cutting_radius_with_clearance = rt;
        g.flank_offset = r;
        g.shank_radius = rt;
        g.neck_radius = rt;
        g.holder_radius = rt;
        g.holder_section_radius[0] = rt;
        g.check_radius_cutting = g.check_radius_neck = g.check_radius_shank = rt;
        squares();
    }

    static void flat_tool(double diameter, int pen = 1) {
        cylinder_tool(TOOL_TYPE_FLAT, diameter, 0.0, pen);
    }
    static void ball_tool(double diameter, int pen = 1) {
        cylinder_tool(TOOL_TYPE_BALL, diameter, diameter / 2.0, pen);
    }

    // A LENGTH2 shank: starts values1 above the tip, rises values2 to the shank radius.
    static void add_length2_shank(double values1, double values2, double shank_radius) {
        CurrentTool& t = current_tool;
        CutterGeometry& g = cutter_geometry;
        t.length.kind = LENGTH_KIND_LENGTH2;
        t.length.values[0] = 60.0f;
        t.length.values[1] = static_cast<float>(values1);
        t.length.values[2] = static_cast<float>(values2);
        t.length.values[5] = static_cast<float>(2.0 * shank_radius);
        g.shank_radius = shank_radius;
        g.shank_slope = values2 / (shank_radius - g.cutting_radius);
        g.holder_radius = shank_radius;
        g.holder_section_radius[0] = shank_radius;
        g.holder_section_height[0] = 60.0;
        g.holder_top = 60.0;
        squares();
    }

    static float& height_at(int i, int j) {
        return height_grid.heights[static_cast<long>(j) * height_grid.nx + i];
    }
    static CellAttribute& attribute_at(int i, int j) {
        return height_grid.attributes[static_cast<long>(j) * height_grid.nx + i];
    }

    // One stamp with the tip at (x, y, z) in work coordinates, coming from (px, py) in
    // the plan; du, dv, dw are the move's increments per stamp.
    static void stamp(double x, double y, double z, double px, double py, double du = 0.0,
                      double dv = 0.0, double dw = 0.0, int run_mode = 1, int stamp_index = 1) {
        HeightGrid& g = height_grid;
        StampContext& c = stamp_context;
        c.run_mode = run_mode;
        c.program_position[0] = x - g.x0;
        c.program_position[1] = y - g.y0;
        c.program_position[2] = z;
        c.previous_point[0] = px - g.x0;
        c.previous_point[1] = py - g.y0;
        c.previous_point[2] = z;
        cut_at_position(g.heights, g.attributes, g.line_tags, g.nx, g.ny, g.nx_1, g.ny_1, g.pitch,
                        g.cell_area, run_mode, stamp_index, du, dv, dw);
    }
    static void plunge(double x, double y, double z, int run_mode = 1) {
        stamp(x, y, z, x, y, 0.0, 0.0, 0.0, run_mode);
    }

    static int count_heights(float value) {
        int n = 0;
        for (int k = 0; k < height_grid.cells; ++k) n += height_grid.heights[k] == value;
        return n;
    }
};
