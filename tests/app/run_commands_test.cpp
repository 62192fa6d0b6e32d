// The run commands in the main window: the run posted again until it ends, the batch
// driver's wait for a paused run, abandoning a run nothing can resume, the exit code.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/main_timers.h"
#include "app/paused_run_control.h"
#include "app/menu_command.h"
#include "app/run_commands.h"
#include "definitions/ctl_reader.h"
#include "definitions/tool_table.h"
#include "definitions/ttl_reader.h"
#include "nc/machining_run.h"
#include "nc/program_prescan.h"
#include "nc/run_shell_hooks.h"
#include "platform/shell/keys.h"
#include "platform/shell/message_ids.h"
#include "platform/shell/messages.h"
#include "platform/shell/shell_clock.h"
#include "platform/shell/timers.h"
#include "tests/app/app_test_fixture.h"
#include "view/view_state.h"
#include "workpiece/machine_position.h"

namespace {

class RunCommandsTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        before_window();
        english_ui = 1;
        write("run.ttl", "I1\nMAGAZINE 1 FLAT 10, 25 \"FLAT D10\" LENGTH 60 PEN 1\n");
        write("run.ctl", "UNIT= 1/1000\nDECIMAL POINT= NORMAL\n");
        write("prog.nc", "G00 X-10 Y50 Z5\nG01 Z-2 F600\nG01 X110\nG00 Z5\n");
        alloc_tool_tables();
        definition_files.tool.name = (folder_ / "run.ttl").string();
        read_ttl_file();
        definition_files.controller.name = (folder_ / "run.ctl").string();
        read_ctl_file();
        apply_controller_reading();
        window_ = make_main_window();
        ASSERT_NE(window_, 0u);
        make_block();
        set_nc_path((folder_ / "prog.nc").string());
        install_run_shell_hooks();
    }
    virtual void before_window() {}
    void TearDown() override {
        platform::reset_keys();
        free_tool_tables();
        reset_tool_table();
        machine_position = MachinePosition{};
        run_stop_options = RunStopOptions{};
        ShellTest::TearDown();
    }

    void write(const std::string& name, const std::string& text) {
        std::ofstream(folder_ / name, std::ios::binary) << text;
    }

    static void make_block() {
        block_box.min_corner = Vec3{0.0, 0.0, -30.0};
        block_box.max_corner = Vec3{100.0, 100.0, 0.0};
        height_grid.pitch = 1.0;
        grid_config.move_pitch = 1.0;
        ASSERT_EQ(lay_out_block_grid(), 1);
        ASSERT_EQ(alloc_height_grid(1), 1);
        height_grid.allocated = 1;
        init_block_and_fit_view();
        backup_model();
    }

    void send_run(int command = RUN_COMMAND_RESULT) {
        platform::send_message(window_, platform::WM_COMMAND,
                               platform::make_wparam(static_cast<unsigned>(command), 0), 0);
    }

    static float height_at(int x, int y) {
        return height_grid.heights[static_cast<long>(y) * height_grid.nx + x];
    }

    platform::WindowId window_ = 0;
};

// Stands for the user or timer 5: every pause posts the run's command again.
platform::WindowId repost_window = 0;
void repost_at_pause(unsigned) {
    platform::post_message(repost_window, platform::WM_COMMAND,
                           platform::make_wparam(RUN_COMMAND_RESULT, 0), 0);
}

TEST_F(RunCommandsTest, DriverWaitsForAPausedRunUntilItHasEnded) {
    run_stop_options.stop_mode = STOP_MODE_SINGLE;
    repost_window = window_;
    run_shell_hooks.arm_run_watch = repost_at_pause;
    send_run();
    ASSERT_EQ(run_state.paused, 1);
    EXPECT_EQ(run_command_state.run_idle, 0);
    EXPECT_EQ(wait_for_run_end(window_), 1);
    EXPECT_EQ(run_state.run_mode, RUN_MODE_IDLE);
    EXPECT_EQ(run_command_state.run_idle, 1);
    EXPECT_EQ(height_at(50, 50), -2.0f);
    EXPECT_EQ(main_window_state.exit_code, 0);
}

TEST_F(RunCommandsTest, RunThatNothingCanResumeIsAbandoned) {
    run_stop_options.stop_mode = STOP_MODE_SINGLE;
    batch_request.exit_code_mode = 1;
    run_shell_hooks.arm_run_watch = nullptr;  // no timer 5, no user
    send_run();
    ASSERT_EQ(run_state.paused, 1);
    EXPECT_EQ(wait_for_run_end(window_), 0);
    EXPECT_EQ(run_state.run_mode, RUN_MODE_IDLE);
    EXPECT_EQ(run_state.paused, 0);
    EXPECT_EQ(main_window_state.exit_code, -1);
    EXPECT_EQ(height_at(50, 50), 0.0f);
}

