// Creating and releasing the synchronisation blocks.
#include "nc/sync_memory.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <string>

#include "definitions/settings_records.h"
#include "platform/shell/message_box.h"
#include "platform/shell/message_ids.h"
#include "platform/switches.h"

// Sets up the shared memory through which a run is synchronised, and reads it. create_sync_memory
// maps one block and, by mode, points either state_block or run_record into it. The access
// functions test their pointer first and return 0, or do nothing, while it is null, so they may be
// called with synchronisation off.
SyncMemory sync_memory;

static_assert(std::endian::native == std::endian::little, "the run record is little-endian");

namespace {

void report_sync_off(const char* english, const char* japanese) {
    platform::message_box(0, ui_text(english, japanese), ui_text("Synchronization", "同期"),
                          platform::MB_OK | platform::MB_ICONEXCLAMATION | platform::MB_TOPMOST);
}

// Mode 1 needs 1 to 8 participants and an own number among them.
bool participants_fit() {
    const SyncSettings& s = settings.sync;
    // sync_no counts from 0 while the message shows it from 1: with a total of 3, the numbers 0 to
    // 2 fit and 3 does not.
    return s.sync_total >= 1 && s.sync_total <= SYNC_MAX_PARTICIPANTS && s.sync_no < s.sync_total;
}

// Access is atomic because other processes share the words. atomic_ref needs aligned objects, so
// SYNC_PID_OFFSET must keep the words on an int32 boundary.
std::atomic_ref<std::int32_t> pid_slot(int index) {
    auto* word = reinterpret_cast<std::int32_t*>(sync_memory.state_block + SYNC_PID_OFFSET);
    return std::atomic_ref<std::int32_t>(word[index]);
}

}  // namespace

int create_sync_memory() {
    const int mode = settings.sync.sync_mode;
    if (mode != SYNC_MODE_SYNC && mode != SYNC_MODE_MAPFILE) return 0;
    if (mode == SYNC_MODE_SYNC && !participants_fit()) {
        // The setting itself is changed, so another call returns at the mode test without
        // repeating the message.
        settings.sync.sync_mode = SYNC_MODE_NONE;
        report_sync_off(
            "[Sync] SYNC TOTAL must be 1 to 8 and SYNC NO 1 to SYNC TOTAL.\n"
            "Synchronization is switched off.",
            "[Sync] SYNC TOTALは1から8、SYNC NOは1からSYNC TOTALまでです。\n"
            "同期を行いません。");
        return 0;
    }
    const std::size_t bytes = mode == SYNC_MODE_SYNC ? SYNC_BLOCK_BYTES : SYNC_RECORD_BYTES;
    if (!platform::shared_memory_open(settings.sync.share_name, bytes, sync_memory.mapping)) {
        settings.sync.sync_mode = SYNC_MODE_NONE;
        report_sync_off(
            "The shared memory for synchronization cannot be created.\n"
            "Synchronization is switched off.",
            "同期用の共有メモリを作成できません。\n同期を行いません。");
        return 0;
    }
    auto* data = static_cast<std::uint8_t*>(sync_memory.mapping.data);
    if (mode == SYNC_MODE_SYNC) {
        // Clearing must come before enter_own_pid, or it would wipe the number just written;
        // state_block must be set before it too, as it returns on null.
        std::memset(data, 0, SYNC_STATE_BYTES);
        sync_memory.state_block = data;
        enter_own_pid();
    } else {
        // The record is not cleared here, so whatever the mapping already holds stays readable.
        sync_memory.run_record = data;
    }
    return 1;
}

void release_sync_memory() {
    platform::shared_memory_release(sync_memory.mapping);
    // Both pointers lead into the mapping just released; nulling them makes later reads give 0
    // instead of touching it.
    sync_memory.state_block = nullptr;
    sync_memory.run_record = nullptr;
}

int sync_control_byte() {
    if (!sync_memory.state_block) return 0;
    // the count was checked when the block was made; a later change never reads past it
    const int index = std::min<int>(settings.sync.sync_total, SYNC_MAX_PARTICIPANTS);
    // The control byte lies at the index equal to the total: byte 3 for three participants, and
    // byte 8 at most.
    std::atomic_ref<std::uint8_t> control(sync_memory.state_block[index]);
    return control.load();
}

std::int32_t sync_record_state() {
    if (!sync_memory.run_record) return 0;
    std::atomic_ref<std::int32_t> state(*reinterpret_cast<std::int32_t*>(sync_memory.run_record));
    return state.load();  // the host is little-endian, as the record is
}

std::int32_t sync_participant_pid(int index) {
    if (!sync_memory.state_block || index < 0 || index >= SYNC_MAX_PARTICIPANTS) return 0;
    return pid_slot(index).load();
}

void enter_own_pid() {
    if (!sync_memory.state_block) return;
    pid_slot(settings.sync.sync_no).store(static_cast<std::int32_t>(::getpid()));
}

void reset_sync_memory() {
    // Released first, because the assignment below overwrites the mapping record that the release
    // needs.
    release_sync_memory();
    sync_memory = SyncMemory{};
}
