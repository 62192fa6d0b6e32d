// The axis words (the controller's three axis letters), the arc-centre words I, J, K and
// the arc radius R of a block. How a word is taken depends on the G code read before it
// in the block: machine coordinates after G53, the scaling centre after G51, mirror axes
// after G50.1/G51.1, a rotation centre in a G68 block, reference points after G28/G29/G30,
// work offsets in a G10 L2 block, else an ordinary end point.
#pragma once

#include "nc/block_scan.h"

// Axis word of grid axis a at scan.pos (on the letter).
void interpret_axis_word(int a, BlockScan& scan);

// I, J or K word of grid axis a at scan.pos (on the letter).
void interpret_arc_centre_word(int a, BlockScan& scan);

// R word at scan.pos (on the letter): the G10 value, OSP RTS, the G68 angle, the cycle's
// R level or the arc radius.
void interpret_r_word(BlockScan& scan);
