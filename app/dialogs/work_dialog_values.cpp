// The values the workpiece edit dialogs start from; see work_dialogs.h.
#include "app/dialogs/work_dialogs.h"

WorkDialogValues work_dialog_values;

void reset_work_dialog_values() {
    work_dialog_values = WorkDialogValues{};
}
