// The blocks the cutter compensation reads while it holds a move, shared by both forms.
#pragma once

// What a block read while a move is held turned out to be.
constexpr int COMP_READ_MOVE = 0;      // a move in the working plane (in the CurrentMove)
constexpr int COMP_READ_DEFERRED = 1;  // no in-plane motion; its normal-axis change deferred
constexpr int COMP_READ_END = 2;       // the program ended (end code, M02/M30, end of input)
constexpr int COMP_READ_NONE = 3;      // no block this time (a sub-program ended, an error)
constexpr int COMP_READ_SHIFT = 4;     // a G52 block
constexpr int COMP_READ_PASS = 5;      // a move that is not offset (NURBS)
constexpr int COMP_READ_CANCEL = 6;    // G40 without a move under ONLY G40 RESET

// 1 when the CurrentMove moves in the working plane: a line or rapid move whose in-plane
// coordinates change, or an arc of non-zero length.
int move_has_plane_motion();

// 1 when the block just read cancelled the compensation (G40 read while running).
int cancel_was_read(bool pre_read);

// Reads and interprets the next block while a move is held (restore_next_move first when
// restore is set) and classifies it (COMP_READ_*); line and queue_line get the block's NC
// line and main_line. A block without in-plane motion is deferred; an end code in a
// sub-program is passed over. pre_read: with PRE READ the block is also queued and the
// reader is made to read the program, not the queue.
int read_held_block(bool restore, bool pre_read, int& line, int& queue_line);
