// Dialog 216, the XYZ cut: a Z level with its drop option, a Z minimum with its follow
// option, and four X/Y limits, each enabled by its check box and moved by one pitch with
// its spin button. A limit typed by hand is corrected to the grid when the field is left
// and on OK; switching a limit off puts it back on the grid's edge. OK stores the values
// in work_dialog_values for the command.
#include <algorithm>

#include "app/dialog_fields.h"
#include "app/dialogs/dialog_support.h"
#include "app/dialogs/work_dialogs.h"
#include "platform/switches.h"
#include "resources/work_dialogs.h"
#include "workpiece/height_grid.h"

namespace {

using namespace xyz_cut_ids;
using platform::WindowId;

// Limit k: 0 X maximum, 1 Y maximum, 2 X minimum, 3 Y minimum.
constexpr int LIMITS = 4;
double limits[LIMITS];

bool is_maximum(int k) {
    return k < 2;
}
int partner(int k) {
    return (k + 2) % LIMITS;
}
double low_edge(int k) {
    return k % 2 == 0 ? height_grid.x0 : height_grid.y0;
}
double high_edge(int k) {
    return k % 2 == 0 ? height_grid.max_x : height_grid.max_y;
}
double grid_edge(int k) {
    return is_maximum(k) ? high_edge(k) : low_edge(k);
}

void show_limit(WindowId d, int k) {
    set_dlg_double(d, LIMIT_FIELD[k], "%9.3f", limits[k]);
}

// Reads and corrects limit k against its partner, writing the corrected value back.
void correct_limit(WindowId d, int k) {
    double v = limits[k];
    get_dlg_double(d, LIMIT_FIELD[k], v);
    limits[k] = correct_cut_limit(v, is_maximum(k), limits[partner(k)], low_edge(k), high_edge(k),
                                  height_grid.pitch);
    show_limit(d, k);
}

void spin_limit(WindowId d, int k, int delta) {
    const double p = height_grid.pitch;
    double v = limits[k];
    if (is_maximum(k)) {
        if (delta > 0 && v >= high_edge(k)) return show_cannot_enlarge(d);
        v = delta > 0 ? std::min(v + p, high_edge(k)) : std::max(v - p, limits[partner(k)] + p);
    } else {
        v = delta > 0 ? std::min(v + p, limits[partner(k)] - p) : std::max(v - p, low_edge(k));
    }
    limits[k] = v;
    show_limit(d, k);
}

void init_cut(WindowId d) {
    const HeightGrid& g = height_grid;
    set_dlg_double(d, CUT_LEVEL, "%12.5f", g.top_z);
    set_dlg_double(d, MINIMUM, "%12.5f", g.lowest_z);
    for (int k = 0; k < LIMITS; ++k) {
        limits[k] = grid_edge(k);
        show_limit(d, k);
        platform::enable_dlg_item(d, LIMIT_FIELD[k], false);
        platform::enable_dlg_item(d, LIMIT_SPIN[k], false);
    }
}

void store_cut(WindowId d) {
    for (int k = 0; k < LIMITS; ++k)
        if (platform::is_dlg_button_checked(d, LIMIT_CHECK[k])) correct_limit(d, k);
    WorkDialogValues& v = work_dialog_values;
    v.cut_level = static_cast<float>(height_grid.top_z);
    v.cut_minimum = static_cast<float>(height_grid.lowest_z);
    read_float_field(d, CUT_LEVEL, v.cut_level);
    read_float_field(d, MINIMUM, v.cut_minimum);
    v.cut_drop = platform::is_dlg_button_checked(d, DROP);
    v.cut_bottom_follows = platform::is_dlg_button_checked(d, BOTTOM_FOLLOWS);
    v.x_max = limits[0];
    v.y_max = limits[1];
    v.x_min = limits[2];
    v.y_min = limits[3];
}

int limit_command(WindowId d, int control, unsigned notification) {
    for (int k = 0; k < LIMITS; ++k) {
        if (control == LIMIT_CHECK[k]) {
            const bool on = platform::is_dlg_button_checked(d, control) != 0;
            platform::enable_dlg_item(d, LIMIT_FIELD[k], on);
            platform::enable_dlg_item(d, LIMIT_SPIN[k], on);
            if (!on) {
                limits[k] = grid_edge(k);
                show_limit(d, k);
            }
            return 1;
        }
        if (control == LIMIT_FIELD[k] && notification == platform::EN_KILLFOCUS) {
            correct_limit(d, k);
            return 1;
        }
    }
    return 0;
}

platform::LResult xyz_cut_proc(WindowId d, unsigned message, platform::WParam wparam,
                               platform::LParam lparam) {
    if (message == platform::WM_INITDIALOG) {
        init_cut(d);
        return 1;
    }
    if (message == platform::WM_NOTIFY) {
        const auto* n = reinterpret_cast<const platform::ControlNotify*>(lparam);
        for (int k = 0; k < LIMITS; ++k) {
            if (n->id == LIMIT_SPIN[k] && n->code == platform::UDN_DELTAPOS) {
                spin_limit(d, k, n->delta);
                return 1;
            }
        }
        return 0;
    }
    if (message != platform::WM_COMMAND) return 0;
    const int control = command_control(wparam);
    if (control == platform::IDOK) {
        store_cut(d);
        platform::end_dialog(d, 1);
        return 1;
    }
    if (control == platform::IDCANCEL) {
        platform::end_dialog(d, 0);
        return 1;
    }
    return limit_command(d, control, command_notification(wparam));
}

}  // namespace

double correct_cut_limit(double v, bool maximum, double other, double edge0, double edge1,
                         double pitch) {
    if (maximum) {
        if (v > edge1) return edge1;
        if (!(v > other + pitch)) return other + pitch;
    } else {
        if (v < edge0) return edge0;
        if (v > other - pitch) return other - pitch;
    }
    return edge0 + pitch * static_cast<int>((v - edge0) / pitch + 0.5);
}

void show_cannot_enlarge(WindowId owner) {
    show_dialog_warning(owner, ui_text("It cannot enlarge.", "大きくすることは出来ません"),
                        "KIRNEX2000");
}

int run_xyz_cut_dialog(WindowId window) {
    return run_modal_dialog(window, XYZ_CUT_DIALOG, xyz_cut_proc);
}
