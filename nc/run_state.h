// State of a machining run, kept between the calls of the run command so that a paused
// run resumes where it stopped. The run's check modes and the fast-run and optimise flags
// are in CheckModes (workpiece/check_modes.h), the stop mode and the wait list in
// RunStopOptions (definitions/controller_definition.h), the stop and hold keys in
// DefineSettings, because lower layers read or write them.
#pragma once

// run_mode values (the run command is 32773 + run mode).
constexpr int RUN_MODE_IDLE = 0;
constexpr int RUN_MODE_REAL = 1;          // real machining
constexpr int RUN_MODE_SKIP = 2;          // skip machining
constexpr int RUN_MODE_RESULT = 3;        // machining with result display
constexpr int RUN_MODE_TIP_PATH = 4;      // tool-tip path display
constexpr int RUN_MODE_COMMAND_PATH = 5;  // command-point path display

// cutting_state values.
constexpr int CUTTING_NONE = 0;
constexpr int CUTTING_MATERIAL = 1;
constexpr int CUTTING_AIR = 2;
constexpr int CUTTING_INTERFERENCE = 4;

struct RunState {
    int run_mode = RUN_MODE_IDLE;
    int paused = 0;              // 1 from a pause until the run resumes; the held block is
                                 // delivered again by the next read
    int pause_request = 0;       // 1 asks for a pause before the next block
    int stopped = 0;             // 1 when the run ends early
    int stop_reason = 0;         // 0, 1..10 interference kinds, 101..109 NC errors
    int interference_pause = 0;  // 0 none, 1 a pause-mode check fired, 2 entry written
    int overload = 0;            // 1 once a stamp exceeded the tool's load limit
    int refresh_interval = 0;    // full repaints every this many iterations, 0 off
    int refresh_counter = 0;     // iterations since the last full repaint
    int wait_pending = 0;        // 1 while the run waits for a wait file or a partner
    int wait_index = 0;          // wait-list index of the M code that made the wait
    int cutting_state = CUTTING_NONE;
    int run_log_active = 0;            // 1 in a batch run of modes 5..7: messages to the run log
    int shift_at_start = 0;            // 1 when Shift was held at the start (no rapid paths)
    int opt_header_pending = 0;        // 1 until the optimised NC header is written
    int pure_axis_move = 0;            // 1 while the move runs along the tool axis only
    int step_count = 0;                // stamps of the current move
    double step_length = 0.0;          // mm between stamps
    double step_increments[3] = {};    // per-stamp increments along u, v, w (arcs: angle, w)
    int step_case = 0;                 // 0, 1 only u changes, 2 only v changes
    double previous_point[3] = {};     // mm, the stamp point before the current one
    double load_area = 0.0;            // mm^2, removed volume of the last stamp / step_length
    double load_moment = 0.0;          // torque-weighted removed volume / step_length
    double stop_position[3] = {};      // mm, program position where a run stopped early
    double start_position[3] = {};     // mm, program position at the run's start
    double start_work_offset[3] = {};  // mm, work offset at the run's start
};

extern RunState run_state;

// Idle, nothing paused or pending, every figure 0.
void reset_run_state();
