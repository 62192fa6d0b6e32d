// Loading the workpiece (32784, and 32850 with the axis tilt of model_rotation) and the
// pieces the file commands share: finding a stored file name in its folder or, after a
// question, in the program folder, and the open and save dialogs of the workpiece and NC
// files with the filter each remembers. A name comes from the dialog, or is stored in
// work_file_paths by dropped files and the batch driver (main_window_state.file_given).
// A load that fails leaves the workpiece as the reader left it (unchanged, or no grid
// after a failed allocation) and is reported as the failure it is, never as success.
#pragma once

#include <string>

#include "app/file_dialog_kinds.h"
#include "platform/shell/shell_types.h"

// Results of locate_data_file.
constexpr int DATA_FILE_MISSING = 0;
constexpr int DATA_FILE_FOUND = 1;         // in the folder of its kind, the current folder,
                                           // or the folder the name holds
constexpr int DATA_FILE_PROGRAM_SIDE = 2;  // only in the program folder

// Finds name: first name, then name + extra_suffix (when given), each resolved in folder
// (resolve_data_file: the folder, the current folder, or the folder the name holds); then,
// for a name without a folder, the same names in the program folder. found receives the
// path. Returns DATA_FILE_FOUND, DATA_FILE_PROGRAM_SIDE or DATA_FILE_MISSING.
int locate_data_file(const std::string& folder, const std::string& name, const char* extra_suffix,
                     std::string& found);

// The question whether the program folder's copy will do; 1 for yes.
int accept_program_side_file(platform::WindowId window);

// The workpiece open dialog (kind 2) in settings.dmf.dialog_dir, with the OK label of a
// tilted load when tilt is set. Returns 1 with path and the remembered filter set.
int choose_workpiece_file(platform::WindowId window, int tilt, std::string& path);
// The workpiece save dialog (kind 1) offering name; type receives the chosen filter
// (1 workpiece file, 2..6 STL and VRML, 7 and up saver plug-ins). Returns 1 on OK.
int choose_workpiece_save_file(platform::WindowId window, const std::string& name,
                               std::string& path, int& type);
// The NC program dialog in work_file_dialogs.nc_folder with the user's pattern (the
// settings' Target_NCfile) as the first filter. Returns 1 with path on OK.
int choose_nc_program_file(platform::WindowId window, const std::string& pattern,
                           std::string& path);
// Dialog 235 (axis, centre and angle of model_rotation). Returns 1 for OK; the command
// line's tilt comes with 32784.
int ask_load_tilt(platform::WindowId window);
// Dialog 159 (the reverse choices of batch_request: axis and kept attribute groups).
// Returns 1 for OK.
int ask_load_flip(platform::WindowId window);

// The model type of a file name by its suffix (work_paths.h MODEL_TYPE_*).
int model_type_of_name(const std::string& path);

// 32784, 32785 (turned over, also for -DPX / -DPY) and 32850.
void load_work_command(platform::WindowId window, platform::WParam wparam, platform::LParam lparam);
