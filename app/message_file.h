// The message file "kirnex.mes": its presence switches the interface to English. It is
// looked up in the current folder, then in the program folder; the menu texts and the
// command-bar captions it holds are applied when the main window is created.
#pragma once

#include <string>

constexpr const char* MESSAGE_FILE_NAME = "kirnex.mes";

struct MessageFile {
    std::string path;  // the file found, "" when there is none
    int found = 0;     // 1 when english_ui was switched on by it
};

extern MessageFile message_file;

void reset_message_file();

// Looks for the message file; when found, english_ui := 1 and message_file.path is set.
// Returns 1 when found, 0 otherwise (english_ui is then left as it is).
int open_message_file();
