// What the machining run does with each move that next_move left: the tool change, the
// blocks that cut nothing (before the start code, block skip, G92, G68, moves without
// motion), the transform, the motion test, the path drawing of the run mode, the air moves,
// and the stepping of the move into stamps (move_stepping.h). Run modes 4 and 5 only draw.
#pragma once

constexpr int MOVE_NEXT = 0;     // continue at the run loop's head
constexpr int MOVE_END_RUN = 1;  // go to the end of the run

// What a step of the move processing leads to.
constexpr int MOVE_STEP_GO_ON = 0;  // the move goes on to the next step
constexpr int MOVE_STEP_DONE = 1;   // nothing (more) is cut for this move
constexpr int MOVE_STEP_END = 2;    // the run ends

// Processes the current move. MOVE_END_RUN when the run is to end (NC error, interference
// abort, stop key).
int process_move();

// The length L of the transformed move (mm): straight moves their chord; arcs the arc
// length combined with the tool-axis change (with a rotation active: with the helical rise).
double cut_move_length();

// The steps before the cut, shared with the fast run: an NC error, the blocks that cut
// nothing (before the start code, block skip, a pending pre-read block, G92 with the
// optimised header, G68, rotated blocks without motion), the tool change, the transform
// with the progress box and the pump, the optimiser's T/M/S words, the motion test, the
// program position at the move's end and the path drawing; path displays (run modes 4
// and 5) end there. normal_run 1 is the normal run, whose tool changes write their log
// lines and whose moves mark the tool-check log's tool as used; 0 (the fast run) does
// neither. d gets the transformed move's delta (mm). MOVE_STEP_GO_ON when the move is to
// be cut.
int process_move_before_cut(int normal_run, double d[3]);

// The stepping of the current move into count stamps along its length (mm): step_count,
// step_length and the per-stamp increments (arcs: the angle step, negative when clockwise,
// and the tool-axis step in single precision; straight moves: d / count per axis). fast 1
// (the fast run) also rounds a straight move's tool-axis step to single precision and
// leaves step_case 0; else step_case is 1 (2) for a straight move that changes only u
// (only v).
void set_move_steps(int count, double length, const double d[3], int fast);

// A move that reaches the cut but is not cut: a move type other than straight, arc or
// NURBS, a rapid move under IGNORE G00, or an air move (upward along the tool axis, or
// above the block's top), which is processed as one: position panes, the optimiser, the
// cutting state and its sound, the tool redrawn. Returns 1 when nothing is to be cut.
// NURBS moves are handed to the stepping before this test.
int move_cuts_nothing(const double d[3]);
