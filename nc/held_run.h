// What GO (the on-screen button) and the G key do to a paused run. While a wait is pending
// (a wait file, the partner of the run record) only the wait ends the pause. In
// synchronisation mode 1 a run held at its meeting is resumed by lifting the hold (control
// byte 0), so that every participant is released together at the next meeting. The stop
// key and the ESC button on a paused run are abandon_paused_run (run_end.h).
#pragma once

constexpr int GO_NOTHING = 0;        // no paused run, or a wait is pending
constexpr int GO_RESUME_NOW = 1;     // the caller posts the run's command again
constexpr int GO_LEFT_TO_TIMER = 2;  // the hold was lifted; timer 5 resumes the run

int go_on_paused_run();
