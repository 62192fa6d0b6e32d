// The definition-file watcher: each time the main window becomes active it compares the
// last-write times of the tool, arbor, controller and machine files with the times their
// readers (and the offset write-back) recorded. A changed file is announced and read again,
// in that fixed order, one message per file; a file whose last reading failed is announced
// as not found once and then no longer watched. A vanished arbor file gets no message of
// its own. What the display and the shell do after a reading goes through the hooks below,
// which the shell fills at start-up; with an empty table only the files are read.
#pragma once

#include "platform/shell/shell_types.h"

struct DefinitionWatchHooks {
    // The tool file was read again (also after a changed arbor file): the window title,
    // "toolchg.wav", the tool panel and, when redraw_tool is 1, the tool at the program
    // position.
    void (*tool_file_read)(platform::WindowId window, int redraw_tool) = nullptr;
    // The controller definition was read again: its settings applied to the interpreter,
    // "workset.wav", the whole window repainted.
    void (*controller_file_read)(platform::WindowId window) = nullptr;
    // The machine definition was read again and the current tool selected anew: the status
    // panels (instance link), the title, "workset.wav", the tool panel and the tool.
    void (*machine_file_read)(platform::WindowId window) = nullptr;
};

extern DefinitionWatchHooks definition_watch_hooks;

// Empties the hook table.
void reset_definition_watch_hooks();

// 1 when the process's current folder is the one recorded at start-up, else 0 (a file
// dialog moved it; the relative definition names may then mean other files).
int in_start_folder();

// The check itself; does nothing unless definition_files.watch_ready is 1 and the current
// folder is the start-up one. watch_ready is 2 while it runs, so the activations caused by
// its own message boxes do not start a second check.
void reload_changed_definitions(platform::WindowId window);
