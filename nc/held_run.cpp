// GO on a paused run; see held_run.h.
#include "nc/held_run.h"

#include "definitions/settings_records.h"
#include "nc/instance_sync.h"
#include "nc/run_state.h"

int go_on_paused_run() {
    const RunState& r = run_state;
    if (!r.paused || r.run_mode == RUN_MODE_IDLE || r.wait_pending) return GO_NOTHING;
    // A pause in mode 1 that did not come from the meeting leaves the own byte other than HELD, so
    // the caller resumes it directly.
    if (settings.sync.sync_mode == SYNC_MODE_SYNC && own_sync_state() == SYNC_HELD) {
        sync_lift_hold();
        return GO_LEFT_TO_TIMER;
    }
    return GO_RESUME_NOW;
}
