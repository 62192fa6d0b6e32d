// The queue of blocks that the cutter compensation reads ahead with PRE READ, so that the
// editor, the stop test and the NC panel follow the block actually being cut. Entries run
// from the block of the move handed out last to the newest block read; read_position is
// the entry of the move being cut. The queue grows as needed; 0 <= read_position < count
// whenever count > 0, and count never exceeds entries.size().
#pragma once

#include <string>
#include <vector>

struct LookaheadEntry {
    int line = 0;      // main_line of the block
    std::string text;  // the block text
};

struct LookaheadQueue {
    std::vector<LookaheadEntry> entries;  // the first `count` are in use
    int count = 0;
    int read_position = 0;
};

extern LookaheadQueue lookahead_queue;

// Appends (line, text) to the queue. Returns 1 (the queue grows as needed).
int push_lookahead_block(int line, const std::string& text);

// Moves the read position on by one block: an empty queue stays; a queue of one entry
// resets the read position and the lookahead flag; past the last entry the last entry
// becomes the only one (read position 0, lookahead off). While a run is in progress
// the editor is told the line at a read position above 0.
void advance_lookahead();

// Moves the read position forward to the first entry from it whose line is `line` (it
// stays when none has it). Returns the line of the entry at the read position, 0 when
// the queue is empty.
int follow_lookahead_line(int line);

// Drops the entries before the read position (their moves are all handed out).
void compact_lookahead();

// Empties the queue and turns the lookahead off.
void clear_lookahead();
