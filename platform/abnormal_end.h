// The program's end when it is told to stop (SIGTERM, SIGINT, SIGHUP): it removes the
// shared-memory objects it created and the temporary files it is writing, lets the run log
// end its open entry, and exits with status 128 + the signal number. SIGXFSZ is ignored, so
// a write beyond the file-size limit fails as a write error that its writer reports.
// Everything the handler does is async-signal-safe: the names to remove sit in a fixed
// table of slots, each filled once its object exists and emptied just before the object is
// removed or renamed (a name another process may reuse is never removed for it).
#pragma once

namespace platform {

// What a slot names.
constexpr int CLEANUP_FILE = 1;           // a file to unlink
constexpr int CLEANUP_SHARED_MEMORY = 2;  // a shared-memory name to shm_unlink

// Called by the handler before the clean-up, with the signal number; async-signal-safe.
using AbnormalEndHook = void (*)(int signal);

// Module state: one hook for a higher layer (the run log), null for none.
struct AbnormalEndState {
    AbnormalEndHook hook = nullptr;
};
extern AbnormalEndState abnormal_end_state;

// Installs the handlers of SIGTERM, SIGINT and SIGHUP and ignores SIGXFSZ. Called once
// at start-up.
void install_abnormal_end_handling();

// Takes a slot for kind and name (a path, or a shared-memory name with its "/"); returns
// the slot, or -1 when every slot is taken or the name is too long (then it is not removed
// at an abnormal end, as before).
int track_for_cleanup(int kind, const char* name);

// Frees a slot of track_for_cleanup; -1 is ignored.
void untrack_cleanup(int slot);

// What the handler does for signal before it exits: the hook, then every tracked name of
// this process removed. Exposed so that tests can call it without ending.
void clean_up_for_abnormal_end(int signal);

}  // namespace platform
