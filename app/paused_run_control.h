// GO and ESC on a paused run, from the G key, the stop key and the on-screen buttons: the
// one place that resumes or ends a paused run on the user's request. Nothing happens while
// the run waits for a wait file or a partner.
#pragma once

#include "platform/shell/shell_types.h"

// 1 while a run is paused and no wait is pending.
int paused_run_accepts_user();

// GO and the G key: the interference pause is cleared, the spin ends, GO is drawn pressed
// and the run's command is posted again (the watch timer ended), or in synchronisation
// mode 1 on a held run the hold is lifted and timer 5 resumes the run.
void resume_paused_run(platform::WindowId window);

// Ends the paused run as the stop key does (logs closed, menus enabled, run mode 0, the
// exit code -1 when the command line asked for exit codes).
void end_paused_run(platform::WindowId window);
