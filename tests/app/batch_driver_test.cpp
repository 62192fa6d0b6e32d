// The batch driver against a scripted main window on the headless shell: the commands it
// sends for each kind of request, when it ends the program, the run log it leaves and the
// exit code, with a fixed clock for the run log.
#include "app/batch_driver.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/command_table.h"
#include "app/main_window_state.h"
#include "app/menu_command.h"
#include "app/run_commands.h"
#include "app/work_paths.h"
#include "definitions/batch_request.h"
#include "definitions/define_settings.h"
#include "definitions/run_log.h"
#include "definitions/settings_records.h"
#include "nc/machining_run.h"
#include "nc/modal_state.h"
#include "nc/optimised_nc.h"
#include "nc/run_state.h"
#include "platform/shell/headless.h"
#include "platform/shell/message_ids.h"
#include "platform/shell/messages.h"
#include "platform/shell/shell_clock.h"
#include "platform/shell/timers.h"
#include "platform/shell/windows.h"
#include "platform/switches.h"
#include "workpiece/height_grid.h"
#include "workpiece/model_rotation.h"

namespace {

using platform::LParam;
using platform::LResult;
using platform::WindowId;
using platform::WParam;

void fixed_clock(std::tm& now) {
    now = std::tm{};
    now.tm_year = 2024 - 1900;
    now.tm_mon = 0;
    now.tm_mday = 2;
    now.tm_hour = 3;
    now.tm_min = 4;
    now.tm_sec = 5;
}
constexpr const char* STAMP = "2024/01/02 03:04:05：";

// What the scripted main window does with each command, and what it received.
struct Script {
    std::map<int, std::function<void(LParam)>> handlers;
    std::function<void(unsigned)> on_timer;  // WM_TIMER with the timer id
    std::vector<std::string> received;  // "32784(0)", "paint", "timer 5", "destroy"
};
Script script;

LResult scripted_proc(WindowId w, unsigned message, WParam wparam, LParam lparam) {
    if (message == platform::WM_COMMAND) {
        const int id = static_cast<int>(wparam & 0xFFFF);
        script.received.push_back(std::to_string(id) + "(" + std::to_string(lparam) + ")");
        const auto handler = script.handlers.find(id);
        if (handler != script.handlers.end()) handler->second(lparam);
        return 0;
    }
    if (message == platform::WM_PAINT) script.received.push_back("paint");
    if (message == platform::WM_TIMER) {
        script.received.push_back("timer " + std::to_string(wparam));
        if (script.on_timer) script.on_timer(static_cast<unsigned>(wparam));
        return 0;
    }
    if (message == platform::WM_DESTROY) script.received.push_back("destroy");
    return platform::default_window_proc(w, message, wparam, lparam);
}

// Handlers that do what the real commands leave behind.
void makes_workpiece(LParam) {
    height_grid.allocated = 1;
    height_grid.state = MODEL_STATE_UNCUT;
}
void reports_success(LParam) {
    batch_request.command_result = 1;
}
// A run of mode 5 or more opens the run log and starts its entry.
void run_starts_entry(LParam) {
    open_run_log();
    write_run_log_line(batch_request.nc_file);
}
// The selection of a missing program in a batch run: error 101, its entry, the end.
void selection_finds_nothing(LParam) {
    nc_modal_state.error_code = 101;
    write_run_log_entry(batch_request.nc_file, " - The NC data does not exist.");
    platform::destroy_window(main_window_state.main_window);
}
// What the run command leaves at a pause (wait: a wait file holds it) and at the end.
void pause_run(int wait) {
    run_state.run_mode = RUN_MODE_RESULT;
    run_state.paused = 1;
    run_state.wait_pending = wait;
    run_command_state.run_idle = 0;
}
void end_run() {
    run_state.run_mode = RUN_MODE_IDLE;
    run_state.paused = 0;
    run_command_state.run_idle = 1;
}
// The run's command posted again, as the G key or timer 5 does.
void post_run_again() {
    platform::post_message(main_window_state.main_window, platform::WM_COMMAND, CMD_RUN_RESULT, 0);
}
constexpr unsigned RUN_WATCH = 5;  // timer 5 of the main window

void not_connected(int id) {
    command_dispatch_state.last_command = id;
    command_dispatch_state.last_not_connected = 1;
}

class BatchDriverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_cwd_ = std::filesystem::current_path();
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kirnex_batch_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        std::filesystem::current_path(folder_);
        std::ofstream("prog.nc") << "G0X0\n";
        std::ofstream("m.dmf") << "x";
        reset_records();
    }
    void TearDown() override {
        reset_records();
        std::filesystem::current_path(saved_cwd_);
        std::filesystem::remove_all(folder_);
    }
    void reset_records() {
        platform::reset_shell();
        reset_batch_request();
        reset_define_settings();
        reset_settings();
        reset_model_rotation();
        reset_command_line_plugins();
        reset_main_window_state();
        reset_command_dispatch();
        reset_work_file_paths();
        reset_batch_driver();
        reset_run_log();
        reset_run_state();
        reset_machining_run();
        reset_run_commands();
        reset_opt_nc_output();
        run_log.local_time = fixed_clock;
        nc_modal_state.error_code = 0;
        height_grid.allocated = 0;
        height_grid.state = MODEL_STATE_NONE;
        block_box = BlockBox{};
        batch_mode = 0;
        english_ui = 1;
        script = Script{};
        platform::use_virtual_clock(true);
    }

    // Parses the command line, makes the scripted main window and runs the driver.
    void drive(const std::string& command_line) {
        parse_command_line(command_line);
        platform::WindowCreate c;
        c.proc = scripted_proc;
        main_window_state.main_window = platform::create_window(c);
        ASSERT_NE(main_window_state.main_window, 0u);
        run_batch_commands();
    }
    bool ended() const { return platform::is_window(main_window_state.main_window) == 0; }
    static std::string read_text(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::filesystem::path saved_cwd_;
    std::filesystem::path folder_;
};

