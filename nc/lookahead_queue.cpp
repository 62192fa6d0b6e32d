// Lookahead queue operations of the cutter compensation with PRE READ.
#include "nc/lookahead_queue.h"

#include <cstddef>

#include "nc/compensation_state.h"
#include "nc/run_hooks.h"

// Holds the blocks read ahead as a vector whose used part is given by count. Pushing appends at
// count, advancing or following a line moves read_position, and compacting drops what lies before
// it. Each operation first makes count fit the vector, so the indexing that follows stays in
// range.
LookaheadQueue lookahead_queue;

namespace {

// Keeps count within the entries (a caller may have set count directly).
void cover_count(LookaheadQueue& q) {
    if (q.count < 0) q.count = 0;
    if (q.entries.size() < static_cast<std::size_t>(q.count))
        q.entries.resize(static_cast<std::size_t>(q.count));
}

}  // namespace

int push_lookahead_block(int line, const std::string& text) {
    LookaheadQueue& q = lookahead_queue;
    cover_count(q);
    std::size_t at = static_cast<std::size_t>(q.count);
    // Slots beyond count may remain from earlier use; they are overwritten before the vector
    // grows.
    if (q.entries.size() <= at) q.entries.resize(at + 1);
    q.entries[at].line = line;
    q.entries[at].text = text;
    ++q.count;
    return 1;
}

void advance_lookahead() {
    LookaheadQueue& q = lookahead_queue;
    cover_count(q);
    if (q.count == 0) return;
    if (q.count == 1) {
        q.read_position = 0;
        compensation_state.lookahead_active = 0;
        return;
    }
    ++q.read_position;
    if (q.read_position >= q.count) {
        // With count 3 and read_position stepping from 2 to 3, entry 2 moves to slot 0 and count
        // becomes 1; the vector keeps its size.
        q.entries[0] = q.entries[static_cast<std::size_t>(q.count - 1)];
        q.count = 1;
        q.read_position = 0;
        compensation_state.lookahead_active = 0;
    }
    if (q.read_position > 0) {
        notify_editor_line(q.entries[static_cast<std::size_t>(q.read_position)].line,
                           EDITOR_LINE_MAIN, 0);
    }
}

int follow_lookahead_line(int line) {
    LookaheadQueue& q = lookahead_queue;
    cover_count(q);
    if (q.count == 0) return 0;
    if (q.read_position < 0 || q.read_position >= q.count) q.read_position = 0;
    // Searching from the read position keeps a repeated line number from moving it back.
    for (int k = q.read_position; k < q.count; ++k) {
        if (q.entries[static_cast<std::size_t>(k)].line == line) {
            q.read_position = k;
            break;
        }
    }
    return q.entries[static_cast<std::size_t>(q.read_position)].line;
}

void compact_lookahead() {
    LookaheadQueue& q = lookahead_queue;
    cover_count(q);
    if (q.read_position <= 0) return;
    // Limited to count so that a position past the end empties the queue; with position 2 of 5,
    // entries 2 to 4 become 0 to 2.
    int drop = q.read_position < q.count ? q.read_position : q.count;
    q.entries.erase(q.entries.begin(), q.entries.begin() + drop);
    q.count -= drop;
    q.read_position = 0;
}

void clear_lookahead() {
    lookahead_queue = LookaheadQueue{};
    compensation_state.lookahead_active = 0;
}
