// The batch driver: carries out what the command line asked for (batch_request) by
// sending the main window the same commands a user would choose, one after the other and
// synchronously, and ends the program when the request ends by itself (runs 5 to 7,
// workpiece operations, conversions, and anything in batch mode). It waits for a run it
// started to end; in batch mode a pause that nothing can resume abandons the run. It never
// reports a failure as success: a missing or unreadable model or NC program, a command
// that fails or is not available, an abandoned run, a run 7 without its optimised NC
// program, a report that cannot be written, a flipped load (not built yet), or a save
// without a workpiece leaves
// one whole run-log entry and ends the program with a non-zero exit code.
#pragma once

struct BatchDriverState {
    int ran = 0;     // 1 once run_batch_commands has started (it runs once per start)
    int failed = 0;  // 1 when the batch ended on a failure
};

extern BatchDriverState batch_driver_state;

void reset_batch_driver();

// Carries out the request; called once by the main window's timer 7. No result: the
// outcome is the exit code in main_window_state and the run log.
void run_batch_commands();

// When the NC interpreter reports no error, sends the report command 32773 with parameter
// 1 (write the report without opening it) for run_mode 5 or more or with quiet_tool_log,
// else 0; then clears report_after_run and report_variant. Returns 0 when the report was
// asked for and not written, else 1.
int send_report_command(int run_mode);
