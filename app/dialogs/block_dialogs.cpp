// Dialogs 148 (a block by two corners) and 275 (a block around the work origin). Both end
// in the same pitch and control-point controls: the control-point radios change NEW
// CONTROL POINT at once (Cancel keeps the choice), the point button edits SPECIFIED POINT
// and writes it into the settings file at once, and Detail opens the pitch dialog.
// OK stores the corners or the placement and the work pitch; Cancel stores nothing else.
#include <cstdio>

#include "app/dialog_fields.h"
#include "app/dialogs/dialog_support.h"
#include "app/dialogs/run_option_dialogs.h"
#include "app/dialogs/work_dialogs.h"
#include "app/workpiece_commands.h"
#include "definitions/define_settings.h"
#include "definitions/settings_records.h"
#include "definitions/tool_selection.h"
#include "definitions/tool_table.h"
#include "platform/profile.h"
#include "resources/work_dialogs.h"
#include "workpiece/grid_config.h"
#include "workpiece/height_grid.h"

namespace {

using namespace block_ids;
using platform::WindowId;

const int POINT_RADIOS[3] = {POINT_BOX_TOP, POINT_CURRENT, POINT_SPECIFY};

void show_specified_point(WindowId d) {
    const double* p = define_settings.specified_point;
    char text[120];
    std::snprintf(text, sizeof text, "( %.3f, %.3f, %.3f )", p[0], p[1], p[2]);
    platform::set_dlg_item_text(d, POINT_TEXT, text);
}

void init_pitch_and_point(WindowId d) {
    set_dlg_double(d, PITCH, "%8.3f", grid_config.configured_pitch);
    check_one_of(d, POINT_RADIOS, 3, define_settings.new_control_point);
    show_specified_point(d);
}

void edit_specified_point(WindowId d) {
    double point[3];
    for (int a = 0; a < 3; ++a) point[a] = define_settings.specified_point[a];
    if (!run_control_point_dialog(d, point)) return;
    for (int a = 0; a < 3; ++a) define_settings.specified_point[a] = point[a];
    show_specified_point(d);
    if (settings.location.settings_path.empty()) return;
    char text[120];
    std::snprintf(text, sizeof text, "(%.3f,%.3f,%.3f)", point[0], point[1], point[2]);
    platform::profile_write_string("Define", "SPECIFIED POINT", text,
                                   settings.location.settings_path);
}

// After the pitch dialog's OK: the configured pitch becomes the effective one for the next
// block (a held grid keeps its own pitch), the tool geometry follows it.
void take_detail_pitch(WindowId d) {
    if (!run_pitch_dialog(d) || grid_config.auto_pitch) return;
    GridConfig& g = grid_config;
    g.work_pitch = g.configured_pitch;
    if (!workpiece_exists()) height_grid.pitch = g.work_pitch;
    if (g.auto_move_pitch) g.move_pitch = g.work_pitch * g.move_pitch_factor;
    select_tool(tool_table.current_tool_number, 0, g.work_pitch);
    set_dlg_double(d, PITCH, "%8.3f", g.configured_pitch);
}

// The shared controls' commands; 1 when control was one of them.
int pitch_and_point_command(WindowId d, int control) {
    for (int i = 0; i < 3; ++i) {
        if (control == POINT_RADIOS[i]) {
            define_settings.new_control_point = i;
            check_one_of(d, POINT_RADIOS, 3, i);
            return 1;
        }
    }
    if (control == SET_POINT) {
        edit_specified_point(d);
        return 1;
    }
    if (control == DETAIL) {
        take_detail_pitch(d);
        return 1;
    }
    return 0;
}

void store_pitch_field(WindowId d) {
    get_dlg_double(d, PITCH, grid_config.configured_pitch);
}

platform::LResult two_point_block_proc(WindowId d, unsigned message, platform::WParam wparam,
                                       platform::LParam) {
    double* max_corner[3] = {&block_box.max_corner.x, &block_box.max_corner.y,
                             &block_box.max_corner.z};
    double* min_corner[3] = {&block_box.min_corner.x, &block_box.min_corner.y,
                             &block_box.min_corner.z};
    if (message == platform::WM_INITDIALOG) {
        for (int a = 0; a < 3; ++a) {
            set_dlg_double(d, MAX_X + a, "%8.3f", *max_corner[a]);
            set_dlg_double(d, MIN_X + a, "%8.3f", *min_corner[a]);
        }
        init_pitch_and_point(d);
        return 1;
    }
    if (message != platform::WM_COMMAND) return 0;
    const int control = command_control(wparam);
    if (control == platform::IDOK) {
        for (int a = 0; a < 3; ++a) {
            get_dlg_double(d, MAX_X + a, *max_corner[a]);
            get_dlg_double(d, MIN_X + a, *min_corner[a]);
        }
        store_pitch_field(d);
        platform::end_dialog(d, 1);
        return 1;
    }
    if (control == platform::IDCANCEL) {
        platform::end_dialog(d, 0);
        return 1;
    }
    return pitch_and_point_command(d, control);
}

int origin_sides[3];  // the radio choices of dialog 275 until OK (PLACE_*)

void check_side(WindowId d, int axis) {
    for (int k = 0; k < 3; ++k)
        platform::check_dlg_button(d, SIDE_LOW + 10 * axis + k, origin_sides[axis] == k - 1);
}

platform::LResult block_by_origin_proc(WindowId d, unsigned message, platform::WParam wparam,
                                       platform::LParam) {
    BlockPlacement& p = settings.dmf.placement;
    if (message == platform::WM_INITDIALOG) {
        for (int a = 0; a < 3; ++a) {
            origin_sides[a] = p.side[a];
            check_side(d, a);
            set_dlg_double(d, SIZE + 10 * a, "%8.3f", p.size[a]);
            set_dlg_double(d, LOW_MARGIN + 10 * a, "%8.3f", p.low_margin[a]);
            set_dlg_double(d, HIGH_MARGIN + 10 * a, "%8.3f", p.high_margin[a]);
        }
        init_pitch_and_point(d);
        return 1;
    }
    if (message != platform::WM_COMMAND) return 0;
    const int control = command_control(wparam);
    if (control == platform::IDOK) {
        for (int a = 0; a < 3; ++a) {
            p.side[a] = origin_sides[a];
            get_dlg_double(d, SIZE + 10 * a, p.size[a]);
            get_dlg_double(d, LOW_MARGIN + 10 * a, p.low_margin[a]);
            get_dlg_double(d, HIGH_MARGIN + 10 * a, p.high_margin[a]);
        }
        store_pitch_field(d);
        platform::end_dialog(d, 1);
        return 1;
    }
    if (control == platform::IDCANCEL) {
        platform::end_dialog(d, 0);
        return 1;
    }
    for (int a = 0; a < 3; ++a) {
        const int k = control - (SIDE_LOW + 10 * a);
        if (k >= 0 && k < 3) {
            origin_sides[a] = k - 1;
            check_side(d, a);
            return 1;
        }
    }
    return pitch_and_point_command(d, control);
}

}  // namespace

int run_two_point_block_dialog(WindowId window) {
    return run_modal_dialog(window, TWO_POINT_BLOCK_DIALOG, two_point_block_proc);
}

int run_block_by_origin_dialog(WindowId window) {
    return run_modal_dialog(window, BLOCK_BY_ORIGIN_DIALOG, block_by_origin_proc);
}
