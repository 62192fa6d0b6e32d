// What the fast run does with each move that next_move left. Up to the cut it takes the
// normal run's move processing (tool change, blocks that cut nothing, transform, motion
// test, path drawing, air moves, minimum length) without its logs and optimiser; then a
// move the whole-move sweep can take is cut in one sweep, and every other move (a height
// change of a non-ball tool, a helical or off-axis arc, a pure tool-axis move, NURBS, an
// arc the sweep refuses) is stamped step by step. Neither uses load checks.
#pragma once

// Counts of the current or last fast run, for the shell's figures and for tests.
struct FastRun {
    int swept_moves = 0;     // moves cut by one sweep
    int stamped_moves = 0;   // moves cut by stamps (NURBS moves included)
    int refused_sweeps = 0;  // moves the sweep refused (an arc in a vertical plane whose
                             // ends do not span it, a RADIUS tool, a scriber), stamped instead
    long stamps = 0;         // stamps of the stamped straight and arc moves
};

extern FastRun fast_run;

// Counts back to 0.
void reset_fast_run();

// Stamps of a move of length L (mm) that the fast run steps at move_pitch (mm): the
// integer part of L / move_pitch + 0.99, at least 1.
int fast_stamp_count(double length, double move_pitch);

// Hands the grid's layers to the cutting kernel (also its line layer when kept).
void hand_grid_to_kernel();

// Processes the current move. MOVE_END_RUN when the run is to end (NC error,
// interference abort, stop key), else MOVE_NEXT (move_processing.h).
int fast_process_move();
