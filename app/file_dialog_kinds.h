// The program's open and save dialogs by kind: each kind's title and filters in English
// and Japanese, the filters that loaded plug-ins add, the filter each kind remembers from
// its last OK, and the OK label of the special ways of loading a workpiece. The dialogs
// never change the process's current folder (the definition watcher and the relative
// names of the settings rely on it). Headless the platform answers them from a script.
#pragma once

#include <string>
#include <vector>

#include "include/plugin_api/kx_common.h"
#include "platform/shell/file_dialogs.h"
#include "platform/shell/modules.h"
#include "platform/shell/shell_types.h"

// Open dialog kinds (choose_definition_file).
constexpr int OPEN_TOOL_FILE = 0;
constexpr int OPEN_CONTROLLER = 1;
constexpr int OPEN_WORKPIECE = 2;
constexpr int OPEN_NC_OUTPUT = 3;
constexpr int OPEN_MACHINE = 4;
constexpr int OPEN_REFERENCE_MODEL = 5;

// Save dialog kinds (choose_save_file).
constexpr int SAVE_WORKPIECE = 1;
constexpr int SAVE_NC_DATA = 2;
constexpr int SAVE_PICTURE = 3;

// Ways of loading a workpiece; each but the plain load relabels the open dialog's OK.
constexpr int LOAD_MODE_PLAIN = 0;
constexpr int LOAD_MODE_TILTED = 1;     // "&GO"
constexpr int LOAD_MODE_REVERSED = 2;   // "&Reverse"
constexpr int LOAD_MODE_REFERENCE = 3;  // "&OK", the reference model for a modifier
constexpr int LOAD_MODE_MERGE = 4;      // "&Merge"

// The filter (from 1) each dialog kind starts on, stored back after each OK.
struct WorkFileDialogs {
    int tool_filter = 1;
    int controller_filter = 1;
    int workpiece_open_filter = 3;  // "MODEL(*.DMF;*.STL)"
    int nc_output_filter = 1;
    int machine_filter = 1;
    int reference_filter = 3;
    int workpiece_save_filter = 1;  // the workpiece file
    int nc_data_save_filter = 1;
    int nc_filter = 1;      // the NC program dialog; 1 is the user's own pattern
    std::string nc_folder;  // where the NC dialog opens; "" : [NCdata] Target_NCdir
};

extern WorkFileDialogs work_file_dialogs;

void reset_work_file_dialogs();

// The open dialog of kind in folder. The name field starts empty, except for the
// reference model, which offers file_name. On OK: file_name := the full path, folder :=
// its folder (with the final "/"), the filter is remembered; returns 1. Cancel: 0, both
// left as they were.
int choose_definition_file(platform::WindowId owner, int kind, std::string& folder,
                           std::string& file_name, int load_mode = LOAD_MODE_PLAIN);

// The save dialog of kind in folder offering file_name; asks before replacing a file. On
// OK as above; chosen_filter (when given) receives the filter chosen, which for the
// workpiece is the output type (1 workpiece file, 2..6 STL and VRML, 7 and up savers).
int choose_save_file(platform::WindowId owner, int kind, std::string& folder,
                     std::string& file_name, int* chosen_filter = nullptr);

// The NC program dialog in folder: first the user's own filter ("user specified files"
// with pattern, the settings' Target_NCfile), then NC files, all files and the NC-reader
// plug-ins. The name field starts empty. On OK as above.
int choose_nc_file(platform::WindowId owner, const std::string& pattern, std::string& folder,
                   std::string& file_name);

// The filters of a dialog kind, in the language of english_ui, plug-ins included.
std::vector<platform::FileFilter> open_dialog_filters(int kind);
std::vector<platform::FileFilter> save_dialog_filters(int kind);

// base, then for each of the count plug-ins that is loaded its display name and its
// suffix list as a pattern.
std::vector<platform::FileFilter> append_plugin_filters(
    const std::vector<platform::FileFilter>& base, const platform::ModuleHandle* modules,
    const char (*names)[KX_NAME_SIZE], const char (*suffixes)[KX_SUFFIX_SIZE], int count);

// A ";"-separated suffix list as a pattern: each suffix gets one "*" in front (".kxm"
// gives "*.kxm", ".a;.b" gives "*.a;*.b", "nc;tap" gives "*nc;*tap").
std::string suffix_list_to_pattern(const std::string& suffixes);

// 1 when present is set and name ends, without regard to case, in one of the
// ";"-separated suffixes; else 0. Picks the plug-in that reads a file.
int file_has_suffix(int present, const std::string& name, const std::string& suffixes);
