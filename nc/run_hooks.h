// Calls from the NC reader up to the shell: the external editor that follows the NC
// line being executed and the progress box. The shell fills the table at start-up; in
// batch runs and core tests it stays empty and nothing is called.
#pragma once

// Which of the editor link's follow settings governs an editor call.
constexpr int EDITOR_LINE_MAIN = 0;        // the editor follows the main program
constexpr int EDITOR_LINE_SUBPROGRAM = 1;  // the editor follows sub-programs (also returns)

struct NcRunHooks {
    // Tells the editor link the line now executed; jump 1 moves the editor there at
    // once (the first line of a sub-program, a return), 0 follows. The shell decides
    // whether its editor follows the program and sub-programs at all.
    void (*editor_line)(int line, int source, int jump) = nullptr;
    // Advances the progress box by `amount` (bytes of a line, or 1 block); the shell
    // ignores it while no progress box is shown.
    void (*progress_advance)(int amount) = nullptr;
};

extern NcRunHooks nc_run_hooks;

// Calls the editor hook while a run is in progress (run_mode > 0).
void notify_editor_line(int line, int source, int jump);
// Calls the progress hook when one is set.
void notify_progress(int amount);