TEST_F(RunCommandsTest, StoppedRunSetsTheExitCodeOnlyWhenAsked) {
    platform::set_key_down(define_settings.stop_key, true);
    send_run();
    EXPECT_EQ(run_state.run_mode, RUN_MODE_IDLE);
    EXPECT_EQ(main_window_state.exit_code, 0);
    batch_request.exit_code_mode = 1;
    send_run();
    EXPECT_EQ(machining_run.outcome_stopped, 1);
    EXPECT_EQ(main_window_state.exit_code, -1);
}

// The run in a shown window with the view's drawing resources and the tool display on.
class RunDisplayTest : public RunCommandsTest {
  protected:
    void before_window() override {
        view_create_resources();
        install_view_display_hooks();
    }
};

// The pixels the window shows, taken by the progress box's close at the end of the run,
// before anything after the run could repaint.
std::vector<std::uint32_t> shown_at_run_end;
platform::WindowId shown_window = 0;
std::vector<std::uint32_t> window_pixels(platform::WindowId w) {
    const platform::Surface* s = platform::window_surface(w);
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < s->height; ++y)
        pixels.insert(pixels.end(), s->row(y), s->row(y) + s->width);
    return pixels;
}
void take_pixels_at_run_end() {
    shown_at_run_end = window_pixels(shown_window);
    close_progress_box_checked();
}

// Real and skip cutting show each cut in the window while the run goes on (the tool
// display is on, as by default, with no tool drawing connected).
TEST_F(RunDisplayTest, CuttingRunsShowTheCutBeforeTheRunEnds) {
    for (const int command : {RUN_COMMAND_REAL, RUN_COMMAND_REAL + 1}) {
        SCOPED_TRACE(command);
        free_height_grid();
        reset_height_grid();
        make_block();
        define_settings.tool_display = 1;
        view_fit_to_workpiece();
        platform::invalidate_rect(window_, nullptr);
        platform::update_window(window_);
        const std::vector<std::uint32_t> before = window_pixels(window_);
        shown_window = window_;
        run_shell_hooks.close_progress_box = take_pixels_at_run_end;
        send_run(command);
        ASSERT_EQ(run_state.run_mode, RUN_MODE_IDLE);
        ASSERT_EQ(height_at(50, 50), -2.0f);
        ASSERT_EQ(shown_at_run_end.size(), before.size());
        // The groove along Y50 at Z-2: its middle and a good part of its length changed.
        int sx = 0, sy = 0;
        project_to_screen_int(50.0, 50.0, -2.0, &sx, &sy);
        const std::size_t width = platform::window_surface(window_)->width;
        const std::size_t at = static_cast<std::size_t>(sy) * width + sx;
        EXPECT_NE(shown_at_run_end[at], before[at]);
        int changed = 0;
        for (std::size_t k = 0; k < before.size(); ++k) changed += shown_at_run_end[k] != before[k];
        EXPECT_GT(changed, 200);
    }
}

// Without a program every run command and the report say so, and nothing is cut.
TEST_F(RunCommandsTest, RunsAndReportNeedASelectedProgram) {
    set_nc_path("");
    report_command_links.prescan = prescan_nc_program;
    const int commands[] = {RUN_COMMAND_REAL, RUN_COMMAND_RESULT, RUN_COMMAND_RESULT + 2,
                            CMD_RUN_OPTIMIZE, CMD_FAST_SKIP,      CMD_FAST_RESULT,
                            CMD_REPORT};
    for (const int command : commands) {
        SCOPED_TRACE(command);
        platform::headless_state.calls.clear();
        send_run(command);
        EXPECT_EQ(run_state.run_mode, RUN_MODE_IDLE);
        EXPECT_TRUE(platform::recorded_call_starts_with(
            "message_box KIRNEX | No NC program is selected. | "));
        EXPECT_FALSE(platform::recorded_call_starts_with("message_box Start Code"));
        EXPECT_EQ(batch_request.command_result, 0);
    }
    EXPECT_EQ(height_at(50, 50), 0.0f);
    EXPECT_FALSE(std::filesystem::exists("verify.txt"));
}

