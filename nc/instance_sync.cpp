// The mode-1 meeting and the mode-2 run record; see instance_sync.h.
#include "nc/instance_sync.h"

#include <signal.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "definitions/settings_records.h"
#include "nc/machining_run.h"
#include "nc/nc_source.h"
#include "nc/run_messages.h"
#include "nc/run_state.h"
#include "nc/sync_memory.h"
#include "workpiece/machine_position.h"

namespace {

// Passes of plain yielding before the wait also sleeps, so that a partner paused by its
// user does not cost a whole processor.
constexpr int YIELD_PASSES = 2000;
constexpr auto SLEEP_PASS = std::chrono::milliseconds(1);

// Views one plain byte of the shared block as an atomic. Index b.total is the control byte, so i
// may run from 0 to total inclusive.
std::atomic_ref<std::uint8_t> byte_at(const SyncBlockView& b, int i) {
    return std::atomic_ref<std::uint8_t>(b.bytes[i]);
}

int state_of(const SyncBlockView& b, int i) {
    return byte_at(b, i).load();
}

void set_state(const SyncBlockView& b, int i, int value) {
    byte_at(b, i).store(static_cast<std::uint8_t>(value));
}

int control_of(const SyncBlockView& b) {
    return state_of(b, b.total);
}

// Called only by the leader, once the others have arrived or are held. Absent bytes keep their 9.
// The own byte goes straight to RUNNING because the leader leaves the meeting in this same pass;
// the others turn RELEASED into RUNNING themselves.
void release_all(const SyncBlockView& b) {
    for (int i = 0; i < b.total; ++i)
        if (state_of(b, i) != SYNC_ABSENT) set_state(b, i, SYNC_RELEASED);
    set_state(b, b.own, SYNC_RUNNING);
}

// The partner being waited for (not arrived, held nor absent) whose process is gone.
int gone_partner(const SyncBlockView& b, int (*partner_gone)(int)) {
    if (!partner_gone) return -1;
    for (int i = 0; i < b.total; ++i) {
        if (i == b.own) continue;
        const int s = state_of(b, i);
        if (s == SYNC_ABSENT) continue;
        if (partner_gone(i)) return i;
    }
    return -1;
}

// One pass of the meeting; -1 while it goes on.
int meeting_pass(const SyncBlockView& b) {
    const int s = state_of(b, b.own);
    if (s == SYNC_RUNNING) {
        set_state(b, b.own, SYNC_ARRIVED);
    } else if (s == SYNC_RELEASED) {
        set_state(b, b.own, SYNC_RUNNING);
        return MEETING_GO_ON;
    } else if (s == SYNC_ARRIVED && all_others_arrived(b)) {
        const int control = control_of(b);
        // The control byte counts only after all the others have arrived. On a hold the instance
        // just marks itself held and keeps passing; the pause comes from the HELD branch below.
        if (control == SYNC_CONTROL_HOLD) {
            set_state(b, b.own, SYNC_HELD);
        } else if (control == SYNC_CONTROL_END) {
            return MEETING_END;
        } else if (first_present_participant(b) == b.own) {
            release_all(b);
            return MEETING_GO_ON;
        }
    } else if (s == SYNC_HELD && all_others_held(b)) {
        // Pausing waits until all the others are held too, so none is left waiting for an instance
        // that has already paused. Any other control value, even END, releases here, and the END
        // is then acted on at the next meeting.
        if (control_of(b) == SYNC_CONTROL_HOLD) return MEETING_PAUSE;
        if (first_present_participant(b) == b.own) {
            release_all(b);
            return MEETING_GO_ON;
        }
    }
    return -1;
}

SyncBlockView own_view() {
    return SyncBlockView{sync_memory.state_block, settings.sync.sync_total, settings.sync.sync_no};
}

// A partner whose entered process no longer exists. One that has not entered a process
// yet may still come and is waited for.
int partner_process_gone(int index) {
    // Signal 0 delivers nothing and only tests for the process. ESRCH alone counts as gone; EPERM,
    // for example, means that the process exists under another user.
    const std::int32_t pid = sync_participant_pid(index);
    return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH ? 1 : 0;
}

void report_partner_gone(int index) {
    char en[160];
    char jp[200];
    std::snprintf(en, sizeof en,
                  "Synchronization partner %d (SYNC NO) has ended; the run is stopped.", index + 1);
    std::snprintf(jp, sizeof jp, "同期相手%d (SYNC NO)が終了しているので加工を中止します。",
                  index + 1);
    report_message(machining_run.window, run_state.run_log_active, nc_source.nc_path, en, jp);
}

// The record starts with its 4-byte state, followed by the line at offset 4 and three doubles at
// 8, 16 and 24. The atomic access needs the record aligned for a 32-bit integer.
std::atomic_ref<std::int32_t> record_state() {
    return std::atomic_ref<std::int32_t>(*reinterpret_cast<std::int32_t*>(sync_memory.run_record));
}

}  // namespace

