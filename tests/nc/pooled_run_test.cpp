// Whole runs over the cutting pool, whose moves are cut in batches of stamps, against the
// same runs without the pool: the grid's heights, attribute bytes and line tags, every file
// the run leaves (run log, interference, limit and tool logs, the optimised program and its
// cut data) and the run's outcome must be the same for every band count, also when the run
// ends in the middle of a batch: a rapid into material, a holder interference, an over-load
// or the stop key.
#include <cctype>
#include <map>
#include <string>

#include "tests/nc/run_test_support.h"
#include "workpiece/stamp_batch.h"

namespace {

// The text with its date-and-time stamps ("2026/12/19 09:58:29") blanked: two runs a
// second apart log alike.
std::string without_times(std::string text) {
    static constexpr char SHAPE[] = "dddd/dd/dd dd:dd:dd";
    constexpr std::size_t LENGTH = sizeof SHAPE - 1;
    const auto stamp_at = [&text](std::size_t at) {
        for (std::size_t k = 0; k < LENGTH; ++k) {
            const char c = text[at + k];
            if (SHAPE[k] == 'd' ? !std::isdigit(static_cast<unsigned char>(c)) : c != SHAPE[k])
                return false;
        }
        return true;
    };
    for (std::size_t at = 0; at + LENGTH <= text.size(); ++at) {
        if (stamp_at(at)) text.replace(at, LENGTH, LENGTH, '#');
    }
    return text;
}

struct RunOutcome {
    std::vector<float> heights;
    std::vector<CellAttribute> attributes;
    std::vector<std::int32_t> tags;
    std::map<std::string, std::string> files;  // what the run wrote, by name
    int outcome_reason = 0;
    int stopped = 0;
    long long stamps_cut_ahead = 0;
};

// One run: the definitions, the block and the program, with `bands` cutting threads.
struct RunCase {
    const char* name;
    const char* tools;
    const char* controller;
    double bottom;  // mm, the block's bottom (its top is at 0)
    std::vector<std::string> program;
    int command = RUN_COMMAND_RESULT;
    int batch = 1;  // a batch run of mode 6 (run log, exit code) or a run in the window
    int arbor_check = 0;
    int cut_data = 0;      // [Optimize] CUT-DATA
    int stop_at_pump = 0;  // press the stop key at this pump of a run in the window
};

class PooledRunTest : public RunTest {
  protected:
    RunOutcome run(const RunCase& c, int bands) {
        reset_all();
        for (const auto& entry : std::filesystem::directory_iterator(folder_))
            std::filesystem::remove_all(entry.path());
        load_definitions(c.tools, c.controller, "");
        reset_opt_nc_output();
        settings.optimize.opt_nc = 1;
        settings.optimize.cut_data = c.cut_data;
        check_modes.rapid_check = 1;
        check_modes.arbor_check = c.arbor_check;
        define_settings.cut_thread_count = bands;
        make_block(100, 100, 0, c.bottom, 0.5, 0.25);
        select_program(c.program, "prog.nc");
        if (c.batch) {
            batch_mode = 1;
            batch_request.run_mode = 6;
            batch_request.exit_code_mode = 1;
        }
        static int pumps = 0, stop_at = 0;
        pumps = 0;
        stop_at = c.stop_at_pump;
        if (stop_at > 0) {
            run_shell_hooks.pump_messages = [] {
                if (++pumps == stop_at) platform::set_key_down(define_settings.stop_key, true);
            };
        }
        run_to_end(c.command);
        platform::set_key_down(define_settings.stop_key, false);
        close_run_log();
        reset_opt_nc_output();
        RunOutcome out;
        out.heights = heights();
        out.attributes = attributes();
        out.tags = line_tags();
        out.outcome_reason = machining_run.outcome_reason;
        out.stopped = machining_run.outcome_stopped;
        out.stamps_cut_ahead = stamp_batch.stamps_cut_ahead;
        for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
            const std::string name = entry.path().filename().string();
            if (name != "prog.nc")
                out.files[name] = without_times(read_text(entry.path().string()));
        }
        return out;
    }

    // Every band count leaves what the run without the pool leaves; the pool cut batches.
    void expect_pooled_runs_equal(const RunCase& c) {
        SCOPED_TRACE(c.name);
        const RunOutcome single = run(c, 0);
        EXPECT_EQ(single.stamps_cut_ahead, 0);
        for (const int bands : {1, 2, 3, 4, 8, 15}) {
            SCOPED_TRACE(testing::Message() << "bands " << bands);
            const RunOutcome pooled = run(c, bands);
            EXPECT_TRUE(pooled.heights == single.heights);
            EXPECT_TRUE(pooled.attributes == single.attributes);
            EXPECT_TRUE(pooled.tags == single.tags);
            EXPECT_EQ(pooled.outcome_reason, single.outcome_reason);
            EXPECT_EQ(pooled.stopped, single.stopped);
            EXPECT_EQ(pooled.files, single.files);
            if (bands >= 2) {
                EXPECT_GT(pooled.stamps_cut_ahead, 0);
            }
        }
    }
};

