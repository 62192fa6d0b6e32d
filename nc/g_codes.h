// The G words of a block: a table of G numbers per dialect (default, OSP, HEIDENHAIN),
// each row naming the handler that applies the code to the modal state. The first row
// whose range holds the number and whose dialects hold the current one is taken; G
// numbers without a row have no effect.
#pragma once

#include "nc/block_scan.h"

// Reads the G word at scan.pos (on the "G") and applies it.
void interpret_g_word(BlockScan& scan);

// Finishes a G68 rotation definition at the end of its block (default angle, plane axes,
// sine and cosine, stacking rules, transform state).
void finish_rotation_definition();

// H + H2 of length offset number h (0 for a number outside the table).
double length_offset_sum(int h);

// G49: length compensation off; under G49MODE KEEP a cancel of an active compensation
// stays pending until the next axis word.
void cancel_length_compensation();
