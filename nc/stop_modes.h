// Where a run pauses: before a block that the stop mode (non-stop, M00, M00 and M01,
// single block, the controller's stop strings) or a pending pause request marks. The
// test keeps no state of its own; it consumes RunState's pause_request. A reader plug-in
// delivers no NC text, so only single block (and a pause request) stops its programs.
#pragma once

#include <string>

// The last M value of block_text, scanning from its first to its next-to-last character
// (the last one is the block's line end); comments are skipped, a ";" comment of the
// HEIDENHAIN and SIEMENS dialects up to the end; with the built-in reader the NC-comment
// plug-in is shown the block at each comment. -1 when it has no M.
int last_m_code_of_block(const std::string& block_text);

// 1 when the run must pause before block_text: a pending pause request (which is cleared),
// or the stop mode of run_stop_options: 1 the block's last M is 0, 2 it is 0 or 1 (only
// with the built-in reader), 3 always, 4 the text holds one of the controller's stop
// strings (built-in reader only); else 0.
int is_stop_block(const std::string& block_text);

// is_stop_block on the block the run is about to execute: with PRE READ and a non-empty
// lookahead queue in use, the queued block at its read position, else the current block.
int stop_at_current_block();
