// Open and save dialogs: a title, a list of filters (a name and a pattern such as
// "*.DMF;*.STL"), the filter to start on, a folder and a name to offer, and the label of
// the OK button. The answer is the chosen path and the number of the filter chosen (from
// 1). Headless (and in batch mode) the request is recorded and answered by the next
// scripted answer, else cancelled.
#pragma once

#include <string>
#include <vector>

#include "platform/shell/shell_types.h"

namespace platform {

struct FileFilter {
    std::string name;     // shown to the user, e.g. "DMF(*.DMF)"
    std::string pattern;  // ";"-separated patterns, e.g. "*.DMF;*.STL"
};

struct FileDialogRequest {
    WindowId owner = 0;
    bool save = false;  // a save dialog (else open)
    std::string title;  // empty: the default title
    std::vector<FileFilter> filters;
    int filter_index = 1;          // the filter to start on, from 1
    std::string folder;            // the folder to start in
    std::string file_name;         // the name offered in the name field
    bool must_exist = true;        // open: only an existing file is accepted
    bool overwrite_prompt = true;  // save: ask before replacing a file
    std::string ok_label;          // empty: the usual label
};

struct FileDialogResult {
    std::string path;      // the full path chosen
    std::string folder;    // its folder, with the final "/"
    int filter_index = 1;  // the filter chosen, from 1
};

// Shows the dialog; returns 1 on OK with result filled, 0 when cancelled.
int choose_file(const FileDialogRequest& request, FileDialogResult& result);

// The patterns of a ";"-separated list, each also in lower case when that differs, so
// "*.DMF;*.STL" gives "*.DMF", "*.dmf", "*.STL", "*.stl" (names on Linux keep their case).
std::vector<std::string> expand_filter_patterns(const std::string& pattern);

// The folder part of a path, up to and including its last "/" ("" without one).
std::string folder_of_path(const std::string& path);

}  // namespace platform
