// Shared set-up of the view tests: every module record back at its start values on the
// headless shell, and helpers that lay out a block grid, size the view and render it.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "definitions/color_table.h"
#include "definitions/define_settings.h"
#include "definitions/shading_light.h"
#include "nc/run_state.h"
#include "platform/drawing/surface.h"
#include "platform/shell/headless.h"
#include "platform/switches.h"
#include "view/drawing_resources.h"
#include "view/paint_view.h"
#include "view/projected_grid.h"
#include "view/view_bitmap.h"
#include "view/view_hooks.h"
#include "view/view_state.h"
#include "workpiece/current_tool.h"
#include "workpiece/display_hooks.h"
#include "workpiece/height_grid.h"

namespace view_test {

class ViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::reset_shell();
        batch_mode = 0;
        reset_height_grid();
        reset_define_settings();
        reset_color_table();
        reset_shading_light();
        reset_run_state();
        reset_display_hooks();
        reset_current_tool();
        reset_view();
    }
    void TearDown() override { reset_height_grid(); }

    // A block from (0,0,0) to (w,d,top) at `pitch`, laid out and fitted as a new block.
    static void make_block(double w, double d, double top, double pitch) {
        block_box.min_corner = Vec3{0.0, 0.0, 0.0};
        block_box.max_corner = Vec3{w, d, top};
        height_grid.pitch = pitch;
        ASSERT_EQ(lay_out_block_grid(), 1);
        ASSERT_EQ(alloc_height_grid(1), 1);
        height_grid.allocated = 1;
        height_grid.state = MODEL_STATE_NONE;
        init_block_and_fit_view();
        clear_attribute_layers();
    }

    // Resources and a client of w x h px (the view is (140, 15)-(w, h)).
    static void make_view(int w, int h) {
        create_gdi_resources();
        ASSERT_EQ(set_view_client_size(w, h), 1);
        ASSERT_EQ(create_view_bitmap(w, h), 1);
    }

    // Angles, fit and projection as after loading a workpiece.
    static void fit_at(float azimuth, float tilt) {
        view_state.azimuth = azimuth;
        view_state.tilt = tilt;
        setup_view();
        centre_view_on_workpiece();
        fit_view_zoom();
        project_grid_nodes();
    }

    // Sets every height by f(x, y) (grid-local mm) and marks the grid cut.
    static void shape_surface(const std::function<float(double, double)>& f) {
        HeightGrid& g = height_grid;
        for (int j = 0; j < g.ny; ++j)
            for (int i = 0; i < g.nx; ++i)
                g.heights[static_cast<std::size_t>(j) * g.nx + i] = f(i * g.pitch, j * g.pitch);
        g.state = MODEL_STATE_CUT;
    }

    static platform::Color picture_pixel(int x, int y) {
        return platform::surface_pixel(view_bitmap.picture, x, y);
    }

    // The picture pixel where a grid-local point projects.
    static platform::Color pixel_at_model(double x, double y, double z) {
        int sx = 0, sy = 0;
        project_to_screen_int(x, y, z, &sx, &sy);
        return picture_pixel(sx, sy);
    }
};

}  // namespace view_test
