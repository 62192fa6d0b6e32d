// Instance synchronisation: the meeting in lockstep between threads that share one block
// (the counts of meetings passed never differ by more than one), an absent participant
// neither waited for nor leader, the hold and the end of the control byte, a partner whose
// process is gone ending the meeting with a message, the refused settings, the run record
// of mode 2, and GO on a paused run.
#include "nc/instance_sync.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "definitions/settings_records.h"
#include "nc/held_run.h"
#include "nc/nc_source.h"
#include "nc/run_state.h"
#include "nc/sync_memory.h"
#include "platform/shell/headless.h"
#include "platform/switches.h"
#include "workpiece/machine_position.h"

namespace {

class InstanceSyncTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::reset_shell();
        reset_settings();
        reset_sync_memory();
        reset_run_state();
        english_ui = 1;
        settings.sync.share_name = "kirnex_meet_" + std::to_string(::getpid());
    }
    void TearDown() override {
        reset_sync_memory();
        english_ui = 0;
    }

    static int messages_containing(const std::string& part) {
        int n = 0;
        for (const std::string& c : platform::headless_state.calls)
            n += c.rfind("message_box", 0) == 0 && c.find(part) != std::string::npos;
        return n;
    }

    std::uint8_t block_[SYNC_STATE_BYTES] = {};
};

// Each thread meets `meetings` times; after every meeting it checks its count against the
// others'. A meeting that let one participant run ahead would show a difference of 2.
TEST_F(InstanceSyncTest, ParticipantsAdvanceInLockstep) {
    for (const int total : {2, 3}) {
        SCOPED_TRACE(total);
        std::memset(block_, 0, sizeof block_);
        constexpr int MEETINGS = 300;
        std::atomic<int> passed[3] = {0, 0, 0};
        std::atomic<int> worst{0};
        std::vector<std::thread> threads;
        for (int own = 0; own < total; ++own) {
            threads.emplace_back([&, own] {
                const SyncBlockView b{block_, total, own};
                for (int k = 0; k < MEETINGS; ++k) {
                    int gone = -1;
                    ASSERT_EQ(sync_meet(b, nullptr, gone), MEETING_GO_ON);
                    const int mine = ++passed[own];
                    for (int i = 0; i < total; ++i) {
                        const int d = std::abs(mine - passed[i].load());
                        if (d > worst) worst = d;
                    }
                }
            });
        }
        for (std::thread& t : threads) t.join();
        for (int i = 0; i < total; ++i) EXPECT_EQ(passed[i], MEETINGS);
        EXPECT_LE(worst.load(), 1);
    }
}

TEST_F(InstanceSyncTest, AnAbsentParticipantIsNotWaitedForNorLeader) {
    block_[0] = SYNC_ABSENT;
    EXPECT_EQ(first_present_participant(SyncBlockView{block_, 3, 1}), 1);
    std::atomic<int> done{0};
    std::thread second([&] {
        int gone = -1;
        for (int k = 0; k < 50; ++k) EXPECT_EQ(sync_meet({block_, 3, 2}, nullptr, gone), 0);
        ++done;
    });
    int gone = -1;
    for (int k = 0; k < 50; ++k) EXPECT_EQ(sync_meet({block_, 3, 1}, nullptr, gone), 0);
    second.join();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(block_[0], SYNC_ABSENT);  // nobody released the absent one
}

TEST_F(InstanceSyncTest, TheControlByteHoldsThenReleasesAllTogether) {
    const int total = 2;
    block_[total] = SYNC_CONTROL_HOLD;
    int results[2] = {-1, -1};
    std::thread other([&] {
        int gone = -1;
        results[1] = sync_meet({block_, total, 1}, nullptr, gone);
    });
    int gone = -1;
    results[0] = sync_meet({block_, total, 0}, nullptr, gone);
    other.join();
    EXPECT_EQ(results[0], MEETING_PAUSE);
    EXPECT_EQ(results[1], MEETING_PAUSE);
    EXPECT_EQ(block_[0], SYNC_HELD);
    EXPECT_EQ(block_[1], SYNC_HELD);
    block_[total] = SYNC_CONTROL_NONE;  // the hold lifted: both resume and are released
    std::thread again([&] {
        int g = -1;
        results[1] = sync_meet({block_, total, 1}, nullptr, g);
    });
    results[0] = sync_meet({block_, total, 0}, nullptr, gone);
    again.join();
    EXPECT_EQ(results[0], MEETING_GO_ON);
    EXPECT_EQ(results[1], MEETING_GO_ON);
    EXPECT_EQ(block_[0], SYNC_RUNNING);
    EXPECT_EQ(block_[1], SYNC_RUNNING);
}

