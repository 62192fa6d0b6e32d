// The shared blocks of instance synchronisation, created at start-up when [Sync] SYNC MODE
// asks for them and released after the message loop: mode 1 the state block (one state
// byte per participant, then the control byte, 9 bytes in all, zeroed when created) and
// after it a table of the participants' process ids, so that a partner that died is
// noticed; mode 2 a 120-byte run record, left as another process wrote it. Settings that
// would place bytes outside the block, and a block that cannot be made, switch the
// synchronisation off with a message, so no caller ever gets a null block in modes 1 and 2.
#pragma once

#include <cstdint>

#include "platform/shared_memory.h"

constexpr int SYNC_STATE_BYTES = 9;
constexpr int SYNC_MAX_PARTICIPANTS = SYNC_STATE_BYTES - 1;
constexpr int SYNC_RECORD_BYTES = 120;
// Mode 1: int32 process id of participant i at SYNC_PID_OFFSET + 4 i (0: not come yet).
constexpr int SYNC_PID_OFFSET = 12;
constexpr int SYNC_BLOCK_BYTES = SYNC_PID_OFFSET + 4 * SYNC_MAX_PARTICIPANTS;

struct SyncMemory {
    platform::SharedMapping mapping;
    std::uint8_t* state_block = nullptr;  // mode 1: SYNC_BLOCK_BYTES bytes
    std::uint8_t* run_record = nullptr;   // mode 2: SYNC_RECORD_BYTES bytes
};

extern SyncMemory sync_memory;

// Creates (or opens) the block of settings.sync.sync_mode under settings.sync.share_name
// and, in mode 1, enters this process's id in the participant table. Returns 1 when
// synchronisation is on with its block, 0 when it is off (mode 0, SYNC TOTAL outside 1..8
// or SYNC NO above it in mode 1, or no block: the mode is then set to 0 and the user told).
int create_sync_memory();

// Unmaps and closes the block (safe when there is none).
void release_sync_memory();

// The control byte of the mode-1 block (the byte after the participants' states).
int sync_control_byte();
// The state word of the mode-2 run record (little-endian 32-bit at offset 0).
std::int32_t sync_record_state();

// The process id entered for participant i of the mode-1 block; 0 when none.
std::int32_t sync_participant_pid(int index);
// Enters this process's id for its own participant number.
void enter_own_pid();

void reset_sync_memory();
