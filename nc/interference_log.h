// The interference logs of a run and the pause-or-abort decision after a stamp interfered.
// interference.txt gets one entry per interference in a pause-mode check (its kinds and
// the block); interference2.txt, used instead only when it already exists in the current
// folder, gets a line per interfering stamp. Files live in the current folder and are
// recreated at their first use in a run. RunState's interference_pause holds the pending
// state: 0 none, 1 a pause-mode check fired and its entry is not written, 2 written and
// the run is to pause. The kind flags are set only between an interference and its entry.
#pragma once

#include <cstdio>

// Kind flags, in the order in which an entry names them.
constexpr int INTERFERENCE_RAPID = 0;         // "RAPID(G00)"
constexpr int INTERFERENCE_ARBOR = 1;         // "ARBOR"
constexpr int INTERFERENCE_OVER_LENGTH = 2;   // "OVER LENGTH"
constexpr int INTERFERENCE_OVER_CHIP = 3;     // "OVER CHIP"
constexpr int INTERFERENCE_TAPER = 4;         // "TAPER"
constexpr int INTERFERENCE_TOO_FAST = 5;      // "TOO FAST"
constexpr int INTERFERENCE_ATTACHMENT = 6;    // "ATTATCHMENT"
constexpr int INTERFERENCE_SPINDLE = 7;       // "SPINDLE"
constexpr int INTERFERENCE_LOW_SPINDLE = 8;   // "LOW SPINDLE"
constexpr int INTERFERENCE_OVER_SPINDLE = 9;  // "OVER SPINDLE"
constexpr int INTERFERENCE_KIND_COUNT = 10;

// RunState.interference_pause values.
constexpr int INTERFERENCE_PAUSE_NONE = 0;
constexpr int INTERFERENCE_PAUSE_PENDING = 1;
constexpr int INTERFERENCE_PAUSE_WRITTEN = 2;

struct InterferenceLog {
    std::FILE* file = nullptr;   // interference.txt or interference2.txt; none between runs
    int interference2_mode = 0;  // 1 when the run writes interference2.txt
    unsigned char kinds[INTERFERENCE_KIND_COUNT] = {};  // 1 for each kind since the last entry
    int last_reported_line = 0;  // NC line of the last interference2.txt entry
};

// What the log asks of the shell: the tool panel is repainted after an entry. Empty in
// batch runs and core tests.
struct InterferenceLogHooks {
    void (*repaint_tool_panel)() = nullptr;
};

extern InterferenceLog interference_log;
extern InterferenceLogHooks interference_log_hooks;

// Closes an open file (nothing is shown), clears the record, the hooks and the pending
// state.
void reset_interference_log();

// Closes a stream left open without opening it in a viewer and clears the record and the
// pending state (the start of every run and pre-scan).
void forget_interference_log();

// 1 when a check in its abort mode fired at the last stamp (StampResult, the check modes,
// the current move and spindle), else 0.
int interference_pending();

// Records the kinds of the pause-mode checks that fired at the last stamp and marks the
// entry pending. Returns 0 when the run goes on (it pauses at the next block), non-zero
// when it ends: no check pauses, an over-load, an abort-mode check fired, or no
// pause-mode kind explains the interference.
int collect_interference_flags();

// Writes the entry of the recorded kinds to interference.txt (created with its header at
// the first entry), repaints the tool panel, sounds the alarm and sets the pending state
// to 2. Does nothing when no kind was recorded since the last entry, so a run that calls
// it after every move writes each interference once. In interference2 mode only the
// flags and the state change.
void write_interference_entry();

// 1 when the run is to pause for an interference: a pending entry is written first, and
// the pending state returns to 0 so that only this pause is asked for. 0 when nothing is
// pending. The run calls it where it turns an interference into a pause request.
int consume_interference_pause();

// When "interference2.txt" exists in the current folder: interference2 mode, the file
// recreated with its header, last line 0. Otherwise interference.txt mode and no file.
// Does nothing while a log is open.
void open_interference2_log();

// interference2.txt, after an interfering stamp: the block's line header when the NC line
// changed, then the fired pause-mode kinds joined by "+" and ":". Nothing outside
// interference2 mode.
void write_interference2_entry();

// interference2.txt: "%d/%d:X%fY%fZ%f\n" with the stamp number, the move's stamp count
// and the program position (mm), after write_interference2_entry.
void write_interference2_position(int stamp, int stamp_count, const double position[3]);

// End of a run: a pending entry is written, the pending state and flags cleared; an open
// file is closed and, outside batch mode unless the batch asked for quiet check logs,
// opened with the shell.
void close_interference_log();