// The lead is worked out afresh at each call: with bytes 9, 2, 2 participant 1 leads, because 0 is
// absent.
int first_present_participant(const SyncBlockView& b) {
    for (int i = 0; i < b.total; ++i)
        if (state_of(b, i) != SYNC_ABSENT) return i;
    return 0;
}

int all_others_arrived(const SyncBlockView& b) {
    for (int i = 0; i < b.total; ++i) {
        if (i == b.own) continue;
        const int s = state_of(b, i);
        // HELD counts as arrived, since a partner may have read the hold a pass earlier. With a
        // single participant nothing is tested and the result is 1, so a lone instance releases
        // itself.
        if (s != SYNC_ARRIVED && s != SYNC_HELD && s != SYNC_ABSENT) return 0;
    }
    return 1;
}

int all_others_held(const SyncBlockView& b) {
    for (int i = 0; i < b.total; ++i) {
        if (i == b.own) continue;
        const int s = state_of(b, i);
        if (s != SYNC_HELD && s != SYNC_ABSENT) return 0;
    }
    return 1;
}

int sync_meet(const SyncBlockView& b, int (*partner_gone)(int index), int& gone_index) {
    gone_index = -1;
    for (int pass = 0;; ++pass) {
        // The meeting is tried before the partner check, so a release already given is taken even
        // if a partner has ended since.
        const int result = meeting_pass(b);
        if (result >= 0) return result;
        gone_index = gone_partner(b, partner_gone);
        if (gone_index >= 0) return MEETING_PARTNER_GONE;
        if (pass < YIELD_PASSES) {
            std::this_thread::yield();
        } else {
            std::this_thread::sleep_for(SLEEP_PASS);
        }
    }
}

int sync_rendezvous() {
    if (!sync_memory.state_block) return MEETING_GO_ON;
    int gone = -1;
    const int result = sync_meet(own_view(), partner_process_gone, gone);
    if (result != MEETING_PARTNER_GONE) return result;
    report_partner_gone(gone);
    return MEETING_END;
}

void sync_clear_block() {
    if (!sync_memory.state_block) return;
    const SyncBlockView b = own_view();
    for (int i = 0; i < SYNC_STATE_BYTES; ++i) byte_at(b, i).store(0);
    enter_own_pid();
}

void sync_mark_ended() {
    if (!sync_memory.state_block) return;
    const SyncBlockView b = own_view();
    // Partners read the control byte only when all others have arrived, so the ended run leaves
    // its byte at ARRIVED to let them see the END.
    set_state(b, b.own, SYNC_ARRIVED);
    set_state(b, b.total, SYNC_CONTROL_END);
}

void sync_request_end() {
    if (!sync_memory.state_block) return;
    const SyncBlockView b = own_view();
    set_state(b, b.total, SYNC_CONTROL_END);
}

int own_sync_state() {
    if (!sync_memory.state_block) return -1;
    const SyncBlockView b = own_view();
    return state_of(b, b.own);
}

void sync_lift_hold() {
    if (!sync_memory.state_block) return;
    const SyncBlockView b = own_view();
    // The HELD bytes stay as they are; the leader's next pass finds all held without a hold and
    // releases them.
    set_state(b, b.total, SYNC_CONTROL_NONE);
}

void sync_write_run_record() {
    if (!sync_memory.run_record) return;
    const std::int32_t line = nc_source.main_line;
    std::memcpy(sync_memory.run_record + 4, &line, sizeof line);
    std::memcpy(sync_memory.run_record + 8, machine_position.program_position, 3 * sizeof(double));
    record_state().store(1);  // after the figures, so a partner that sees 1 sees them too
}

void sync_record_ended() {
    if (!sync_memory.run_record) return;
    record_state().store(2);
}