TEST_F(PooledRunTest, RapidIntoMaterialEndsTheRunInsideABatch) {
    // The rapid starts 20 mm off the block at Z-1 and meets the block at its 68th stamp,
    // inside its second batch; the rapid check ends the run there.
    RunCase c{"rapid",
              "run_tools.ttl",
              "run_plain.ctl",
              -30,
              {"T2 M06", "G00 X-20 Y30 Z5", "G01 Z-1 F500", "G01 X40", "G00 Z5", "G00 X70 Y-20",
               "G00 Z-1", "G00 Y90", "G00 Z5", "M30"}};
    expect_pooled_runs_equal(c);
    const RunOutcome single = run(c, 0);
    EXPECT_NE(single.outcome_reason, 0);
    EXPECT_NE(single.files.at("kirnex.log").find("(8) - "), std::string::npos)
        << single.files.at("kirnex.log");
    EXPECT_EQ(height_at(70, 10), 0.0f);  // beyond the stamp that ended the run
    EXPECT_LT(height_at(70, 0), 0.0f);
}

TEST_F(PooledRunTest, HolderInterferenceEndsTheRunInsideABatch) {
    // The cutter passes 14 mm beside the block, its holder (20 mm from the axis, 50 mm above
    // the tip) reaches over it from the 41st stamp on.
    RunCase c{"holder",
              "run_holder_tools.ttl",
              "run_plain.ctl",
              -80,
              {"T1", "G00 X-14 Y-30 Z5", "G00 Z-55", "G01 Y130 F300", "G00 Z5", "M30"}};
    c.arbor_check = 3;
    expect_pooled_runs_equal(c);
    EXPECT_NE(run(c, 0).outcome_reason, 0);
}

TEST_F(PooledRunTest, StopKeyEndsTheRunInsideABatch) {
    // A run in the window (mode 3 draws nothing per stamp): the stop key goes down at the
    // 150th pump (one before each stamp).
    RunCase c{"stop key",
              "run_tools.ttl",
              "run_plain.ctl",
              -30,
              {"G00 X-10 Y50 Z5", "G01 Z-2 F600", "G01 X110", "G00 Z5", "M30"}};
    c.batch = 0;
    c.stop_at_pump = 150;
    expect_pooled_runs_equal(c);
    const RunOutcome single = run(c, 0);
    EXPECT_EQ(single.stopped, 1);
    // The plunge's 28 stamps and the moves' own pumps come first: the slot's 94th stamp of
    // 0.25 mm from X-10, its second batch's 30th, is the last.
    EXPECT_DOUBLE_EQ(run_state.stop_position[0], 13.5);
    EXPECT_LT(height_at(10, 50), -1.0f);
    EXPECT_EQ(height_at(20, 50), 0.0f);
}

TEST_F(PooledRunTest, OverloadEndsTheRunAndLoggedLimitsAreTheSame) {
    RunCase limit{"LIMIT",
                  "run_tools.ttl",
                  "run_plain.ctl",
                  -30,
                  {"T5 M06", "G00 X-10 Y50 Z5", "G01 Z-1 F600", "G01 X40", "G01 Z-6", "G01 X110",
                   "G00 Z5", "M30"}};
    expect_pooled_runs_equal(limit);
    EXPECT_NE(run(limit, 0).outcome_reason, 0);
    RunCase logged = limit;
    logged.name = "LIMITP";
    logged.program[0] = "T3 M06";
    expect_pooled_runs_equal(logged);
    const RunOutcome single = run(logged, 0);
    EXPECT_EQ(single.outcome_reason, 0);
    ASSERT_EQ(single.files.count("limitp.txt"), 1u);
    EXPECT_GT(single.files.at("limitp.txt").size(), 100u);
}

TEST_F(PooledRunTest, OptimisingRunWritesTheSameProgramAndCutData) {
    const std::string example = read_text(std::string(KIRNEX_FIXTURES) + "/opt_example.nc");
    std::vector<std::string> program;
    std::istringstream lines(example);
    for (std::string line; std::getline(lines, line);) program.push_back(line);
    RunCase c{"optimise", "opt_tools.ttl", "opt_eor.ctl", -30, program, RUN_COMMAND_OPTIMIZE};
    c.cut_data = 1;
    expect_pooled_runs_equal(c);
    const RunOutcome single = run(c, 0);
    EXPECT_GT(single.files.at("OPTNC.NC").size(), 100u);
    EXPECT_GT(single.files.at("CUTDATA.TXT").size(), 1000u);
}

}  // namespace
