// The block words besides G, the axis letters, I, J, K and the arc radius: tool, M,
// offset, feed, spindle, program-number and sequence words, P, Q, L, the cycle K, the
// other roles of R, comments and the dialect keywords. Each handler is called with
// scan.pos on its letter and leaves pos after its word.
// These bodies do the least that keeps the state consistent (the word's number into its
// register, comments passed over); the full word rules replace them in place.
#pragma once

#include "nc/block_scan.h"

void interpret_t_word(BlockScan& scan);
void interpret_m_word(BlockScan& scan);
void interpret_cycle_k_word(BlockScan& scan);
void interpret_osp_call(BlockScan& scan);
void interpret_p_word(BlockScan& scan);
void interpret_q_word(BlockScan& scan);
void interpret_l_word(BlockScan& scan);
void interpret_d_word(BlockScan& scan);
void interpret_h_word(BlockScan& scan);
void interpret_f_word(BlockScan& scan);
void interpret_o_word(BlockScan& scan);
void interpret_s_word(BlockScan& scan);
void interpret_n_word(BlockScan& scan);
void interpret_comment(BlockScan& scan);

// R in a G10 block or the OSP RTS at scan.pos (on the "R"): returns 1 when the word was
// taken here, 0 when it is left to the arc radius and the G68 angle.
int interpret_r_word_other(BlockScan& scan);

// R as the R level of an active canned cycle, scan.pos after the "R": returns 1 when taken.
int interpret_cycle_r_level(BlockScan& scan);

// 1 when the text at pos is the OSP keyword CALL (any letter case).
int is_osp_call(const BlockScan& scan);
