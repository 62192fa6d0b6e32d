// The alarm log of the cutter radius compensation, "alarm.txt" in the current folder: a
// header and one entry per corner the compensation could not resolve. It is recreated at
// the first alarm of a run when CHECK RADIUS OFFSET asks for a list (LIST or OPEN) and
// closed at the end of every run and pre-scan. The alarm flag stays set until the log
// closes; the pause it asks for (with the STOP option) is taken once per alarm.
#pragma once

#include <cstdio>
#include <string>

struct AlarmLog {
    std::FILE* file = nullptr;  // alarm.txt while open; none between runs
    int alarm = 0;              // 1 after an alarm of this run
    int pause_pending = 0;      // 1 after an alarm the run has not yet paused for
};

extern AlarmLog alarm_log;

// Closes an open file (nothing is shown) and clears the record.
void reset_alarm_log();

// Closes a stream left open without showing it and clears the record (the start of every
// run and pre-scan).
void forget_alarm_log();

// Creates "alarm.txt" ("w") with the header "<<< ALARM INFORMATION >>>", a line end and
// 14 "-", unless it is open already. Returns 1 when the log is open.
int open_alarm_log();

// Appends "\nINTERFERENCE IN RADIUS(%.3f) OFFSET\n" with the compensation radius (mm) and
// "%d:%s" with the NC line and the block text (its own line end); nothing when the log
// is not open.
void write_alarm_entry(double comp_radius, int line, const std::string& block_text);

// One compensation alarm: with the LIST or OPEN option of CHECK RADIUS OFFSET the log is
// opened when needed and the entry written; the alarm flag and the pause request := 1 in
// any case. The
// compensation calls it only when an option of CHECK RADIUS OFFSET is set and no pre-scan
// runs.
void raise_compensation_alarm(double comp_radius, int line, const std::string& block_text);

// 1 when an alarm is waiting for the run's pause; the request is cleared (the alarm flag
// stays), so one alarm pauses the run once. The run calls it where the STOP option turns the alarm
// into a pause request.
int consume_alarm_pause();

// End of a run or pre-scan: the alarm flag and the pause request := 0; an open log is closed and,
// outside batch mode with the OPEN option, opened with the shell.
void close_alarm_log();
