// State of the cutter radius compensation: the two move snapshots it holds (the move being
// finished and the next one), the offset geometry of the current move, the corner segments
// ready to be handed out, the moves along the normal axis met while a move is held, and,
// with PRE READ, the queue of blocks read ahead. Points are program coordinates, mm.
// Invariants: a move is handed out only after the move before it; deferred moves and the
// lookahead queue grow as needed, so no move is ever dropped.
#pragma once

#include <vector>

#include "nc/lookahead_queue.h"

// CompensationState.state, without PRE READ: 0 off, 1 running, 2 G40 read.
// With PRE READ: 0 off, 1 switched on and waiting, 2 first move held, 3 running,
// 4 G40 read while running, 5 last moves being handed out.
constexpr int COMP_SEGMENT_CAPACITY = 3;  // corner points of one corner, then N's start

// CompensationState.final_move values.
constexpr int COMP_FINAL_NONE = 0;
constexpr int COMP_FINAL_OFFSET = 1;      // the next snapshot's offset path ends the compensation
constexpr int COMP_FINAL_PROGRAMMED = 2;  // the next snapshot as programmed, then a new start

struct MoveSnapshot {
    int line = 0;          // NC line tag (main_line, or the sub-program level's line)
    int queue_line = 0;    // main_line of the block (the lookahead queue's line)
    int type = 0;          // move type
    double start[3] = {};  // mm, programmed
    double end[3] = {};
    double centre[3] = {};
    double u1[3] = {};  // programmed start and end radius vectors (unit)
    double u2[3] = {};
    double normal[3] = {};
    double v[3] = {};  // second in-plane vector
    double r1 = 0.0;   // mm
    double r2 = 0.0;
    double angle = 0.0;           // radians
    double length = 0.0;          // mm
    double feed = 0.0;            // mm/min
    double offset_start[3] = {};  // mm, offset path
    double offset_end[3] = {};
    double offset_u1[3] = {};  // radius vectors of the offset path (unit)
    double offset_u2[3] = {};
    double offset_r1 = 0.0;  // mm, signed: below 0 when the offset reversed the arc
    double offset_r2 = 0.0;
    double offset_angle = 0.0;   // radians
    double offset_length = 0.0;  // mm
    double offset_feed = 0.0;    // mm/min
};

// Offset path of the CurrentMove computed by offset_move_geometry.
struct OffsetGeometry {
    double offset_start[3] = {};  // mm
    double offset_end[3] = {};
    double offset_r1 = 0.0;  // mm
    double offset_r2 = 0.0;
    double offset_length = 0.0;  // mm
    double offset_feed = 0.0;    // mm/min
};

struct OffsetSegment {
    int line = 0;        // NC line tag
    int queue_line = 0;  // main_line of its block
    int type = 0;        // move type (1 feed, 2 or 3 a corner arc)
    double end[3] = {};  // mm
    double feed = 0.0;   // mm/min
};

struct DeferredMove {
    double value = 0.0;  // mm, normal-axis coordinate
    int type = 0;        // move type
    int line = 0;        // NC line tag
    int queue_line = 0;  // main_line of its block
    double feed = 0.0;   // mm/min, the block's feed
};

struct CompensationState {
    int state = 0;
    int lookahead_active = 0;          // 1 while moves read ahead are being handed out (PRE READ)
    int holding = 0;                   // 1 while the next snapshot's move is still to be handed out
    int held_first = 0;                // 1 while that move is the first one (offset in mode 0)
    int final_move = COMP_FINAL_NONE;  // what follows the held move's hand-out
    OffsetSegment ready_segments[COMP_SEGMENT_CAPACITY];
    int ready_count = 0;
    int ready_index = 0;               // next ready segment to hand out
    double corner_arc_centre[3] = {};  // mm, centre of a G39 corner arc in the segments
    std::vector<DeferredMove> deferred;
    int deferred_count = 0;
    int deferred_index = 0;
    int deferred_ready = 0;         // 1 once the move before the deferred moves is handed out
    int turns_outward = 0;          // result of offset_turn_direction
    int block_held = 0;             // 1 when the last call read a block and held its moves back
    int editor_line = 0;            // the line the editor was told last (PRE READ)
    double programmed_end[3] = {};  // mm, end of the last block the compensation read
    MoveSnapshot previous;
    MoveSnapshot next;
    OffsetGeometry offset;
};

extern CompensationState compensation_state;

// Compensation off, every buffer and the lookahead queue empty.
void reset_compensation_state();