using Commands = std::vector<std::string>;

TEST_F(BatchDriverTest, RequestsSendTheirCommandsInOrder) {
    struct Case {
        const char* command_line;
        Commands expected;
        bool ends;
    };
    const Case cases[] = {
        // Only the first pending operation is carried out: the offset, not the merge.
        {"-D m.dmf -XON0.5 -XAH ref -O out.stl",
         {"32784(0)", "paint", "32788(1)", "32786(2)", "destroy"},
         true},
        {"-D m -XR3 -O out.WRL,z", {"32784(0)", "paint", "32826(3)", "32786(6)", "destroy"}, true},
        {"-D m -XPC -O o", {"32784(0)", "paint", "32790(0)", "32786(1)", "destroy"}, true},
        {"-D m.dmf -O out.STL,b", {"32784(0)", "32786(3)", "destroy"}, true},
        {"-D(100,100,30,0,0,0) -X6 -O out.DMF prog.nc",
         {"32784(0)", "32771(0)", "32776(0)", "32786(1)", "destroy"},
         true},
        {"-X4 prog.nc", {"32771(0)", "32776(0)"}, false},
        {"-X3f prog.nc", {"32771(0)", "32881(0)"}, false},
        {"-X4s2 prog.nc", {"32771(0)", "32942(0)"}, false},
        {"-X5f prog.nc", {"32771(0)", "32882(0)", "destroy"}, true},
        {"-X7 prog.nc", {"32771(0)", "32831(0)", "destroy"}, true},
        {"-VA -X4 prog.nc", {"32771(0)", "32776(0)", "32773(0)"}, false},
        {"-VA -X4n prog.nc", {"32771(0)", "32776(0)", "32773(1)"}, false},
        {"-V -X2 prog.nc", {"32771(0)", "32773(0)", "32774(0)"}, false},
        {"-V5 prog.nc", {"32771(0)", "32773(1)", "destroy"}, true},
        // Batch mode where the Parts would leave the window open: nobody could close it.
        {"-X6 -X4 prog.nc", {"32771(0)", "32776(0)", "destroy"}, true},
        {"-D m -XR2", {"32784(0)", "destroy"}, true},
        {"-X1 prog.nc", {"32771(0)"}, false},
    };
    for (const Case& c : cases) {
        reset_records();
        script.handlers[CMD_LOAD_WORK] = makes_workpiece;
        script.handlers[CMD_SELECT_NC] = makes_workpiece;
        script.handlers[CMD_SAVE_WORK] = reports_success;
        script.handlers[CMD_RUN_OPTIMIZE] = [](LParam) {  // the run writes its program
            opt_nc_output.nc_path = "OPTNC.NC";
        };
        drive(c.command_line);
        EXPECT_EQ(script.received, c.expected) << c.command_line;
        EXPECT_EQ(ended(), c.ends) << c.command_line;
        EXPECT_EQ(main_window_state.exit_code, 0) << c.command_line;
        EXPECT_EQ(batch_driver_state.failed, 0) << c.command_line;
    }
}

