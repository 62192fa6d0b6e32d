// The block interpreter: turns one block of NC text (or one move record of a reader
// plug-in) into changes of the modal state and the work coordinates and into the end
// point, centre and arc geometry of the CurrentMove. Words are taken strictly left to
// right, so the G code read before a word decides how the word is taken.
#pragma once

// Clears the block registers before a block is read: g_code 0, m_code -1, skip 0, the
// T, N, S, O words 0 and the CurrentMove's three axis-given flags.
void clear_block_registers();

// Interprets block (NUL-terminated, ending in "\n"; normally nc_source.block_text).
// An NC error is left in nc_modal_state.error_code.
void interpret_block(const char* block);

// Reads and interprets blocks until one moves (its end differs from its start, or it is
// an arc or a NURBS move) or the reader has no block. The block registers are cleared
// before each block, so no G code of one block changes how the next is read.
void interpret_until_motion();
