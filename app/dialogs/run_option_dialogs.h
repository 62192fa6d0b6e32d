// The run option dialogs: each runs modally over window and returns 1 when it ended with
// OK. They change the values in memory only; the offset and work-coordinate dialogs also
// rewrite the controller definition file when Modify CTL-File is on and a value changed.
#pragma once

#include "platform/shell/shell_types.h"

// Dialog 139: the work pitch, its automatic choice and floor, the move pitch and its
// automatic factor (grid_config). The two Auto boxes take effect at once.
int run_pitch_dialog(platform::WindowId window);

// Dialog 155 on point (mm, three values), which receives the fields on OK.
int run_control_point_dialog(platform::WindowId window, double point[3]);

// Dialog 236: the block skip switches of controller_definition.
int run_block_skip_dialog(platform::WindowId window);

// Dialog 263: the work coordinate systems of offset_memory.
int run_work_coordinates_dialog(platform::WindowId window);

// Modify CTL-File of the work coordinate dialog (and of the D/H offset dialog 234): 1 writes changed values back into the file.
struct OffsetDialogState {
    int modify_ctl_file = 1;
};
extern OffsetDialogState offset_dialog_state;
void reset_offset_dialog_state();