TEST_F(BatchDriverTest, MissingProgramLeavesOneLogLinePerRunAndFails) {
    // Whether the selection writes the entry itself or only reports the error, the log
    // gets one line naming the program as given, and the exit code is not 0.
    const std::function<void(LParam)> selections[] = {
        selection_finds_nothing, [](LParam) { nc_modal_state.error_code = 101; }};
    const std::string line = std::string(STAMP) + "missing.nc - The NC data does not exist.\n";
    std::string expected_log;
    for (const auto& selection : selections) {
        reset_records();
        script.handlers[CMD_SELECT_NC] = selection;
        settings.folders.log_dir = "logs";  // [OUTPUTdata] Target_LOGdir=logs, folder absent
        drive("-X6 missing.nc");
        expected_log += line;
        EXPECT_EQ(read_text("logs/kirnex.log"), expected_log);
        EXPECT_EQ(script.received.front(), "32771(0)");
        EXPECT_EQ(script.received.back(), "destroy");
        EXPECT_EQ(script.received.size(), 2u);  // no run after the failed selection
        EXPECT_EQ(main_window_state.exit_code, -1);
        EXPECT_TRUE(ended());
    }
}

TEST_F(BatchDriverTest, FailuresEndWithAnEntryAndANonZeroExitCode) {
    struct Case {
        const char* command_line;
        std::function<void()> prepare;
        const char* log;
    };
    const Case cases[] = {
        {"-D missing -XR2 -O o", [] {}, "missing.DMF - The Work data does not exist.\n"},
        {"-D m.dmf -XR2 -O o", [] {}, "m.dmf - The Work data could not be loaded.\n"},
        {"-D m.dmf -XR2 -O o",
         [] {
             script.handlers[CMD_LOAD_WORK] = makes_workpiece;
             script.handlers[CMD_ROTATE_MIRROR] = [](LParam) { batch_request.command_result = 0; };
         },
         "m.dmf - The workpiece operation failed.\n"},
        {"-D m.dmf -O o.stl",
         [] {
             script.handlers[CMD_LOAD_WORK] = makes_workpiece;
             script.handlers[CMD_SAVE_WORK] = [](LParam) { batch_request.command_result = 0; };
         },
         "m.dmf - The workpiece could not be saved.\n"},
        // The run's entry is open when the save is refused: the reason ends that entry.
        {"-X6 -O out.dmf prog.nc", [] { script.handlers[CMD_RUN_RESULT] = run_starts_entry; },
         "prog.nc - There is no workpiece to save.\n"},
        {"-X6 prog.nc",
         [] { script.handlers[CMD_RUN_RESULT] = [](LParam) { not_connected(CMD_RUN_RESULT); }; },
         "prog.nc - This command is not available.\n"},
        {"-X6 prog.nc",
         [] { script.handlers[CMD_SELECT_NC] = [](LParam) { nc_modal_state.error_code = 3; }; },
         "prog.nc - The NC data has an error.\n"},
    };
    for (const Case& c : cases) {
        reset_records();
        c.prepare();
        drive(c.command_line);
        EXPECT_EQ(read_text("kirnex.log"), std::string(STAMP) + c.log) << c.command_line;
        EXPECT_EQ(main_window_state.exit_code, -1) << c.command_line;
        EXPECT_EQ(batch_driver_state.failed, 1) << c.command_line;
        EXPECT_TRUE(ended()) << c.command_line;
        EXPECT_EQ(run_log.stream, nullptr) << c.command_line;
        std::filesystem::remove("kirnex.log");
    }
}

