// The program's entry and end: the start-up steps in their fixed order (message file,
// system facts, plug-ins, wheel, command line, window backend, processors, settings and
// definition files, sounds and drawing resources, desktop composition, work arrays and
// stroke buffers, synchronisation memory, the main window), the message loop with its
// accelerators, and the release of everything after the loop, in reverse dependency order.
#pragma once

#include <string>

// How the start-up gets its window backend once the command line is parsed.
struct StartupOptions {
    // Chooses the backend for batch_mode (set by the command line): returns 1 to go on,
    // 0 when the program cannot run (it has said why). Null keeps the backend in use.
    int (*select_backend)() = nullptr;
};

extern StartupOptions startup_options;

// Exit code when no window backend can serve the request.
constexpr int EXIT_NO_BACKEND = 1;

// The whole life of the program; returns the process exit code: 0 when the main window
// cannot be created, EXIT_NO_BACKEND without a usable backend, -1 after a batch run of
// modes 5..7 that a check or the user aborted, else the quit code (0).
int win_main(const std::string& command_line, int show_command);

// Start-up steps through the creation of the main window. Returns 1 when the main window
// exists, 0 when it could not be created, -1 when no backend serves the request.
int start_up_program(const std::string& command_line, int show_command);

// Gives the command line the names of the loaded plug-ins it recognises: the suffixes of
// the model loaders and savers and the module names of the model modifiers (by modifier
// number). Runs after load_plugins, before parse_command_line.
void fill_command_line_plugins();

// The message loop; returns the quit code. When nothing can arrive any more (no native
// events, no timers) the main window is closed, so the loop always ends.
int run_message_loop();

// The release steps after the loop; returns the exit code for quit_code.
int shut_down_program(int quit_code);

// Records the main window's class (procedure, menu resource, cursor); returns 1.
int register_main_class(int instance);

// Creates and shows the main window at the stored place when it fits the screen, else at
// the default place; returns 1, or 0 when the window cannot be created.
int create_main_window(int instance, int show_command);

// The stored place is unusable on a one-monitor screen (or has no positive size).
int place_is_unusable(int x, int y, int wide, int height, int screen_w, int screen_h, int monitors);
