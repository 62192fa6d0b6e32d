// Dialog 273, how the merge model meets the workpiece: the higher or the lower surface.
#include "app/dialogs/dialog_support.h"
#include "app/dialogs/work_dialogs.h"
#include "resources/work_dialogs.h"

namespace {

using namespace merge_ids;

const int IDS[] = {HIGHER, LOWER};
const int MODES[] = {1, -1};
const RadioChoice CHOICE{IDS, MODES, 2};

}  // namespace

int run_merge_work_dialog(platform::WindowId window) {
    return run_radio_choice_dialog(window, MERGE_WORK_DIALOG, CHOICE, work_dialog_values.merge_mode);
}
