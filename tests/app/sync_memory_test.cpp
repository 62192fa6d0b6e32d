// The synchronisation blocks: zeroed state block, untouched run record, and the switch-off
// with a message when the block cannot be made.
#include "nc/sync_memory.h"

#include <cstring>

#include "app_test_fixture.h"

namespace {

// Plays the partner of the synchronisation blocks within one process. A test opens the named
// mapping itself, lets create_sync_memory attach to the same name, and then checks that bytes
// written through one view are read through the other. settings.sync.sync_mode chooses the block,
// so it is set before the call; where no block results, the call returns 0.
class SyncMemoryTest : public ShellTest {
  protected:
    // The process id keeps test binaries running at the same time out of each other's blocks.
    std::string share_name(const char* tag) {
        return std::string("kirnex_sync_") + tag + "_" + std::to_string(::getpid());
    }
};

TEST_F(SyncMemoryTest, StateBlockIsZeroedAndItsControlByteFollowsTheParticipants) {
    settings.sync.share_name = share_name("state");
    settings.sync.sync_mode = SYNC_MODE_SYNC;
    settings.sync.sync_total = 3;
    platform::SharedMapping other;
    ASSERT_TRUE(platform::shared_memory_open(settings.sync.share_name, SYNC_STATE_BYTES, other));
    // Filled with 7 first, so the zeros below prove that creation clears a block that already
    // exists.
    std::memset(other.data, 7, SYNC_STATE_BYTES);
    ASSERT_EQ(create_sync_memory(), 1);
    for (int i = 0; i < SYNC_STATE_BYTES; ++i) EXPECT_EQ(sync_memory.state_block[i], 0);
    // The control byte's index equals sync_total, 3 here; for the 200 set below it is expected at
    // index 8.
    static_cast<std::uint8_t*>(other.data)[3] = 2;  // another process ends the runs
    EXPECT_EQ(sync_control_byte(), 2);
    settings.sync.sync_total = 200;  // a bad participant count never reads past the block
    static_cast<std::uint8_t*>(other.data)[8] = 1;
    EXPECT_EQ(sync_control_byte(), 1);
    release_sync_memory();
    platform::shared_memory_release(other);
}

TEST_F(SyncMemoryTest, RunRecordKeepsWhatThePartnerWrote) {
    settings.sync.share_name = share_name("record");
    settings.sync.sync_mode = SYNC_MODE_MAPFILE;
    platform::SharedMapping other;
    ASSERT_TRUE(platform::shared_memory_open(settings.sync.share_name, SYNC_RECORD_BYTES, other));
    // State 2 as a 32-bit number, low byte first; creation must not clear it.
    const std::uint8_t state[4] = {2, 0, 0, 0};
    std::memcpy(other.data, state, 4);
    ASSERT_EQ(create_sync_memory(), 1);
    EXPECT_EQ(sync_record_state(), 2);
    release_sync_memory();
    EXPECT_EQ(sync_memory.run_record, nullptr);
    EXPECT_EQ(sync_record_state(), 0);
    platform::shared_memory_release(other);
}

TEST_F(SyncMemoryTest, BlockThatCannotBeMadeSwitchesSynchronisationOff) {
    settings.sync.sync_mode = SYNC_MODE_SYNC;
    settings.sync.sync_total = 2;
    settings.sync.share_name = "bad/name";
    EXPECT_EQ(create_sync_memory(), 0);
    EXPECT_EQ(settings.sync.sync_mode, SYNC_MODE_NONE);
    EXPECT_EQ(sync_memory.state_block, nullptr);
    EXPECT_TRUE(platform::recorded_call_starts_with("message_box "));
    EXPECT_EQ(sync_control_byte(), 0);
}

TEST_F(SyncMemoryTest, NoModeMakesNoBlock) {
    EXPECT_EQ(create_sync_memory(), 0);
    EXPECT_EQ(sync_memory.mapping.data, nullptr);
    EXPECT_FALSE(platform::recorded_call_starts_with("message_box "));
}

}  // namespace
