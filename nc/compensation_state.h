// State of the cutter radius compensation: the two move snapshots it holds (the move
// being finished and the next one), the offset geometry of the current move, the segment
// buffers of a resolved corner, the moves along the normal axis met while a move is held,
// and, with PRE READ, the queue of blocks read ahead. Points are program coordinates, mm.
#pragma once

#include <string>

// CompensationState.state, without PRE READ: 0 off, 1 running, 2 G40 read.
// With PRE READ: 0 off, 1 switched on and waiting, 2 first move held, 3 running,
// 4 G40 read while running, 5 last move being handed out.
constexpr int COMP_SEGMENT_CAPACITY = 3;
constexpr int COMP_DEFERRED_CAPACITY = 10;
constexpr int LOOKAHEAD_CAPACITY = 16;

struct MoveSnapshot {
    int line = 0;          // NC line tag
    int type = 0;          // move type
    double start[3] = {};  // mm, programmed
    double end[3] = {};
    double centre[3] = {};
    double u1[3] = {};  // start and end radius vectors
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
    double offset_r1 = 0.0;  // mm
    double offset_r2 = 0.0;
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
    int type = 0;        // move type
    double end[3] = {};  // mm
};

struct DeferredMove {
    double value = 0.0;  // mm, normal-axis coordinate
    int type = 0;        // move type
    int line = 0;        // NC line tag
};

struct CompensationState {
    int state = 0;
    int lookahead_active = 0;  // 1 while the lookahead queue positions are in use
    int held_block = 0;        // 1 when the next snapshot holds a block continued from
    OffsetSegment ready_segments[COMP_SEGMENT_CAPACITY];
    int ready_count = 0;
    int ready_index = 0;  // -1: hand out the held move next
    OffsetSegment pending_segments[COMP_SEGMENT_CAPACITY];
    int pending_count = 0;
    double corner_arc_centre[3] = {};  // mm, centre of a G39 corner arc
    int first_corner_pending = 0;      // the first of two corner points waits
    double first_corner_point[3] = {};
    int first_corner_type = 0;
    DeferredMove deferred[COMP_DEFERRED_CAPACITY];
    int deferred_count = 0;
    int deferred_index = 0;
    int deferred_ready = 0;  // 1 once the move after the deferred moves is processed
    int turns_outward = 0;   // result of offset_turn_direction
    MoveSnapshot previous;
    MoveSnapshot next;
    OffsetGeometry offset;
};

struct LookaheadEntry {
    int line = 0;      // main_line of the block
    std::string text;  // the block text
};

struct LookaheadQueue {
    LookaheadEntry entries[LOOKAHEAD_CAPACITY];
    int count = 0;
    int read_position = 0;
};

extern CompensationState compensation_state;
extern LookaheadQueue lookahead_queue;

// Compensation off, every buffer and the lookahead queue empty.
void reset_compensation_state();
