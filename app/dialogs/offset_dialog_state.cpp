// Modify CTL-File, shared by the D/H offset and work coordinate dialogs; see
// run_option_dialogs.h.
#include "app/dialogs/run_option_dialogs.h"

OffsetDialogState offset_dialog_state;

void reset_offset_dialog_state() {
    offset_dialog_state = OffsetDialogState{};
}