// An optimising run in the window asks for its outputs first: Cancel starts nothing, GO
// runs with the outputs chosen there.
TEST_F(RunCommandsTest, OptimisingRunAsksForItsOutputsFirst) {
    settings.optimize.opt_nc = 1;  // written, not opened in the editor
    platform::headless_state.dialog_scripts.push_back(
        [](platform::WindowId d) { platform::user_click(d, platform::IDCANCEL); });
    send_run(CMD_RUN_OPTIMIZE);
    EXPECT_TRUE(platform::recorded_call_starts_with("dialog_box 227 Optimize NC-Data"));
    EXPECT_EQ(run_state.run_mode, RUN_MODE_IDLE);
    EXPECT_EQ(height_at(50, 50), 0.0f);
    EXPECT_FALSE(std::filesystem::exists("OPTNC.NC"));

    platform::headless_state.dialog_scripts.push_back([](platform::WindowId d) {
        platform::user_click(d, 1068);  // cut data as text as well
        platform::user_click(d, platform::IDOK);
    });
    send_run(CMD_RUN_OPTIMIZE);
    EXPECT_EQ(run_state.run_mode, RUN_MODE_IDLE);
    EXPECT_EQ(height_at(50, 50), -2.0f);  // the program's G01 Z-2 along Y50
    EXPECT_TRUE(std::filesystem::exists("OPTNC.NC"));
    EXPECT_TRUE(std::filesystem::exists("CUTDATA.TXT"));
}

// A close or Exit that arrives through the run's pump stops the run at its next stamp, as
// the stop key does, and then closes the window the usual way.
TEST_F(RunCommandsTest, CloseDuringARunStopsItAndThenCloses) {
    struct Request {
        unsigned message;
        platform::WParam wparam;
    };
    for (const Request request :
         {Request{platform::WM_CLOSE, 0}, Request{platform::WM_COMMAND, CMD_EXIT}}) {
        SCOPED_TRACE(request.message);
        if (!platform::is_window(window_)) {
            platform::reset_messages();
            window_ = make_main_window();
            ASSERT_NE(window_, 0u);
            install_run_shell_hooks();
        }
        free_height_grid();
        reset_height_grid();
        make_block();
        platform::advance_virtual_clock(2 * PUMP_INTERVAL_MS);  // the run's first pump takes it
        platform::post_message(window_, request.message, request.wparam, 0);
        send_run();
        EXPECT_EQ(run_state.run_mode, RUN_MODE_IDLE);
        EXPECT_EQ(machining_run.outcome_stopped, 1);
        EXPECT_EQ(height_at(100, 50), 0.0f);  // the run ended before the far side
        EXPECT_FALSE(platform::is_window(window_));
        EXPECT_TRUE(platform::message_state.quit_posted);
    }
}

TEST_F(RunCommandsTest, IdleRunNeedsNoWait) {
    send_run();
    EXPECT_EQ(run_state.run_mode, RUN_MODE_IDLE);
    EXPECT_EQ(wait_for_run_end(window_), 1);
    EXPECT_EQ(height_at(50, 50), -2.0f);
}

}  // namespace

namespace {

// A WAIT M-CODE through the main window on the headless backend: the run pauses after the
// block with M100, leaving an empty SIGNAL1 in the current folder and timer 5 armed at
// 100 ms; while the file exists the timer's ticks do nothing; once the test deletes it
// the next tick posts the run again and the rest of the program is cut.
TEST_F(RunCommandsTest, AWaitFilePausesTheRunUntilItIsDeleted) {
    write("prog.nc", "G00 X-10 Y50 Z5\nM100\nG01 Z-2 F600\nG01 X110\nG00 Z5\n");
    run_stop_options.wait_count = 1;
    run_stop_options.wait_m_codes[0] = 100;
    run_stop_options.wait_file_names[0] = "SIGNAL1";
    send_run();
    ASSERT_EQ(run_state.paused, 1);
    EXPECT_EQ(run_state.wait_pending, 1);
    ASSERT_TRUE(std::filesystem::exists(folder_ / "SIGNAL1"));
    EXPECT_EQ(std::filesystem::file_size(folder_ / "SIGNAL1"), 0u);
    EXPECT_EQ(platform::ms_until_next_timer(platform::shell_now_ms()),
              static_cast<std::int32_t>(RUN_WAIT_FILE_MS));
    EXPECT_EQ(height_at(50, 50), 0.0f);  // nothing after M100 was cut
    resume_paused_run(window_);          // GO does nothing while the wait is pending
    for (int tick = 0; tick < 3; ++tick) on_main_timer(window_, TIMER_RUN_WATCH);
    EXPECT_EQ(run_state.wait_pending, 1);
    EXPECT_TRUE(platform::message_state.queue.empty());
    std::filesystem::remove(folder_ / "SIGNAL1");
    on_main_timer(window_, TIMER_RUN_WATCH);
    EXPECT_EQ(run_state.wait_pending, 0);
    EXPECT_EQ(wait_for_run_end(window_), 1);
    EXPECT_EQ(height_at(50, 50), -2.0f);
}

}  // namespace
