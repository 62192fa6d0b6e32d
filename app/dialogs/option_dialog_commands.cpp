// The block skip command; see option_dialog_commands.h.
#include "app/dialogs/option_dialog_commands.h"

#include "app/dialogs/run_option_dialogs.h"

void block_skip_command(platform::WindowId window, platform::WParam, platform::LParam) {
    run_block_skip_dialog(window);
}
