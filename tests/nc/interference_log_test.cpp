// The pause-or-abort decision after an interfering stamp and the two interference logs,
// byte for byte.
#include "nc/interference_log.h"

#include <gtest/gtest.h>

#include "tests/nc/run_logs_test_folder.h"

namespace {

// The dashed line has no newline of its own, so every expected entry below begins with "\n". For
// the first entry that ends the dashes; for a later one it follows the newline of the entry before
// and leaves a blank line between the two.
constexpr const char* HEADER = "<<< INTERFERENCE INFORMATION >>>\n--------------";
constexpr const char* HEADER2 = "<<< INTERFERENCE2 INFORMATION >>>\n--------------";

// Plays the part of the run without cutting anything. A test fills in the check modes, the move
// and the stamp result by hand, calls collect_interference_flags as a stamp would, calls
// write_interference_entry as the end of a move would, and then compares the whole file. The block
// named in an entry is whatever at_block set last.
class InterferenceLogTest : public RunLogsTest {
  protected:
    void SetUp() override {
        RunLogsTest::SetUp();
        // Comes after the shared set-up so that these values are the ones each test starts from.
        base_state();
    }
    // No check aborts or pauses (each test picks its own); a stamp that removed material
    // with the spindle running at 3000 rpm.
    static void base_state() {
        // Everything is reset before anything is assigned because the table test calls this again
        // between its cases; spindle limits or contacts left from one case would otherwise change
        // the kind found in the next.
        reset_interference_log();
        reset_check_modes();
        reset_stamp_result();
        reset_define_settings();
        reset_current_move();
        // Switched off explicitly after the reset, so that only the check a test turns on can
        // decide its outcome.
        check_modes.rapid_check = 0;
        check_modes.arbor_check = 0;
        // Without removed material nothing counts as interference: AbortModeChecks clears this
        // flag at its end and the pending result drops to 0.
        stamp_result.material_removed = 1;
        current_move.spindle = 1;
        // The limit cases are built around 3000: a minimum of 4000 makes it too low, a maximum of
        // 2000 or 2500 too high.
        nc_modal_state.spindle_speed = 3000.0;
    }
    // A feed move (spindle running) that cut material.
    static void feed_move(double feed) {
        // A linear move keeps the G00 reason out of the result, although rapid_check can still
        // fire on the feed, as the "too fast" case shows.
        current_move.type = MOVE_LINEAR;
        current_move.feed = feed;
    }
};

// "G00 X50 Y50 Z5 / G00 Z-2 / G00 Z5": the rapid plunge of line 2 cuts material.
TEST_F(InterferenceLogTest, RapidPlungeInAbortModeEndsTheRunWithoutAnEntry) {
    // Value 1 makes the rapid check end the run; value 2, used in the next test for the same
    // plunge, makes it pause.
    check_modes.rapid_check = 1;
    current_move.type = MOVE_RAPID;
    at_block(2, "G00 Z-2");
    ASSERT_EQ(open_run_log(), 1);
    write_run_log_line("/work/rapid.nc");
    run_state.run_log_active = 1;
    batch_mode = 1;

    // Reports interference that must end the run. The same plunge in pause mode gives 0 here.
    EXPECT_EQ(interference_pending(), 1);
    EXPECT_NE(collect_interference_flags(), 0);  // the run ends
    EXPECT_EQ(run_state.interference_pause, INTERFERENCE_PAUSE_NONE);
    report_nc_error(0, run_state.run_log_active, "/work/rapid.nc", 1);
    // Closing writes an entry that is still pending, so it has to happen before the check that no
    // file exists; an aborting check must leave nothing pending.
    close_interference_log();
    close_run_log();

    EXPECT_FALSE(exists(path("interference.txt")));
    const std::string log = read_text(path(RUN_LOG_FILE_NAME));
    const std::string tail = "/work/rapid.nc(2) - The tool was dameged. (G00 interference)\n";
    // Guards the substr below: with a log shorter than the tail the unsigned subtraction would
    // wrap round and substr would throw.
    ASSERT_GE(log.size(), tail.size());
    EXPECT_EQ(log.substr(log.size() - tail.size()), tail);
}

TEST_F(InterferenceLogTest, RapidPlungeInPauseModeWritesOneEntryAndPausesOnce) {
    check_modes.rapid_check = 2;
    current_move.type = MOVE_RAPID;
    at_block(2, "G00 Z-2");
    batch_mode = 1;

    EXPECT_EQ(interference_pending(), 0);
    EXPECT_EQ(collect_interference_flags(), 0);  // the run goes on
    // The state moves from none to pending when a stamp is collected and to written when the entry
    // goes out; consume_interference_pause then reports the pause a single time.
    EXPECT_EQ(run_state.interference_pause, INTERFERENCE_PAUSE_PENDING);
    write_interference_entry();  // end of the move
    EXPECT_EQ(run_state.interference_pause, INTERFERENCE_PAUSE_WRITTEN);

    // the run calls it after every later move; nothing new was found
    at_block(3, "G00 Z5");
    // Block 3 is current now, so an entry written without a new stamp would show in the file as
    // "3:G00 Z5".
    write_interference_entry();
    write_interference_entry();
    EXPECT_EQ(consume_interference_pause(), 1);
    EXPECT_EQ(consume_interference_pause(), 0);  // the next block does not pause again
    close_interference_log();

    EXPECT_EQ(read_text(path("interference.txt")),
              std::string(HEADER) + "\nRAPID(G00)\n2:G00 Z-2\n");
    EXPECT_EQ(platform::recorded_call_starts_with("shell_open"), 0);  // batch mode
}

TEST_F(InterferenceLogTest, EachInterferenceGetsItsOwnEntry) {
    // Value 4 is the pause mode of the arbor check; value 3, used further down, is its abort mode.
    check_modes.arbor_check = 4;
    check_modes.rapid_check = 2;
    feed_move(500.0);
    stamp_result.holder_contact = 1;
    at_block(7, "G01 X10");
    EXPECT_EQ(collect_interference_flags(), 0);
    write_interference_entry();
    EXPECT_EQ(consume_interference_pause(), 1);

    // Replacing the whole result drops the holder contact, so ARBOR cannot appear again in the
    // second entry; the removed material must then be set anew for the stamp to count.
    stamp_result = StampResult{};
    stamp_result.material_removed = 1;
    stamp_result.shank_contact = 1;
    // A rapid move with a shank contact has two reasons at once. They share one entry, joined by "
    // + " with the G00 reason first.
    current_move.type = MOVE_RAPID;
    at_block(9, "G00 X20");
    EXPECT_EQ(collect_interference_flags(), 0);
    write_interference_entry();
    close_interference_log();

    EXPECT_EQ(read_text(path("interference.txt")),
              std::string(HEADER) + "\nARBOR\n7:G01 X10\n" + "\nRAPID(G00) + TAPER\n9:G00 X20\n");
    // Outside batch mode, closing a log that has entries opens it in the viewer, once however many
    // entries it holds.
    EXPECT_EQ(platform::recorded_call_starts_with("shell_open interference.txt"), 1);
}

TEST_F(InterferenceLogTest, WithoutAPauseTheEntriesStillComeOncePerInterference) {
    // a logging batch run never takes the pause: the state stays "written"
    check_modes.length_check = 3;
    feed_move(500.0);
    stamp_result.length_contact = 1;
    at_block(3, "G01 Z-5");
    collect_interference_flags();
    collect_interference_flags();  // two stamps of one move
    write_interference_entry();
    at_block(4, "G01 X5");
    // The state is still "written" from block 3 because nobody consumed the pause. A new stamp
    // must arm a new entry all the same, or block 4 would be missing from the file.
    collect_interference_flags();
    write_interference_entry();
    at_block(5, "G01 X6");  // a move that did not interfere
    // The length contact is still set in the stamp result, but no stamp was collected for block 5,
    // so nothing is written.
    write_interference_entry();
    close_interference_log();
    EXPECT_EQ(read_text(path("interference.txt")),
              std::string(HEADER) + "\nOVER LENGTH\n3:G01 Z-5\n" + "\nOVER LENGTH\n4:G01 X5\n");
}

TEST_F(InterferenceLogTest, EntryInASubProgramNamesIt) {
    check_modes.tip_check = 3;
    feed_move(500.0);
    stamp_result.tip_contact = 1;
    at_block(20, "G01 Z-1");
    // The depth is also the index of the current level. The entry takes name and line from there,
    // giving "O1000:3" where a main program entry would give the line number alone.
    subprogram_stack.depth = 1;
    subprogram_stack.levels[1].name = "O1000";
    subprogram_stack.levels[1].line = 3;
    collect_interference_flags();
    close_interference_log();  // writes the pending entry
    EXPECT_EQ(read_text(path("interference.txt")),
              std::string(HEADER) + "\nOVER CHIP\nO1000:3:G01 Z-1\n");
}

// One row of the kind table. The set-up is a plain function pointer, so its lambdas capture
// nothing and work on the global records; the entry is the expected kind line.
struct KindCase {
    const char* name;
    void (*set_up)();
    const char* entry;
};

TEST_F(InterferenceLogTest, KindOfEachPauseModeCheck) {
    // The first two rows set the holder contact too, which pins the precedence: the shank or the
    // contact beyond the holder is named and ARBOR is left out.
    const KindCase cases[] = {
        {"shank",
         [] {
             check_modes.arbor_check = 4;
             stamp_result.shank_contact = 1;
             stamp_result.holder_contact = 1;
         },
         "TAPER"},
        {"beyond holder",
         [] {
             check_modes.arbor_check = 4;
             stamp_result.beyond_holder_contact = 1;
             stamp_result.holder_contact = 1;
         },
         "ATTATCHMENT"},
        {"holder",
         [] {
             check_modes.arbor_check = 4;
             stamp_result.holder_contact = 1;
         },
         "ARBOR"},
        {"too fast",
         [] {
             check_modes.rapid_check = 2;
             // Equality is enough: a feed of 8000 against a rapid feedrate of 8000 already counts
             // as too fast, even on a linear move.
             define_settings.rapid_feedrate = 8000.0;
             current_move.feed = 8000.0;
         },
         "TOO FAST"},
        {"spindle stopped",
         [] {
             check_modes.spindle_check = 2;
             // The programmed speed is still 3000; the stopped spindle alone gives this kind.
             current_move.spindle = 0;
         },
         "SPINDLE"},
        {"low spindle",
         [] {
             check_modes.spindle_check = 2;
             check_modes.spindle_limits_given = 1;
             check_modes.spindle_min = 4000.0;
             check_modes.spindle_max = 9000.0;
         },
         "LOW SPINDLE"},
        {"over spindle",
         [] {
             check_modes.spindle_check = 2;
             check_modes.spindle_limits_given = 1;
             check_modes.spindle_min = 100.0;
             check_modes.spindle_max = 2000.0;
         },
         "OVER SPINDLE"},
    };
    for (const KindCase& c : cases) {
        base_state();
        feed_move(500.0);
        // Has to come after base_state and feed_move, because some rows override the feed or the
        // spindle that those two set.
        c.set_up();
        EXPECT_EQ(collect_interference_flags(), 0) << c.name;
        // Set after the stamp was collected and still named in the entry: the block is read when
        // the entry is written, so a caller must write before it moves on to the next block.
        at_block(1, "X1");
        write_interference_entry();
        close_interference_log();
        EXPECT_EQ(read_text(path("interference.txt")),
                  std::string(HEADER) + "\n" + c.entry + "\n1:X1\n")
            << c.name;
        // Removed so that a case which writes nothing cannot read the file of the case before it.
        std::filesystem::remove(path("interference.txt"));
    }
}

TEST_F(InterferenceLogTest, RunEndsWhenThePauseModeChecksDoNotExplainTheInterference) {
    feed_move(500.0);
    stamp_result.holder_contact = 1;
    EXPECT_EQ(collect_interference_flags(), 1);  // no check pauses
    // A pausing check excuses only interference it found itself; the holder contact remains
    // unexplained and ends the run.
    check_modes.length_check = 3;                // pauses, but did not fire
    EXPECT_EQ(collect_interference_flags(), 1);
    EXPECT_EQ(run_state.interference_pause, INTERFERENCE_PAUSE_NONE);

    stamp_result.length_contact = 1;
    run_state.overload = 1;  // an over-load always ends the run
    EXPECT_EQ(collect_interference_flags(), 1);
    run_state.overload = 0;
    // Both contacts are now set. The aborting arbor check outweighs the pausing length check.
    check_modes.arbor_check = 3;  // an abort-mode contact at the same stamp
    EXPECT_EQ(collect_interference_flags(), 1);
    // The holder contact is still there, but with its check off and the length check accounting
    // for the stamp the run may go on.
    check_modes.arbor_check = 0;
    EXPECT_EQ(collect_interference_flags(), 0);
}

TEST_F(InterferenceLogTest, AbortModeChecks) {
    feed_move(500.0);
    EXPECT_EQ(interference_pending(), 0);
    check_modes.arbor_check = 3;
    stamp_result.beyond_holder_contact = 1;
    EXPECT_EQ(interference_pending(), 1);
    reset_check_modes();
    // The contact from the first half stays set, so the arbor check must be off again for the
    // spindle check to be tested alone.
    check_modes.rapid_check = 0;
    check_modes.arbor_check = 0;
    check_modes.spindle_check = 1;
    EXPECT_EQ(interference_pending(), 0);  // spindle running, no limits
    check_modes.spindle_limits_given = 1;
    check_modes.spindle_min = 100.0;
    check_modes.spindle_max = 2500.0;
    EXPECT_EQ(interference_pending(), 1);
    stamp_result.material_removed = 0;
    EXPECT_EQ(interference_pending(), 0);
}

TEST_F(InterferenceLogTest, ExistingInterference2FileTakesOneLinePerStamp) {
    // The presence of the file is what turns this log on; its old contents are replaced, as the
    // comparison at the end shows.
    write_text(path("interference2.txt"), "old contents\n");
    check_modes.rapid_check = 2;
    check_modes.length_check = 3;
    feed_move(500.0);
    stamp_result.length_contact = 1;
    const double p1[3] = {1.0, 2.0, -0.5};
    const double p2[3] = {1.5, 2.0, -0.5};
    const double p3[3] = {3.0, 2.25, -1.0};

    at_block(5, "G01 X1.5 Z-0.5");
    open_interference2_log();
    EXPECT_EQ(interference_log.interference2_mode, 1);
    write_interference2_entry();
    // The two numbers come out as "1/2" in front of the position. No flags have been collected
    // yet, so the kind on the line does not depend on that call.
    write_interference2_position(1, 2, p1);
    collect_interference_flags();
    open_interference2_log();  // already open: kept
    // Still block 5, so no second heading is written: both LENGTH lines stand under one "5:G01
    // X1.5 Z-0.5".
    write_interference2_entry();
    write_interference2_position(2, 2, p2);
    collect_interference_flags();
    write_interference_entry();  // nothing goes to interference.txt
    // The length contact remains set, so the line carries both kinds, joined here by "+" without
    // the spaces that interference.txt uses.
    current_move.type = MOVE_RAPID;
    at_block(6, "G00 X3 Y2.25 Z-1");
    write_interference2_entry();
    write_interference2_position(1, 1, p3);
    close_interference_log();

    EXPECT_FALSE(exists(path("interference.txt")));
    EXPECT_EQ(read_text(path("interference2.txt")),
              std::string(HEADER2) +
                  "\n5:G01 X1.5 Z-0.5\nLENGTH:1/2:X1.000000Y2.000000Z-0.500000\n" +
                  "LENGTH:2/2:X1.500000Y2.000000Z-0.500000\n" +
                  "\n6:G00 X3 Y2.25 Z-1\nRAPID(G00)+LENGTH:1/1:X3.000000Y2.250000Z-1.000000\n");
    EXPECT_EQ(platform::recorded_call_starts_with("shell_open interference2.txt"), 1);
}

TEST_F(InterferenceLogTest, WithoutInterference2FileNothingIsOpened) {
    open_interference2_log();
    EXPECT_EQ(interference_log.interference2_mode, 0);
    EXPECT_EQ(interference_log.file, nullptr);
    write_interference2_entry();
    close_interference_log();
    EXPECT_FALSE(exists(path("interference2.txt")));
    EXPECT_EQ(platform::recorded_call_starts_with("shell_open"), 0);
}

TEST_F(InterferenceLogTest, QuietCheckLogsKeepTheViewerClosed) {
    check_modes.length_check = 3;
    feed_move(500.0);
    stamp_result.length_contact = 1;
    at_block(1, "Z-1");
    batch_request.quiet_check_logs = 1;
    // No entry is written by hand: closing writes the pending one. The quiet setting holds back
    // only the viewer, not the file.
    collect_interference_flags();
    close_interference_log();
    EXPECT_TRUE(exists(path("interference.txt")));
    EXPECT_EQ(platform::recorded_call_starts_with("shell_open"), 0);
}

TEST_F(InterferenceLogTest, ForgettingAnOpenLogKeepsWhatWasWritten) {
    check_modes.length_check = 3;
    feed_move(500.0);
    stamp_result.length_contact = 1;
    at_block(1, "Z-1");
    collect_interference_flags();
    write_interference_entry();
    // Drops the log without opening the viewer. The text is read back straight away, so it must
    // have reached the file by then.
    forget_interference_log();
    EXPECT_EQ(interference_log.file, nullptr);
    EXPECT_EQ(run_state.interference_pause, INTERFERENCE_PAUSE_NONE);
    EXPECT_EQ(read_text(path("interference.txt")), std::string(HEADER) + "\nOVER LENGTH\n1:Z-1\n");
    EXPECT_EQ(platform::recorded_call_starts_with("shell_open"), 0);
}

}  // namespace
