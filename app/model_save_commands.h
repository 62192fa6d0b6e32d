// Saving the workpiece (32786): as a workpiece file (plain, or compressed for a name
// ending in ".DMFZ"), as STL (text, binary little- or big-endian) or as VRML 2.0 (faces or
// an elevation grid). The batch driver passes the output type in lParam and the name in
// work_file_paths.output_path; lParam 0 asks with the save dialog. Without a workpiece the
// save is refused; a failed write never leaves a half file and is never reported as
// success: batch_request.command_result receives 1, or the failure's code (0 or below).
#pragma once

#include <string>

#include "platform/shell/shell_types.h"

// Output types of a save (the batch parameters and the save dialog's filters).
constexpr int SAVE_TYPE_DMF = 1;
constexpr int SAVE_TYPE_SAVER_PLUGIN_FIRST = 7;  // model-saver plug-ins 1..3 are 7..9

// Result of a save through a saver plug-in that is not loaded.
constexpr int SAVE_NO_SAVER_PLUGIN = -7;

// The output type a batch save of path with parameter lparam writes: a ".STL" name the STL
// form lparam (2..4; any other value the text form), a ".WRL" name the elevation grid for
// 6 and the faces otherwise, lparam 7 and above a saver plug-in, anything else a workpiece
// file.
int batch_save_type(const std::string& path, platform::LParam lparam);

// Writes the current workpiece as output type type to path; copies the settings' save
// level and height type to the workpiece-file writer first. Returns 1, or 0 / a negative
// DMF_SAVE_* code / SAVE_NO_SAVER_PLUGIN; the workpiece-file message is recorded in
// dmf_stream.message.
int write_workpiece_as(int type, const std::string& path);

// 32786.
void save_work_command(platform::WindowId window, platform::WParam wparam, platform::LParam lparam);
