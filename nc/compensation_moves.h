// The pieces both forms of the cutter compensation share: taking a move into a snapshot
// and handing a snapshot out, the deferred normal-axis moves and corner segments, and the
// step that finishes the held move once the next one is known. Each hand-out starts where
// the move handed out before it ended.
#pragma once

struct MoveSnapshot;

// How a hand-out follows the G52 rule.
constexpr int COMP_SHIFT_NONE = 0;  // not a move of a G52 block
constexpr int COMP_SHIFT_OLD = 1;   // cut in the work offset before the G52 block
constexpr int COMP_SHIFT_LAST = 2;  // the last move of the block: taken into the new system

// Moves the next move snapshot to the previous one.
void advance_move_snapshots();

// Takes the CurrentMove and compensation_state.offset into snapshot s with its line tags.
void save_move_snapshot(MoveSnapshot& s, int line, int queue_line);

// The held programmed move into the CurrentMove, so that the next block continues from
// the end of the last block read (programmed_end) with the held move's arc data.
void restore_next_move();

// Hands out snapshot s: its offset path (compensated), or its programmed move, following
// the G52 rule by shift_mode (COMP_SHIFT_*). The move line becomes s's line.
void hand_out_snapshot(const MoveSnapshot& s, bool offset_path, int shift_mode);

// The previous snapshot's offset path becomes the CurrentMove (compensated, its line).
void restore_previous_move();

// The held move ends at its programmed end (end mode for the move itself).
void finish_in_end_mode(MoveSnapshot& s);

// A new move is known (the CurrentMove, in mode `mode`): offset it, advance the snapshots,
// finish the corner (the first move simply ends at the new move's offset start) and hand
// out the previous move. Returns the number of corner segments made ready.
int finish_previous_move(int mode, int line, int queue_line);

// The next deferred move: end on the normal axis, its own feed and line; the G52 rule for
// the last one. With PRE READ it is marked compensated and waits until released (without
// it the held move before it is always out by then). Returns 0 when none is ready;
// queue_line gets its block's main_line.
int hand_out_deferred(bool pre_read, int& queue_line);

// The next ready corner segment becomes the CurrentMove (a corner arc about
// corner_arc_centre). Returns 0 when none waits; queue_line gets its block's main_line.
int deliver_offset_segment(int& queue_line);

// Leaves no move: the CurrentMove back at point (the tool's position), motion 0.
void leave_no_move(const double point[3]);

// 1 while any held move, corner segment or released deferred move is still to come.
int compensation_output_waiting();

// Releases the deferred moves met so far (they follow the move just handed out).
void release_deferred_moves();

// The compensation is off: nothing held, no segment, the lookahead queue empty.
void end_compensation();
