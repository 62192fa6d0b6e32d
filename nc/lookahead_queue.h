// The queue of blocks that the cutter compensation reads ahead with PRE READ, so that
// the editor, the stop test and the NC panel follow the block actually being cut.
// Invariant: 0 <= read_position < count whenever count > 0; at most 16 entries.
#pragma once

#include <string>

// Appends (line, text) to the queue. Returns 1, or 0 when the queue is full (the block
// is then not queued).
int push_lookahead_block(int line, const std::string& text);

// Moves the read position on by one block: an empty queue stays; a queue of one entry
// resets the read position and the lookahead flag; past the last entry the last entry
// becomes the only one (read position 0, lookahead off). While a run is in progress
// the editor is told the line at a read position above 0.
void advance_lookahead();
