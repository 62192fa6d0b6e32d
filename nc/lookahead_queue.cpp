// Lookahead queue operations of the cutter compensation with PRE READ.
#include "nc/lookahead_queue.h"

#include "nc/compensation_state.h"
#include "nc/run_hooks.h"

int push_lookahead_block(int line, const std::string& text) {
    LookaheadQueue& q = lookahead_queue;
    if (q.count >= LOOKAHEAD_CAPACITY) return 0;
    q.entries[q.count].line = line;
    q.entries[q.count].text = text;
    ++q.count;
    return 1;
}

void advance_lookahead() {
    LookaheadQueue& q = lookahead_queue;
    if (q.count == 0) return;
    if (q.count == 1) {
        q.read_position = 0;
        compensation_state.lookahead_active = 0;
        return;
    }
    ++q.read_position;
    if (q.read_position >= q.count) {
        q.entries[0] = q.entries[q.count - 1];
        q.count = 1;
        q.read_position = 0;
        compensation_state.lookahead_active = 0;
    }
    if (q.read_position > 0) {
        notify_editor_line(q.entries[q.read_position].line, EDITOR_LINE_MAIN, 0);
    }
}
