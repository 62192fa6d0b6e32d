// The hook table and its guarded callers.
#include "nc/run_hooks.h"

#include "nc/run_state.h"

// Holds the table that links the NC reader to the shell and forwards line and progress events,
// skipping null entries.
NcRunHooks nc_run_hooks;

void notify_editor_line(int line, int source, int jump) {
    if (run_state.run_mode > 0 && nc_run_hooks.editor_line) {
        nc_run_hooks.editor_line(line, source, jump);
    }
}

void notify_progress(int amount) {
    if (nc_run_hooks.progress_advance) nc_run_hooks.progress_advance(amount);
}
