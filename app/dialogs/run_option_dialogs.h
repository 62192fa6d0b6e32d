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

// Dialog 227 before an optimising run: the [Optimize] outputs and the escape height of
// settings.optimize. 0 (Cancel): the run does not start.
int run_optimize_nc_dialog(platform::WindowId window);

// Dialog 263: the work coordinate systems of offset_memory.
int run_work_coordinates_dialog(platform::WindowId window);

// Offset kinds of dialog 234, as the offset write-back numbers its memories.
constexpr int OFFSET_KIND_D = 0;  // tool radius offsets
constexpr int OFFSET_KIND_H = 1;  // tool length offsets

// Dialog 234: the offsets of offset_kind and, for offset memory types B and C, their wear
// values in offset_memory.
int run_offset_codes_dialog(platform::WindowId window, int offset_kind);

// Modify CTL-File of the work coordinate dialog (and of the D/H offset dialog 234): 1 writes
// changed values back into the file.
struct OffsetDialogState {
    int modify_ctl_file = 1;
};
extern OffsetDialogState offset_dialog_state;
void reset_offset_dialog_state();

// What the D/H offset and work coordinate dialogs have alike: pages of entries behind the
// tab strip tabs_id, edited on a copy; OK stores the copy, Cancel leaves it, the Modify
// CTL-File box (modify_id) flips offset_dialog_state.modify_ctl_file.
struct OffsetPages {
    int tabs_id = 0;
    int modify_id = 0;
    int* page = nullptr;                         // the tab shown
    void (*init)(platform::WindowId) = nullptr;  // fills the dialog at WM_INITDIALOG
    void (*read_page)(platform::WindowId) = nullptr;
    void (*show_page)(platform::WindowId) = nullptr;
    void (*store)(platform::WindowId) = nullptr;  // OK: takes the copy over, ends the dialog
};

// Handles the messages of the frame: 1 when message was one of them (the procedure then
// returns 1), 0 to leave it to the dialog's own procedure.
int handle_offset_pages_message(const OffsetPages& pages, platform::WindowId d, unsigned message,
                                platform::WParam wparam, platform::LParam lparam);
