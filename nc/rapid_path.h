// Expansion of a rapid move into the sub-steps the controller's rapid path type gives:
// LINE (none), ASYNC1 (every axis at the same speed: up to three straight pieces), ASYNC2
// (each axis accelerating to its own rapid speed: n timed sub-steps evaluated on demand)
// and UNKNOWN (both corner paths, so that either real path is checked). The last
// sub-step is always the end point.
#pragma once

constexpr int RAPID_PATH_LINE = 0;
constexpr int RAPID_PATH_ASYNC1 = 1;
constexpr int RAPID_PATH_ASYNC2 = 2;
constexpr int RAPID_PATH_UNKNOWN = 9;
// ASYNC2 sub-steps of one rapid move at most: the path stays drawn by short chords while
// a mistyped long rapid still ends after a bounded number of moves.
constexpr int RAPID_ASYNC2_MAX_STEPS = 10000;

// Sub-steps of the rapid move from start to end under rapid path type `type`. count
// becomes the number of sub-steps (0: the move is cut straight); types 1 and 9 write
// their points into points (at most 6 of 10), type 2 keeps its timing in rapid_steps and
// leaves the points to rapid_step_position.
void expand_rapid_move(int type, const double start[3], const double end[3], int& count,
                       double points[][3]);

// Position of sub-step i (1..n) of the ASYNC2 rapid move last expanded; i = n is its end.
void rapid_step_position(int n, int i, double out[3]);
