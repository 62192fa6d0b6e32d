// The steps the run takes around each stamp of a stepped move, shared by the stepping one
// stamp at a time (move_stepping.cpp) and the stepping in batches (batched_stepping.cpp):
// placing the stamp point before the cut, and after it the load check, the optimiser, the
// cutting state, the drawing and the interference and stop-key checks.
#pragma once

struct CurrentMove;

// How the drawing and checks of a stamp are chosen.
struct StampTurn {
    int index = 1;         // stamp number in the move (NURBS: in the span)
    int count = 1;         // stamps of the move (NURBS: of the span)
    int nurbs = 0;         // 1 for a NURBS stamp
    int last_of_move = 0;  // the move's (NURBS: the last span's) last stamp
};

// Stamp point i (1..r) of a rapid, linear or arc move in mv's transformed copy (mm).
void stamp_point(const CurrentMove& mv, int i, int r, double out[3]);

// The stamp point becomes the program position and the kernel's stamp point; the previous
// stamp point (run_state) becomes the kernel's previous point.
void place_stamp_point(const double point[3]);

// Step 18 before the cut: place_stamp_point, then the pump and the position panes.
void enter_stamp(const StampTurn& t, const double point[3]);

// Steps 19 to 22 after the cut at point: the measured-point mark, the previous point, the
// load check, the optimiser, the cutting state, the drawing and the checks. STEP_END_RUN
// when the run is to end, else STEP_GO_ON.
int leave_stamp(const StampTurn& t, const double point[3]);
