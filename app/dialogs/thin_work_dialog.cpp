// Dialog 274, thinning the workpiece: the count n (every n-th node is kept) with its spin
// button, and whether a partial last column and row are added or cut. Every 100 ms the
// dialog shows what the thinned workpiece file and its DME form would take. A count below
// 2 is refused on OK and the field set to 2.
#include <algorithm>
#include <cmath>
#include <string>

#include "app/dialog_fields.h"
#include "app/dialogs/dialog_support.h"
#include "app/dialogs/work_dialogs.h"
#include "definitions/define_settings.h"
#include "definitions/settings_records.h"
#include "platform/shell/timers.h"
#include "platform/switches.h"
#include "resources/work_dialogs.h"
#include "workpiece/height_grid.h"

namespace {

using namespace thin_ids;
using platform::WindowId;

// The same id starts the timer at WM_INITDIALOG and stops it in end_thin.
constexpr unsigned ESTIMATE_TIMER = 1;
constexpr std::uint32_t ESTIMATE_INTERVAL_MS = 100;

const int X_IDS[] = {X_ADD, X_CUT};
const int Y_IDS[] = {Y_ADD, Y_CUT};
const int END_VALUES[] = {1, 0};
const RadioChoice X_CHOICE{X_IDS, END_VALUES, 2};
const RadioChoice Y_CHOICE{Y_IDS, END_VALUES, 2};
// Working copies of the end choices, 1 add and 0 cut. They live outside the procedure because it
// is called anew for each message; WM_INITDIALOG refills them and store_thin alone writes them
// back, so Cancel drops them.
int x_end = 1, y_end = 1;

void show_size(WindowId d, int control, long long bytes) {
    std::string text = std::to_string(bytes);
    group_thousands(text);
    platform::set_dlg_item_text(d, control, text);
}

// Reads the count from the field on each tick, so typing shows up without handling the field's own
// notifications. A half-typed 0 or 1 can arrive here; the estimate copes with it.
void show_estimates(WindowId d) {
    const HeightGrid& g = height_grid;
    const ThinEstimate e =
        estimate_thinned_sizes(g.nx, g.ny, dialog_field_int(d, COUNT), x_end, y_end,
                               settings.dmf.save_level, g.top_z - g.bottom_z);
    show_size(d, DMF_SIZE, e.dmf_bytes);
    show_size(d, DME_SIZE, e.dme_bytes);
}

void spin_count(WindowId d, int delta) {
    // Only the sign of delta counts, so a larger spin step still moves by one. At 2 a downward
    // step stays at 2.
    const int n = std::max(2, dialog_field_int(d, COUNT) + (delta > 0 ? 1 : -1));
    platform::set_dlg_item_int(d, COUNT, n);
}

// Returns 1 when the values were stored and 0 when the count was refused, in which case the caller
// keeps the dialog and its timer running.
int store_thin(WindowId d) {
    const int n = dialog_field_int(d, COUNT);
    if (n < 2) {
        show_dialog_warning(d, ui_text("Please set 2 or more.", "2以上の値を設定して下さい。"),
                            ui_text("Thin Count Error", "間引き数エラー"));
        platform::set_dlg_item_int(d, COUNT, 2);
        return 0;
    }
    DefineSettings& s = define_settings;
    s.thin_count = n;
    s.thin_x_edge = x_end;
    s.thin_y_edge = y_end;
    return 1;
}

void end_thin(WindowId d, int code) {
    // Both OK and Cancel leave through here, so the timer is stopped before the dialog ends.
    platform::kill_timer(d, ESTIMATE_TIMER);
    platform::end_dialog(d, code);
}

platform::LResult thin_work_proc(WindowId d, unsigned message, platform::WParam wparam,
                                 platform::LParam lparam) {
    switch (message) {
        case platform::WM_INITDIALOG:
            platform::set_dlg_item_int(d, COUNT, define_settings.thin_count);
            x_end = define_settings.thin_x_edge;
            y_end = define_settings.thin_y_edge;
            show_radio_choice(d, X_CHOICE, x_end);
            show_radio_choice(d, Y_CHOICE, y_end);
            show_estimates(d);
            platform::set_timer(d, ESTIMATE_TIMER, ESTIMATE_INTERVAL_MS);
            return 1;
        case platform::WM_TIMER:
            show_estimates(d);
            return 1;
        case platform::WM_NOTIFY: {
            const auto* n = reinterpret_cast<const platform::ControlNotify*>(lparam);
            // delta has a meaning only for this notification, so the id and code are tested before
            // it is used.
            if (n->id != COUNT_SPIN || n->code != platform::UDN_DELTAPOS) return 0;
            spin_count(d, n->delta);
            return 1;
        }
        case platform::WM_COMMAND:
            break;
        default:
            return 0;
    }
    const int control = command_control(wparam);
    if (control == platform::IDOK) {
        if (store_thin(d)) end_thin(d, 1);
        return 1;
    }
    if (control == platform::IDCANCEL) {
        end_thin(d, 0);
        return 1;
    }
    // The Y pair is tried only when the X pair did not take the command; a control in neither
    // gives 0.
    return take_radio_choice(d, X_CHOICE, control, x_end) ||
           take_radio_choice(d, Y_CHOICE, control, y_end);
}

// Nodes left of count nodes thinned by n, with a partial end added when add is set.
long long thinned_nodes(int count, int n, int add) {
    // With count 10 and n 3 this is 10 / 3 + 1 = 4, and the remainder of 1 makes it 5 when add is
    // set. The floor of 2 below covers an n larger than count.
    long long k = count / n + 1;
    if (count % n != 0 && add) ++k;
    return std::max(2LL, k);
}

}  // namespace

// Works from its arguments alone and touches no dialog state.
ThinEstimate estimate_thinned_sizes(int nx, int ny, int n, int x_add, int y_add, int save_level,
                                    double height_span) {
    // Keeps the divisions by n below from dividing by zero.
    n = std::max(1, n);
    const long long d = thinned_nodes(nx, n, x_add);
    const long long f = thinned_nodes(ny, n, y_add);
    const long long k = save_level == 1 ? 4 : (save_level == 2 ? 5 : 9);
    // Levels over the height: a span of 50 with n 4 gives 12.5, rounded to 13, plus 1 = 14.
    const long long v = std::max(2LL, std::llround(height_span / n) + 1);
    ThinEstimate e;
    // For nx 100, ny 50, n 4, both ends added and save level 1, d is 26 and f is 14, so 26 * 14 *
    // 4 + 168 = 1624. The long long operands keep large grids from overflowing int.
    e.dmf_bytes = d * f * k + 168;
    // Sums the products of each pair of d, f and v; with v 14 the same case gives (560 + 364) * 30
    // + 152 = 27872.
    e.dme_bytes = ((d + v) * f + d * v) * 30 + 152;
    return e;
}

int run_thin_work_dialog(WindowId window) {
    return run_modal_dialog(window, THIN_WORK_DIALOG, thin_work_proc);
}
