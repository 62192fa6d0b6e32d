// Instance synchronisation at the head of the run loop. Mode 1: the instances meet at every
// iteration in the shared state block (one byte per participant, then the control byte);
// the first present participant releases all once every other one has arrived, another
// process may hold them (control 1), end them (control 2) or mark one absent (9). Mode 2:
// the run publishes its line and position in the run record and waits until a partner
// writes state 0. The block is shared without locks: each byte and word is read and
// written whole (atomically), each instance writing only its own byte, the release when it
// leads, and the control byte.
#pragma once

#include <cstdint>

// Participant states.
constexpr int SYNC_RUNNING = 0;
constexpr int SYNC_RELEASED = 1;
constexpr int SYNC_ARRIVED = 2;
constexpr int SYNC_HELD = 3;
constexpr int SYNC_ABSENT = 9;
// Control byte values.
constexpr int SYNC_CONTROL_NONE = 0;
constexpr int SYNC_CONTROL_HOLD = 1;
constexpr int SYNC_CONTROL_END = 2;
// Results of a meeting.
constexpr int MEETING_GO_ON = 0;
constexpr int MEETING_PAUSE = 3;
constexpr int MEETING_END = 4;
constexpr int MEETING_PARTNER_GONE = 5;  // a partner's process no longer exists

// One view of a mode-1 block: total participants (1..8) and this instance's index.
struct SyncBlockView {
    std::uint8_t* bytes = nullptr;
    int total = 0;
    int own = 0;
};

// The index of the first participant that is not absent (the leader); 0 when all are.
int first_present_participant(const SyncBlockView& b);
// 1 when every participant but own has arrived, is held or is absent.
int all_others_arrived(const SyncBlockView& b);
// 1 when every participant but own is held or absent.
int all_others_held(const SyncBlockView& b);

// The meeting on block b: MEETING_GO_ON, MEETING_PAUSE (held), MEETING_END (control 2),
// or MEETING_PARTNER_GONE with gone_index set when partner_gone(i) says that participant
// i, which is being waited for, no longer exists. Does not return before one applies.
int sync_meet(const SyncBlockView& b, int (*partner_gone)(int index), int& gone_index);

// The meeting of this instance (settings.sync, sync_memory): 0 go on, 3 pause, 4 end the
// run; a partner found gone is reported and ends the run (4).
int sync_rendezvous();
// Fresh start in mode 1: the 9 bytes zeroed, this process entered as its participant.
void sync_clear_block();
// End of a run in mode 1: own state and control byte := 2.
void sync_mark_ended();
// The stop key on a paused run in mode 1: control byte := 2 (the run ends at its meeting).
void sync_request_end();
// This instance's state byte in mode 1 (-1 without a block).
int own_sync_state();
// Mode 1 GO on a held run: control byte := 0; timer 5 resumes the run.
void sync_lift_hold();

// Mode 2 before the pause: state 1, the main-program line, the program position.
void sync_write_run_record();
// Mode 2 at the end of a run: state 2.
void sync_record_ended();
