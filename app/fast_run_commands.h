// The fast-run and simulation plug-in run commands of the main window. Both hand the
// command to the run in nc/ and then take over what it left for the shell: whether a run
// is still under way (a paused fast run) and the exit code -1 it may ask for. Without a
// selected program both say so and run nothing.
#pragma once

#include "platform/shell/shell_types.h"

// 32881 and 32882: runs (or resumes) the fast run.
void fast_run_command(platform::WindowId window, platform::WParam wparam, platform::LParam lparam);

// 32941..32943: runs the simulation plug-in run of plug-in command - 32941; a plug-in that
// is not loaded is reported and the command marked failed.
void simulation_plugin_command(platform::WindowId window, platform::WParam wparam,
                               platform::LParam lparam);
