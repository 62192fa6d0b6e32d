// The block words besides G, the axis letters, I, J, K and the arc radius: tool, M,
// offset, feed, spindle, program-number and sequence words, P, Q, L, the cycle K, the
// other roles of R, comments and the dialect keywords. Each handler is called with
// scan.pos on its letter and leaves pos after its word (readers that do not advance
// leave the digits to the scan). A number that would index a table outside its range is
// ignored and leaves the state as it was.
#pragma once

#include "nc/block_scan.h"

// Tool and program-flow words (program_words.cpp).
void interpret_t_word(BlockScan& scan);
void interpret_m_word(BlockScan& scan);
void interpret_osp_call(BlockScan& scan);
void interpret_o_word(BlockScan& scan);
void interpret_s_word(BlockScan& scan);
void interpret_n_word(BlockScan& scan);
// A comment: with the built-in reader the NC-comment plug-in is shown the block; the
// scan goes on after the next ")".
void interpret_comment(BlockScan& scan);

// Moves pos (on a "(") past the comment's ")", or to the end of the block without one.
void skip_comment(BlockScan& scan);

// 1 when the text at pos is the OSP keyword CALL (any letter case).
int is_osp_call(const BlockScan& scan);

// The repeat count of a sub-program call: the integer of the first `letter` word (L for
// M98 and M198, Q for the OSP CALL) from position from to the end of the block, comments
// passed over; 1 when there is none or it is outside 1..SUBPROGRAM_MAX_RUNS.
int call_repeat_count(const BlockScan& scan, int from, char letter);

// Runs entry o_number of the memory run `runs` times. At depth 4 nothing happens; without
// the memory run, or when no entry has the number, the call is skipped with a warning.
void call_memory_entry(int o_number, int runs);

// Offset and feed words (offset_words.cpp).
void interpret_d_word(BlockScan& scan);
void interpret_h_word(BlockScan& scan);
void interpret_f_word(BlockScan& scan);

// R in a G10 block or the OSP RTS at scan.pos (on the "R"): returns 1 when the word was
// taken here, 0 when it is left to the arc radius and the G68 angle.
int interpret_r_word_other(BlockScan& scan);

// Feed of an F word whose text starts at pos (after the "F"; pos is moved over it): the
// value as written, or the F table entry of its number under FEEDRATE INDIRECT, and
// under AUTO1 / AUTO2 for a text of at most 1 / 2 characters (indirect := 1, number :=
// the table number). Returns 0, leaving feed unset, when the number is outside the table.
int read_feed_word(int& pos, const char* block, double& feed, int& indirect, int& number);

// Cycle and parameter words (cycle_words.cpp).
void interpret_p_word(BlockScan& scan);
void interpret_q_word(BlockScan& scan);
void interpret_l_word(BlockScan& scan);
void interpret_cycle_k_word(BlockScan& scan);

// R as the R level of an active canned cycle, scan.pos after the "R": returns 1 when taken.
int interpret_cycle_r_level(BlockScan& scan);
