// What the simulation plug-in run hands to its plug-in: the current tool in the exchange
// form (after the set-up and after every tool change), and each move as one KXSIMCUTWORK
// call when the plug-in takes it whole, else as straight segments of about PITCH(MOVE).
// The plug-in gets copies of the points and of the move's text, so it cannot change the
// run's move; what it writes back to the tool is taken only where the interface says so.
#pragma once

// Which moves the plug-in takes whole (KXSIMPATHTYPE; all 1 when the entry is missing).
struct PluginPathOptions {
    int whole_arcs = 1;       // arcs at all
    int other_axis_arcs = 1;  // arcs whose plane normal is not the tool axis (ZX, YZ)
    int helical_arcs = 1;     // arcs that rise along their plane's normal
};

// The simulator entries of the run (index into plugin_table) and the KXSIMCUTWORK figures.
struct PluginMoveState {
    int simulator = 0;          // plug-in index 0..2
    PluginPathOptions options;  // of the current run
    int ok = 1;                 // status of the last KXSIMCUTWORK call
    int cut_calls = 0;          // KXSIMCUTWORK calls since the run started
};

extern PluginMoveState plugin_move_state;

// Back to simulator 0, every option 1, ok 1, no calls.
void reset_plugin_move_state();

// KXSIMGETTOOL, KXSIMGETTOOLLEN and KXSIMGETARBOR (each when present) with the current
// tool. The plug-in may change the diameter, corner offset and height, bottom angle and
// its limit, length, shift and pen (a pen outside 0..7 keeps the old one), the length
// record (an unknown kind keeps the old record) and the holder (its count is kept within
// 0..10); the shape's derived fields are then filled again.
void export_tool_to_plugin();

// Hands the current (transformed) move to KXSIMCUTWORK whole or in segments. Returns the
// status of the last call: > 0 the run goes on, 0 it ends, < 0 it ends with that error.
int hand_move_to_plugin();
