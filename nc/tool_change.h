// Tool changes of a machining run by the machine's ATC type: DIRECT puts the tool of a T
// word in at once; WAIT puts it in at M06; WAIT2 puts in at M06 the tool preselected by an
// earlier T word and preselects the block's own. A tool is defined when its number names a
// slot of the tool table up to MAX MAGAZINE that a MAGAZINE line filled; any other number
// (0, negative, beyond MAX MAGAZINE) is an undefined tool and changes nothing.
#pragma once

struct ToolChangeState {
    int preselected_tool = 0;  // the tool the next WAIT2 change puts in, 0 none
};

extern ToolChangeState tool_change_state;

// No tool preselected.
void reset_tool_change_state();

// PITCH(WORK) of the grid being cut (mm): the grid's pitch, or the configured one before a
// grid exists.
double work_pitch();

// 1 when tool n is a defined magazine tool (1..MAX MAGAZINE, filled by the tool file).
int tool_is_defined(int n);

// The tool change the current block asks for (tool_to_change not 0), by the ATC type.
// normal_run 1 in the normal run, whose tool changes write their log lines; 0 in the fast
// and the plug-in run, which keep no logs.
void process_tool_change(int normal_run);

// Puts tool n in: in a normal run (normal_run 1) the cut-data line (when optimising), the
// limit-log line (opening limitp.txt or limitsp.txt for a tool with a logged limit) and
// the tool-check line of the old tool; then the sounds, the current tool and its geometry
// (select_tool), the tool panel and the focus. n must be defined.
void put_tool_in(int n, int normal_run);
