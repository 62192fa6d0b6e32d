// The messages of a run's outcome: a topmost message box in the interface language, or in
// a batch run of modes 5 to 7 a text appended to the open run-log entry ("(line) - "
// and the message, no line end: the batch driver ends the entry). Outcome codes: 0
// nothing, 1 to 10 interference kinds, 101 to 109 NC error 1..9 (100 + code). Also the
// one question asked before the view leaves its thinned display.
#pragma once

#include <string>

#include "platform/shell/shell_types.h"

struct RunMessages {
    // Cut kind (CUT_KIND_*) of the stamp whose load exceeded the tool's LIMIT or LIMITS;
    // the run sets it together with the over-load record, code 7 names it.
    int overload_cut_kind = -1;
};

extern RunMessages run_messages;

// Returns the record to its start values.
void reset_run_messages();

// Shows one message: to_log 0 a topmost OK box owned by window with body_text as its text
// and the message of the interface language as its caption, returning the box's answer;
// to_log 1 appends "(%d) - " (the main program's NC line) and the message to the run log
// (nothing when no log is open), writes the same as a diagnostic line under body_text on
// standard error, and returns 0.
int report_message(platform::WindowId window, int to_log, const std::string& body_text,
                   const std::string& message_en, const std::string& message_jp);

// The message of outcome code in the interface language as report_nc_error shows it (the
// box caption for to_log 0, the run-log text after "(%d) - " for to_log 1); "" for a
// code without a message (0 included).
std::string outcome_message(int code, int to_log);

// Reports a fault of the NC program that the run passes over and goes on (a missing
// sub-program, a tool word that selects nothing). Only while a run is in progress: in a
// run that logs, "(%d) - " (the main program's NC line) and the message are appended to
// the run's entry through report_message; in any other run they follow the NC path as an
// entry of their own. In batch mode the same text also goes to standard error as one
// line. Inside a sub-program the message names it and its line.
void report_nc_warning(const std::string& message_en, const std::string& message_jp);

// Shows or logs the message of outcome code through report_message; an unknown code
// shows nothing. The runs pass the NC program's path and RunState's run_log_active.
void report_nc_error(platform::WindowId window, int to_log, const std::string& body_text, int code);

// 1 when the caller may switch to the detailed display: [Define] DISPLAY GUIDANCE DETAIL
// says yes without asking, YES asks with a topmost Yes/No box, NO says no.
int ask_detail_display(platform::WindowId window);
