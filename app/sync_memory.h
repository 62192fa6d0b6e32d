// The shared blocks of instance synchronisation, created at start-up when [Sync] SYNC MODE
// asks for them and released after the message loop: mode 1 a 9-byte state block (one
// state byte per participant and the control byte), zeroed when created; mode 2 a 120-byte
// run record, left as another process wrote it. When the block cannot be created the
// synchronisation is switched off with a message, so no caller ever gets a null block.
#pragma once

#include <cstdint>

#include "platform/shared_memory.h"

constexpr int SYNC_STATE_BYTES = 9;
constexpr int SYNC_RECORD_BYTES = 120;

struct SyncMemory {
    platform::SharedMapping mapping;
    std::uint8_t* state_block = nullptr;  // mode 1: SYNC_STATE_BYTES bytes
    std::uint8_t* run_record = nullptr;   // mode 2: SYNC_RECORD_BYTES bytes
};

extern SyncMemory sync_memory;

// Creates (or opens) the block of settings.sync.sync_mode under settings.sync.share_name.
// Returns 1 when synchronisation is on with its block, 0 when it is off (mode 0, or the
// block could not be made: the mode is then set to 0 and the user told).
int create_sync_memory();

// Unmaps and closes the block (safe when there is none).
void release_sync_memory();

// The control byte of the mode-1 block (the byte after the participants' states).
int sync_control_byte();
// The state word of the mode-2 run record (little-endian 32-bit at offset 0).
std::int32_t sync_record_state();

void reset_sync_memory();