TEST_F(BatchDriverTest, RunOfModeSixEndsItsEntryAndRunsOnce) {
    script.handlers[CMD_LOAD_WORK] = makes_workpiece;
    script.handlers[CMD_RUN_RESULT] = run_starts_entry;
    script.handlers[CMD_SAVE_WORK] = reports_success;
    drive("-D(100,100,30,0,0,0) -X6 -O out.DMF prog.nc");
    EXPECT_EQ(read_text("kirnex.log"), std::string(STAMP) + "prog.nc\n");
    EXPECT_EQ(work_file_paths.output_path, "out.DMF");
    EXPECT_EQ(batch_request.output_type, OUTPUT_NONE);
    EXPECT_EQ(main_window_state.exit_code, 0);
    const std::size_t sent = script.received.size();
    run_batch_commands();
    EXPECT_EQ(script.received.size(), sent);
}

TEST_F(BatchDriverTest, InteractiveRunKeepsTheWindowWhenTheSaveIsRefused) {
    drive("-X4 -O out.dmf prog.nc");  // the run leaves no workpiece
    EXPECT_FALSE(ended());
    EXPECT_EQ(main_window_state.exit_code, 0);
    EXPECT_EQ(platform::recorded_call_starts_with("message_box KIRNEX | There is no workpiece"), 1);
    EXPECT_FALSE(std::filesystem::exists("kirnex.log"));
}

TEST_F(BatchDriverTest, WindowedRunIsWaitedForThroughItsPauses) {
    // -X5 with a window: the run pauses at a stop block, the user resumes it two seconds
    // later; only then are the workpiece saved and the program ended.
    int calls = 0;
    script.handlers[CMD_LOAD_WORK] = makes_workpiece;
    script.handlers[CMD_SAVE_WORK] = reports_success;
    script.handlers[CMD_RUN_RESULT] = [&calls](LParam) {
        if (++calls > 1) return end_run();
        pause_run(0);
        platform::set_timer(main_window_state.main_window, 99, 2000);
    };
    script.on_timer = [](unsigned id) {
        platform::kill_timer(main_window_state.main_window, id);
        post_run_again();
    };
    drive("-D(100,100,30,0,0,0) -X5 -O out.DMF prog.nc");
    const Commands expected = {"32784(0)", "32771(0)", "32776(0)", "timer 99",
                               "32776(0)", "32786(1)", "destroy"};
    EXPECT_EQ(script.received, expected);
    EXPECT_EQ(run_state.run_mode, RUN_MODE_IDLE);
    EXPECT_EQ(main_window_state.exit_code, 0);
    EXPECT_EQ(batch_driver_state.failed, 0);
}

TEST_F(BatchDriverTest, BatchRunPausedWhereNothingCanResumeItIsAbandoned) {
    // In batch mode nobody presses G and timer 5 only blinks: a stop-block pause, at once
    // or after a wait file released the run, ends the run and fails the batch. Without
    // the abandonment the driver would wait for ever.
    struct Case {
        bool wait_first;
        Commands expected;
    };
    const Case cases[] = {
        {false, {"32771(0)", "32776(0)", "destroy"}},
        {true, {"32771(0)", "32776(0)", "timer 5", "32776(0)", "destroy"}},
    };
    for (const Case& c : cases) {
        reset_records();
        int calls = 0;
        const bool wait_first = c.wait_first;
        script.handlers[CMD_RUN_RESULT] = [&calls, wait_first](LParam) {
            const platform::WindowId w = main_window_state.main_window;
            if (++calls == 1) run_starts_entry(0);
            if (wait_first && calls == 1) {
                pause_run(1);  // a WAIT M-code: timer 5 watches the wait file
                platform::set_timer(w, RUN_WATCH, 100);
                return;
            }
            pause_run(0);  // a stop block: timer 5 blinks
            platform::set_timer(w, RUN_WATCH, 500);
        };
        script.on_timer = [](unsigned) {
            if (!run_state.wait_pending) return;
            run_state.wait_pending = 0;  // the wait file is gone
            post_run_again();
        };
        drive("-X6 prog.nc");
        EXPECT_EQ(script.received, c.expected) << c.wait_first;
        EXPECT_EQ(run_state.run_mode, RUN_MODE_IDLE);
        EXPECT_EQ(run_state.paused, 0);
        EXPECT_EQ(read_text("kirnex.log"),
                  std::string(STAMP) + "prog.nc - The run paused and nothing could resume it.\n");
        EXPECT_EQ(main_window_state.exit_code, -1);
        EXPECT_EQ(batch_driver_state.failed, 1);
        EXPECT_TRUE(ended());
        std::filesystem::remove("kirnex.log");
    }
}

}  // namespace