TEST_F(InstanceSyncTest, AnEndedPartnerEndsTheOthersAtTheirMeeting) {
    // what the partner's end of run wrote: its state and the control byte 2
    block_[1] = SYNC_ARRIVED;
    block_[2] = SYNC_CONTROL_END;
    int gone = -1;
    EXPECT_EQ(sync_meet({block_, 2, 0}, nullptr, gone), MEETING_END);
}

TEST_F(InstanceSyncTest, APartnerThatIsGoneEndsTheMeeting) {
    block_[2] = SYNC_ARRIVED;  // participant 2 arrived, participant 1 never will
    int gone = -1;
    const auto second_gone = [](int index) { return index == 1 ? 1 : 0; };
    EXPECT_EQ(sync_meet({block_, 3, 0}, second_gone, gone), MEETING_PARTNER_GONE);
    EXPECT_EQ(gone, 1);
}

// A real partner process that ended: its process id is in the block, so the meeting ends
// with a message instead of waiting for ever.
TEST_F(InstanceSyncTest, TheRendezvousNoticesADeadPartnerProcess) {
    settings.sync.sync_mode = SYNC_MODE_SYNC;
    settings.sync.sync_total = 2;
    settings.sync.sync_no = 0;
    ASSERT_EQ(create_sync_memory(), 1);
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    std::int32_t pid = child;
    std::memcpy(sync_memory.state_block + SYNC_PID_OFFSET + 4, &pid, sizeof pid);
    EXPECT_EQ(sync_participant_pid(0), ::getpid());
    EXPECT_EQ(sync_rendezvous(), MEETING_END);
    EXPECT_EQ(messages_containing("Synchronization partner 2 (SYNC NO) has ended"), 1);
}

TEST_F(InstanceSyncTest, SettingsOutsideTheBlockAreRefused) {
    const struct {
        int total;
        int own;
    } refused[] = {{0, 0}, {9, 0}, {2, 2}, {200, 3}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.total);
        platform::headless_state.calls.clear();
        settings.sync.sync_mode = SYNC_MODE_SYNC;
        settings.sync.sync_total = static_cast<unsigned char>(c.total);
        settings.sync.sync_no = static_cast<unsigned char>(c.own);
        EXPECT_EQ(create_sync_memory(), 0);
        EXPECT_EQ(settings.sync.sync_mode, SYNC_MODE_NONE);
        EXPECT_EQ(sync_memory.state_block, nullptr);
        EXPECT_EQ(messages_containing("SYNC TOTAL must be 1 to 8"), 1);
    }
    settings.sync.sync_mode = SYNC_MODE_SYNC;
    settings.sync.sync_total = 8;
    settings.sync.sync_no = 7;
    EXPECT_EQ(create_sync_memory(), 1);
}

TEST_F(InstanceSyncTest, TheRunRecordHoldsStateLineAndPosition) {
    settings.sync.sync_mode = SYNC_MODE_MAPFILE;
    ASSERT_EQ(create_sync_memory(), 1);
    nc_source.main_line = 17;
    machine_position.program_position[0] = 1.5;
    machine_position.program_position[1] = -2.25;
    machine_position.program_position[2] = 30.0;
    sync_write_run_record();
    const std::uint8_t* p = sync_memory.run_record;
    EXPECT_EQ(p[0], 1);  // little-endian 1
    EXPECT_EQ(p[1] | p[2] | p[3], 0);
    std::int32_t line = 0;
    std::memcpy(&line, p + 4, 4);
    EXPECT_EQ(line, 17);
    double xyz[3];
    std::memcpy(xyz, p + 8, sizeof xyz);
    EXPECT_EQ(xyz[0], 1.5);
    EXPECT_EQ(xyz[1], -2.25);
    EXPECT_EQ(xyz[2], 30.0);
    sync_record_ended();
    EXPECT_EQ(sync_record_state(), 2);
}

TEST_F(InstanceSyncTest, GoOnAPausedRun) {
    run_state.run_mode = RUN_MODE_REAL;
    EXPECT_EQ(go_on_paused_run(), GO_NOTHING);  // not paused
    run_state.paused = 1;
    EXPECT_EQ(go_on_paused_run(), GO_RESUME_NOW);
    run_state.wait_pending = 1;
    EXPECT_EQ(go_on_paused_run(), GO_NOTHING);  // only the wait ends it
    run_state.wait_pending = 0;
    settings.sync.sync_mode = SYNC_MODE_SYNC;
    settings.sync.sync_total = 2;
    ASSERT_EQ(create_sync_memory(), 1);
    sync_memory.state_block[0] = SYNC_HELD;
    sync_memory.state_block[2] = SYNC_CONTROL_HOLD;
    EXPECT_EQ(go_on_paused_run(), GO_LEFT_TO_TIMER);
    EXPECT_EQ(sync_control_byte(), SYNC_CONTROL_NONE);
    sync_memory.state_block[0] = SYNC_ARRIVED;
    EXPECT_EQ(go_on_paused_run(), GO_RESUME_NOW);
}

}  // namespace
