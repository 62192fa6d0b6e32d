// Dialog 223, rotate or mirror the workpiece: five radios, the choice stored on OK.
#include "app/dialogs/dialog_support.h"
#include "app/dialogs/work_dialogs.h"
#include "resources/work_dialogs.h"

namespace {

using namespace rotate_ids;

const int IDS[] = {TURN_90, TURN_180, TURN_MINUS_90, MIRROR_X, MIRROR_Y};
const int MODES[] = {1, 2, 3, 4, 5};
const RadioChoice CHOICE{IDS, MODES, 5};

}  // namespace

int run_rotate_mirror_dialog(platform::WindowId window) {
    return run_radio_choice_dialog(window, ROTATE_MIRROR_DIALOG, CHOICE,
                                   work_dialog_values.rotate_mode);
}
