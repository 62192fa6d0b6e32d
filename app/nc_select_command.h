// Selecting the NC program (32771) and selecting it with a new workpiece (32772): the
// program comes from the NC dialog, or is stored (the command line's name in batch_request,
// a dropped file's in nc_source) and looked up in the NC folder, with ".NC" appended, and
// in the program folder after a question. A missing program sets the NC error 101 and is
// reported (a whole run-log entry and the end of the program in batch runs of mode 5 or
// more). A found one gets its sub-program index; the workpiece may then be defined from
// the program's extents, which the program pre-scan supplies.
#pragma once

#include "platform/shell/shell_types.h"

// NC error code of a program that does not exist.
constexpr int NC_ERROR_PROGRAM_MISSING = 101;

// nc_ready values.
constexpr int NC_NOT_SELECTED = 0;
constexpr int NC_SELECTED_FIRST = 1;
constexpr int NC_SELECTED_AGAIN = 2;

struct NcSelection {
    int nc_ready = NC_NOT_SELECTED;  // NC_*: whether and how often a program was selected
};

extern NcSelection nc_selection;

void reset_nc_selection();

// The program pre-scan in data-check mode for the selected program: fills the extents of
// program_statistics and the program position with the program's start point. Returns 1
// when it ran; 0 when no pre-scan is connected, and then nothing changes.
int run_data_check_prescan();

// Defines the workpiece from the selected program's extents (after the pre-scan): the
// block, its grid and backup, the remembered start. Returns 1, or 0 when the pre-scan
// gave no extents, left an NC error, or the grid could not be made (reported).
int define_work_from_program(platform::WindowId window);

// The run and report commands without a selected program: says that none is selected
// and marks the command failed for the batch driver; returns 1 then, else 0.
int refuse_without_program(platform::WindowId window);

// 32771 and 32772.
void select_nc_command(platform::WindowId window, platform::WParam wparam, platform::LParam lparam);
