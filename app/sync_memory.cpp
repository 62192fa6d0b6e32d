// Creating and releasing the synchronisation blocks.
#include "app/sync_memory.h"

#include <algorithm>
#include <cstring>

#include "definitions/settings_records.h"
#include "platform/shell/message_box.h"
#include "platform/shell/message_ids.h"
#include "platform/switches.h"

// Opens one shared memory block, whose size and use depend on the sync mode, and reads single
// values from it. In one mode state_block points into the mapping, in the other run_record; the
// reading functions return 0 while their pointer is null. Creation must therefore come before
// reading, and release clears both pointers.
SyncMemory sync_memory;

namespace {

void report_sync_off() {
    platform::message_box(0,
                          ui_text("The shared memory for synchronization cannot be created.\n"
                                  "Synchronization is switched off.",
                                  "同期用の共有メモリを作成できません。\n同期を行いません。"),
                          ui_text("Synchronization", "同期"),
                          platform::MB_OK | platform::MB_ICONEXCLAMATION | platform::MB_TOPMOST);
}

}  // namespace

int create_sync_memory() {
    int mode = settings.sync.sync_mode;
    if (mode != SYNC_MODE_SYNC && mode != SYNC_MODE_MAPFILE) return 0;
    std::size_t bytes = mode == SYNC_MODE_SYNC ? SYNC_STATE_BYTES : SYNC_RECORD_BYTES;
    if (!platform::shared_memory_open(settings.sync.share_name, bytes, sync_memory.mapping)) {
        // Switched off before the message box, whose own message loop can let other code run while
        // it is open.
        settings.sync.sync_mode = SYNC_MODE_NONE;
        report_sync_off();
        return 0;
    }
    auto* data = static_cast<std::uint8_t*>(sync_memory.mapping.data);
    if (mode == SYNC_MODE_SYNC) {
        // Only the state block is cleared; the run record keeps what the mapping holds.
        std::memset(data, 0, SYNC_STATE_BYTES);
        sync_memory.state_block = data;
    } else {
        sync_memory.run_record = data;
    }
    return 1;
}

void release_sync_memory() {
    platform::shared_memory_release(sync_memory.mapping);
    // Both point into the mapping just released, so they must not outlive it.
    sync_memory.state_block = nullptr;
    sync_memory.run_record = nullptr;
}

int sync_control_byte() {
    if (!sync_memory.state_block) return 0;
    // A total past the end of the block reads its last byte.
    int index = std::min<int>(settings.sync.sync_total, SYNC_STATE_BYTES - 1);
    return sync_memory.state_block[index];
}

std::int32_t sync_record_state() {
    if (!sync_memory.run_record) return 0;
    const std::uint8_t* p = sync_memory.run_record;
    // Put together lowest byte first, independent of alignment and byte order: bytes 1, 2, 0, 0
    // give 513.
    std::uint32_t v = std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) |
                      (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
    return static_cast<std::int32_t>(v);
}

void reset_sync_memory() {
    // Released first, as overwriting the mapping would lose what is needed to release it.
    release_sync_memory();
    sync_memory = SyncMemory{};
}
