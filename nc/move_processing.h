// What the machining run does with each move that next_move left: the tool change, the
// blocks that cut nothing (before the start code, block skip, G92, G68, moves without
// motion), the transform, the motion test, the path drawing of the run mode, the air moves,
// and the stepping of the move into stamps (move_stepping.h). Run modes 4 and 5 only draw.
#pragma once

constexpr int MOVE_NEXT = 0;     // continue at the run loop's head
constexpr int MOVE_END_RUN = 1;  // go to the end of the run

// Processes the current move. MOVE_END_RUN when the run is to end (NC error, interference
// abort, stop key).
int process_move();

// The length L of the transformed move (mm): straight moves their chord; arcs the arc
// length combined with the tool-axis change (with a rotation active: with the helical rise).
double cut_move_length();
