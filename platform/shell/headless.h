// What the headless backend does instead of showing things: it records each call that
// would have reached the screen, the shell or the speaker as one text line, and answers
// message boxes, file dialogs, colour choosers, modal dialogs and popup menus from scripts that tests fill.
// Without a script a message box takes its default button, a file dialog and a modal
// dialog are cancelled, and a popup menu chooses nothing, so nothing ever waits.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/shell/file_dialogs.h"
#include "platform/shell/printing.h"
#include "platform/shell/shell_types.h"

namespace platform {

struct FileDialogAnswer {
    int ok = 0;            // 1 OK, 0 cancelled
    std::string path;      // the chosen file
    int filter_index = 1;  // the chosen filter, from 1
};

// The answer of one colour chooser: accepted with color, or cancelled; custom_index >= 0
// stores custom_color into that custom slot first, as a user defining a colour does.
struct ColorAnswer {
    int ok = 0;
    std::uint32_t color = 0;  // 0x00BBGGRR
    int custom_index = -1;
    std::uint32_t custom_color = 0;
};

// Acts on a modal dialog after WM_INITDIALOG: sets fields, clicks buttons (end_dialog).
using DialogScript = std::function<void(WindowId dialog)>;

struct HeadlessState {
    bool spawn_processes = false;         // start outside programs for real
    std::vector<std::string> calls;       // recorded calls, oldest first
    std::deque<int> message_box_answers;  // button ids, taken one per message box
    std::deque<FileDialogAnswer> file_dialog_answers;
    std::deque<ColorAnswer> color_answers;  // one per colour chooser
    std::vector<FileDialogRequest> file_dialog_requests;  // every file dialog asked for
    std::deque<DialogScript> dialog_scripts;  // one per modal dialog
    std::deque<int> popup_choices;            // command id chosen in a popup (0: none)
    // One per print dialog: the choice made (initialised 0 cancels).
    std::deque<PrintSetup> print_dialog_answers;
};
extern HeadlessState headless_state;

// Appends one recorded line.
void record_call(const std::string& line);

// 1 when some recorded line begins with prefix.
int recorded_call_starts_with(const std::string& prefix);

void reset_headless();

// Returns every service of the shell layer to its start (queue, timers, windows, menus,
// dialogs, keys, modules, recordings) on the headless backend with a virtual clock at 0.
void reset_shell();

}  // namespace platform
