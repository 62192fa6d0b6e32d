// Choosing the window backend of the kirnex executable once the command line is parsed:
// batch requests run on the headless backend with the real clock; everything else needs
// the Qt backend and a display. Built into the executable only, so the shell library
// itself never depends on Qt.
#pragma once

struct BackendChoice {
    int argc = 0;  // the program's arguments, for the Qt application
    char** argv = nullptr;
};

extern BackendChoice backend_choice;

// StartupOptions::select_backend of the executable: returns 1 with a backend in use, 0
// after telling the user on the standard error stream why none serves the request.
int choose_window_backend();

// Ends the Qt backend when it was chosen.
void end_window_backend();
