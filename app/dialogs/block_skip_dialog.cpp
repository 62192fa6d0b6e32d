// Dialog 236, the optional block skip switches 1 to 9 on a copy; OK takes the copy over and
// sets the flag that one of them is on.
#include <cstring>

#include "app/dialogs/dialog_support.h"
#include "app/dialogs/run_option_dialogs.h"
#include "definitions/controller_definition.h"
#include "resources/run_option_dialogs.h"

namespace {

using namespace block_skip_ids;
using platform::WindowId;

// The working copy that clicks change. It outlives the dialog, so WM_INITDIALOG has to refill it,
// or choices dropped by an earlier Cancel would show again.
unsigned char switches[BLOCK_SKIP_SWITCHES];

platform::LResult block_skip_proc(WindowId d, unsigned message, platform::WParam wparam,
                                  platform::LParam) {
    ControllerDefinition& c = controller_definition;
    if (message == platform::WM_INITDIALOG) {
        // Entry 0 has no button here; it travels through both copies unchanged.
        std::memcpy(switches, c.block_skip_switches, sizeof switches);
        for (int s = 1; s <= 9; ++s) platform::check_dlg_button(d, SWITCH_1 + s - 1, switches[s]);
        return 1;
    }
    if (message != platform::WM_COMMAND) return 0;
    const int control = command_control(wparam);
    if (control == platform::IDOK) {
        std::memcpy(c.block_skip_switches, switches, sizeof switches);
        // Cleared first because the loop only ORs into it; otherwise a flag once set would stay
        // set after all nine switches go off.
        c.block_skip_on = 0;
        for (int s = 1; s <= 9; ++s) c.block_skip_on = c.block_skip_on || switches[s];
        platform::end_dialog(d, 1);
    } else if (control == platform::IDCANCEL) {
        platform::end_dialog(d, 0);
    } else if (control >= SWITCH_1 && control < SWITCH_1 + 9) {
        // Switches count from 1 and the button ids from SWITCH_1, so the id SWITCH_1 + 3 is entry
        // 4.
        unsigned char& s = switches[control - SWITCH_1 + 1];
        s = s ? 0 : 1;
        platform::check_dlg_button(d, control, s);
    } else {
        return 0;
    }
    return 1;
}

}  // namespace

int run_block_skip_dialog(WindowId window) {
    return run_modal_dialog(window, BLOCK_SKIP_DIALOG, block_skip_proc);
}
