// Opening the text files the program writes (logs, reports, check lists). A missing folder
// is made once, one level deep; a file that still does not open is reported with the
// "Write protect" box when the caller asks for it. Nothing here keeps state.
#pragma once

#include <cstdio>
#include <string>

// Opens path for writing ("w") or, when append is non-zero, for appending ("a"). When the
// open fails because the path does not exist and folder is not empty, folder is created
// (one level only, never its parents) and the open is tried once more. When it still
// fails and show_message is non-zero, a topmost box "Write protect" with the path as its
// caption tells the user (in batch mode it is recorded and nothing waits).
// Returns the stream, or nullptr; the caller closes it.
std::FILE* open_text_file(int append, const std::string& path, const std::string& folder,
                          int show_message);
