// Stepping a move into stamps spaced at PITCH(MOVE): the stamp count ceil(L / pitch) with
// the last stamp exactly at the move's end, the stamp points of straight moves, arcs (also
// spirals, whose radius changes linearly from start to end, and helices) and NURBS spans,
// and what each stamp does: it fills the kernel's stamp context, cuts, checks the load,
// updates the cutting state and its sounds, draws by run mode and tests the interference
// and stop-key checks. All points are the transformed (cut) copy in program coordinates.
#pragma once

#include <climits>

struct CurrentMove;

// Results of the stepping functions.
constexpr int STEP_GO_ON = 0;    // the move is done, the run goes on
constexpr int STEP_END_RUN = 1;  // the run ends (interference abort, stop key)

// Most stamps one move may have: stamp numbers are ints wherever the run shows or logs them.
constexpr int MAX_MOVE_STAMPS = INT_MAX - 1;
// move_stamp_count's answer for a move that needs more stamps than MAX_MOVE_STAMPS.
constexpr int MOVE_TOO_LONG = -1;

// Stamps for a move of length L (mm): L / move_pitch rounded up, at least 1; for a scriber
// (scriber_diameter > 0, mm) at least the integer part of 2L / diameter + 0.99. Quotients
// within 1e-9 of an integer count as that integer, so that 2 x pitch gets 2 stamps.
// MOVE_TOO_LONG when the count exceeds MAX_MOVE_STAMPS (also for an infinite length).
int move_stamp_count(double length, double move_pitch, double scriber_diameter);

// Stamp point i (1..r) of the arc in mv's transformed copy: the start radius vector turned
// by i/r of the arc angle (clockwise for type 2), the radius going linearly from r1 to r2,
// the rise along the arc's normal shared out evenly in single-precision steps; i = r gives
// the transformed end exactly.
void arc_stamp_point(const CurrentMove& mv, int i, int r, double out[3]);

// Number of stamps of a NURBS span of length span_length: its integer part over the move
// pitch, plus 1.
int nurbs_span_stamp_count(double span_length, double move_pitch);

// Fills the per-move part of the kernel's stamp context (run mode, move type and feed,
// plane, NC lines, compensation, settings) and the peak filter for a move of r stamps.
void prepare_move_stamps(int r);

// Stamps a rapid, linear or arc move with r stamps (run_state holds the step length, the
// increments and the step case). Only stamps whose footprint may reach the grid are cut;
// each one left out still counts as an air stamp (the cutting state, the optimiser) and
// the first and the last stamp are always cut. STEP_END_RUN when the run is to end.
int step_move(int r);

// Stamps the current NURBS move span by span. STEP_END_RUN when the run is to end.
int step_nurbs_move();

// After a move cut in one piece (the fast run's whole-move sweep), whatever follows the
// last stamp of a stepped move: the measured-point mark, the cutting state with its loop
// sounds, the drawing of run modes 1 and 2, the interference and stop-key checks, and a
// pending interference entry. STEP_END_RUN when the run is to end.
int finish_swept_move();
