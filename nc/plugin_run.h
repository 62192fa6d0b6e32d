// The simulation plug-in run: the handler of commands 32941 to 32943 (F8 and F9 give the
// first two). Every move of the selected NC program goes to simulation plug-in
// (command - 32941), which cuts the workpiece grid itself. The run has no pause, no stop
// or hold key, no progress box and no synchronisation meeting: it runs inside one command
// message from its set-up to its end, which the plug-in's answer or the program's end
// brings. It writes no logs; run mode 3 while it runs, 0 afterwards.
#pragma once

#include "platform/shell/shell_types.h"

constexpr int PLUGIN_RUN_FIRST_COMMAND = 32941;  // + plug-in index 0..2

// What the last plug-in run came to.
struct PluginRun {
    int started = 0;          // 1 once its set-up passed PARAMETER, GETWORK and START
    int failure_code = 0;     // the code a negative answer reported (0 none)
    int ended_by_plugin = 0;  // 1 when the plug-in's answer (0 or < 0) ended the run
};

extern PluginRun plugin_run;

// Back to no run.
void reset_plugin_run();

// The plug-in run command (inside WM_COMMAND). Does nothing without a workpiece or when
// the command's plug-in slot has no module. Returns 0.
int run_simulation_plugin(platform::WindowId window, int command);
