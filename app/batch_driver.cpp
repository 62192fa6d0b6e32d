// The batch driver; see batch_driver.h. Each step sends one command and looks at what it
// left: the workpiece in the grid, the NC interpreter's error code, the command's reported
// result (batch_request.command_result), whether the dispatcher found a handler, and
// whether the main window still exists (the NC selection ends the program itself when
// the program is missing). A request "ends by itself" when it is a batch-mode request, a
// run of mode 5 to 7, a workpiece operation or a conversion: its failures end the program
// with a run-log entry; the other requests leave the window to the user and report a
// failure there. A run command returns as soon as the run pauses, so the driver keeps
// the message loop going until the run has ended before it goes on; a paused run that
// nothing can resume is abandoned and counts as a failure.
#include "app/batch_driver.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "app/command_table.h"
#include "app/main_window_state.h"
#include "app/menu_command.h"
#include "app/run_commands.h"
#include "app/work_paths.h"
#include "definitions/batch_request.h"
#include "definitions/data_file.h"
#include "definitions/run_log.h"
#include "definitions/settings_records.h"
#include "nc/modal_state.h"
#include "nc/optimised_nc.h"
#include "nc/run_state.h"
#include "platform/diagnostics.h"
#include "platform/shell/message_box.h"
#include "platform/shell/message_ids.h"
#include "platform/shell/messages.h"
#include "platform/shell/windows.h"
#include "platform/switches.h"
#include "workpiece/dmf_file.h"
#include "workpiece/height_grid.h"

BatchDriverState batch_driver_state;

namespace {

// The NC selection's error code for a program that does not exist.
constexpr int NC_ERROR_MISSING_PROGRAM = 101;

// Outcomes of send_command.
constexpr int SENT_DONE = 1;
constexpr int SENT_FAILED = 0;        // refused, or the command reported a failure
constexpr int SENT_UNAVAILABLE = -1;  // no handler, or no main window any more

struct Texts {
    const char* english;
    const char* japanese;
};

constexpr Texts WORK_MISSING = {" - The Work data does not exist.",
                                " - 被切削材データが存在しません"};
constexpr Texts WORK_UNREADABLE = {" - The Work data could not be loaded.",
                                   " - 被切削材データを読み込めませんでした"};
// The workpiece command's own message, in English only as the command shows it.
constexpr Texts WORK_MEMORY_OVER = {" - Memory over! Try again!", " - Memory over! Try again!"};
constexpr Texts NC_MISSING = {" - The NC data does not exist.", " - NCデータが存在しません"};
constexpr Texts NC_FAILED = {" - The NC data has an error.", " - NCデータにエラーがあります"};
constexpr Texts OPERATION_FAILED = {" - The workpiece operation failed.",
                                    " - 被切削材の操作に失敗しました"};
constexpr Texts NO_WORKPIECE = {" - There is no workpiece to save.",
                                " - 保存する被切削材がありません"};
constexpr Texts SAVE_FAILED = {" - The workpiece could not be saved.",
                               " - 被切削材を保存できませんでした"};
constexpr Texts COMMAND_FAILED = {" - The command failed.", " - コマンドが失敗しました"};
constexpr Texts UNAVAILABLE = {" - This command is not available.",
                               " - このコマンドは使用できません"};
constexpr Texts OPT_NC_FAILED = {" - The optimised NC program could not be written.",
                                 " - 最適化NCデータを書き込めませんでした"};
constexpr Texts CUT_DATA_FAILED = {" - The cut data could not be written.",
                                   " - 切削データを書き込めませんでした"};
constexpr Texts REPORT_FAILED = {" - The verification report could not be written.",
                                 " - 帳票を書き込めませんでした"};
constexpr Texts RUN_NOT_RESUMED = {" - The run paused and nothing could resume it.",
                                   " - 一時停止した加工を再開できませんでした"};

struct DriverRun {
    bool ends_by_itself = false;
    std::string subject;  // the run-log subject: the NC program, else the model, as given
};

platform::WindowId main_window() {
    return main_window_state.main_window;
}

bool window_alive() {
    return platform::is_window(main_window()) != 0;
}

bool has_workpiece() {
    return height_grid.allocated && height_grid.state != MODEL_STATE_NONE;
}

// Sends one command synchronously and tells how it went.
int send_command(MenuCommand id, platform::LParam param) {
    if (!window_alive()) return SENT_UNAVAILABLE;
    CommandDispatchState& d = command_dispatch_state;
    batch_request.command_result = COMMAND_RESULT_NONE;
    const int refused = d.refused_count;
    platform::send_message(main_window(), platform::WM_COMMAND, static_cast<platform::WParam>(id),
                           param);
    if (d.refused_count != refused) return SENT_FAILED;
    if (d.last_command == id && d.last_not_connected) return SENT_UNAVAILABLE;
    const int result = batch_request.command_result;
    return result == COMMAND_RESULT_NONE || result > 0 ? SENT_DONE : SENT_FAILED;
}

// Ends the program: the run-log entry is ended and the main window destroyed.
void end_batch() {
    close_run_log();
    if (window_alive()) platform::destroy_window(main_window());
}

// A failure. A request that ends by itself gets one whole run-log entry (unless the
// failing command wrote one), a non-zero exit code and its end; any other request shows
// the message and leaves the window to the user.
void fail(const DriverRun& run, const Texts& message, int entries_before) {
    batch_driver_state.failed = 1;
    const std::string text = ui_text(message.english, message.japanese);
    if (!run.ends_by_itself) {
        platform::message_box(
            main_window(), text.substr(3), "KIRNEX",
            platform::MB_OK | platform::MB_ICONEXCLAMATION | platform::MB_TOPMOST);
        return;
    }
    main_window_state.exit_code = -1;  // the process exit code of a failed batch
    const bool own_entry = run_log.stream || run_log.entries_started == entries_before;
    if (run_log.stream)
        append_run_log(text + "\n");  // the run's entry is open: the message ends it
    else if (own_entry)
        write_run_log_entry(run.subject, text);
    if (own_entry) write_diagnostic_line(run.subject, text.substr(3));
    end_batch();
}

bool model_file_exists() {
    const std::string name = batch_request.model_file;
    const std::string found = resolve_data_file(settings.dmf.workpiece_dir, name);
    std::error_code error;
    return !found.empty() && std::filesystem::is_regular_file(found, error);
}

// Loads the model (or makes the block); 1 when a workpiece is there afterwards, else the
// failure has been handled as fail() says when the request ends by itself.
bool load_model(const DriverRun& run, bool must_end) {
    const int before = run_log.entries_started;
    work_file_paths.workpiece_path = batch_request.model_file;
    main_window_state.file_given = 1;
    const int sent = send_command(CMD_LOAD_WORK, 0);
    if (sent == SENT_DONE && has_workpiece()) return true;
    if (!must_end) return false;
    const bool missing = !batch_request.model_file.empty() && !model_file_exists();
    const bool memory_over = batch_request.command_result == DMF_READ_NO_MEMORY;
    fail(run,
         sent == SENT_UNAVAILABLE ? UNAVAILABLE
         : missing                ? WORK_MISSING
         : memory_over            ? WORK_MEMORY_OVER
                                  : WORK_UNREADABLE,
         before);
    return false;
}

// Saves the workpiece in output_type and clears it; false after a failure.
bool save_output(const DriverRun& run) {
    BatchRequest& r = batch_request;
    const int before = run_log.entries_started;
    const int type = r.output_type;
    r.output_type = OUTPUT_NONE;
    if (!has_workpiece()) {
        fail(run, NO_WORKPIECE, before);
        return false;
    }
    work_file_paths.output_path = r.output_file;
    const int sent = send_command(CMD_SAVE_WORK, type);
    if (sent == SENT_DONE) return true;
    fail(run, sent == SENT_UNAVAILABLE ? UNAVAILABLE : SAVE_FAILED, before);
    return false;
}

// Sends a command whose failure stops the driver; false after a failure.
bool send_or_fail(const DriverRun& run, MenuCommand id, platform::LParam param) {
    const int before = run_log.entries_started;
    const int sent = send_command(id, param);
    if (sent == SENT_DONE) return true;
    fail(run, sent == SENT_UNAVAILABLE ? UNAVAILABLE : COMMAND_FAILED, before);
    return false;
}

// The first pending workpiece operation, in the order offset, merge, move, rotate,
// paint, pen strip, modifier, difference.
struct Operation {
    int* field;
    MenuCommand command;
    platform::LParam param;
};

bool first_pending_operation(Operation& op) {
    BatchRequest& r = batch_request;
    const Operation rows[] = {
        {&r.offset_code, CMD_OFFSET_WORK, r.offset_code},
        {&r.merge_mode, CMD_MERGE_WORK, r.merge_mode},
        {&r.move_mode, CMD_MOVE_WORK, r.move_mode},
        {&r.rotate_mode, CMD_ROTATE_MIRROR, r.rotate_mode},
        {&r.paint_mode, r.paint_mode == 1 ? CMD_PAINT_ALL : CMD_STRIP_PAINT, 0},
        {&r.pen_strip, CMD_STRIP_PEN, r.pen_strip},
        {&r.modifier_command, CMD_MODIFY_PLUGIN_1 + r.modifier_command - 1, 0},
        {&r.difference_pending, CMD_DIFFERENCE_PAINT, 0},
    };
    for (const Operation& row : rows) {
        if (*row.field == 0) continue;
        op = row;
        return true;
    }
    return false;
}

void run_operation(const DriverRun& run, Operation op) {
    BatchRequest& r = batch_request;
    if (!load_model(run, true)) return;
    platform::send_message(main_window(), platform::WM_PAINT, 0, 0);
    r.model_given = 0;
    *op.field = 0;
    if (op.command == CMD_MERGE_WORK) work_file_paths.merge_model_path = r.merge_model_file;
    const int before = run_log.entries_started;
    const int sent = send_command(op.command, op.param);
    if (sent != SENT_DONE || !has_workpiece()) {
        fail(run, sent == SENT_UNAVAILABLE ? UNAVAILABLE : OPERATION_FAILED, before);
        return;
    }
    if (r.output_type > 0 && !save_output(run)) return;
    end_batch();
}

// Selects the NC program; false when the driver stops here.
bool select_program(const DriverRun& run) {
    const BatchRequest& r = batch_request;
    const int before = run_log.entries_started;
    const int sent = send_command(CMD_SELECT_NC, 0);
    const int error = nc_modal_state.error_code;
    const bool stops = r.run_mode > 4 || r.report_variant > 4 || run.ends_by_itself;
    if (!stops) return true;  // the window stays: the selection has told the user
    if (sent == SENT_UNAVAILABLE && window_alive()) {
        fail(run, UNAVAILABLE, before);
        return false;
    }
    if (error <= 0 && window_alive()) return true;
    fail(run, error == NC_ERROR_MISSING_PROGRAM || !window_alive() ? NC_MISSING : NC_FAILED,
         before);
    return false;
}

// The run command of the run mode (fast and plug-in variants cleared once used).
MenuCommand run_command() {
    BatchRequest& r = batch_request;
    switch (r.run_mode) {
        case 2:
            return CMD_RUN_REAL;
        case 3:
            if (!r.fast_run) return CMD_RUN_SKIP;
            r.fast_run = 0;
            return CMD_FAST_SKIP;
        case 7:
            return CMD_RUN_OPTIMIZE;
        default:
            break;
    }
    if (r.fast_run) {
        r.fast_run = 0;
        return CMD_FAST_RESULT;
    }
    if (r.sim_plugin > 0) {
        const MenuCommand id = CMD_SIM_PLUGIN_1 + r.sim_plugin - 1;
        r.sim_plugin = 0;
        return id;
    }
    return CMD_RUN_RESULT;
}

// Report before the run; false when the driver stops here.
bool report_before_run(const DriverRun& run) {
    BatchRequest& r = batch_request;
    if (r.report_variant <= 0 || r.report_after_run) return true;
    const int error = nc_modal_state.error_code;
    if (error == 0) {
        const int quiet = r.run_mode < 5 && r.report_variant < 5 && !r.quiet_tool_log ? 0 : 1;
        if (!send_or_fail(run, CMD_REPORT, quiet) && run.ends_by_itself) return false;
    }
    if ((r.run_mode < 1 && r.report_variant > 4) || (r.run_mode > 4 && error > 0)) {
        end_batch();
        return false;
    }
    r.report_variant = 0;
    return true;
}

bool run_is_idle() {
    return run_state.run_mode == RUN_MODE_IDLE;
}

// Whether a paused run can still be resumed: with a window somebody may press G, and a
// wait file or a synchronisation partner resumes it through timer 5. In batch mode
// nothing else is there, and timer 5 only blinks.
bool run_can_resume() {
    return !batch_mode || run_state.wait_pending || settings.sync.sync_mode != SYNC_MODE_NONE;
}

// Takes and dispatches one message; false when the loop must stop (a quit request, which
// stays posted for the outer loop, or nothing that could ever arrive).
bool dispatch_one_message() {
    if (platform::message_state.quit_posted) return false;
    platform::Message m;
    const int got = platform::get_message(m);
    if (got == 0) platform::post_quit_message(static_cast<int>(m.wparam));
    if (got != 1) return false;
    platform::translate_message(m);
    platform::dispatch_message(m);
    return true;
}

// After a run command: keeps the message loop going until the run has ended. In batch
// mode a run that pauses where nothing can resume it (also after a wait it was released
// from) is abandoned at once; with a window wait_for_run_end waits for the user. Returns
// 1 when the run ended by itself, 0 when it was abandoned.
int wait_for_driver_run() {
    while (batch_mode && !run_is_idle()) {
        // A resume already posted (timer 5 after a wait) is taken before deciding.
        if (!run_can_resume() && platform::message_state.queue.empty()) break;
        if (!dispatch_one_message()) break;
    }
    if (batch_mode && !run_is_idle()) {
        run_state.wait_pending = 0;
        abandon_run_command(main_window());
        return 0;
    }
    return wait_for_run_end(main_window());
}

// After run 7: the optimised NC program and the cut data that the settings ask for were
// created; false after the failure.
bool optimised_outputs_written(const DriverRun& run) {
    const int before = run_log.entries_started;
    const OptimizeSettings& s = settings.optimize;
    if (s.opt_nc != 0 && opt_nc_output.nc_path.empty()) {
        fail(run, OPT_NC_FAILED, before);
        return false;
    }
    if (s.cut_data != 0 && opt_nc_output.cut_data_path.empty()) {
        fail(run, CUT_DATA_FAILED, before);
        return false;
    }
    return true;
}

// Runs 2 to 7 and what follows them; false when the driver has ended.
bool run_program(const DriverRun& run) {
    BatchRequest& r = batch_request;
    const int mode = r.run_mode;
    if (!send_or_fail(run, run_command(), 0)) return !run.ends_by_itself;
    const int before = run_log.entries_started;
    if (!wait_for_driver_run()) {
        if (!window_alive()) return false;  // the window was closed during the pause
        fail(run, RUN_NOT_RESUMED, before);
        return !run.ends_by_itself;
    }
    if (mode == 7 && !optimised_outputs_written(run)) return false;
    if (r.report_variant > 0 && r.report_after_run && !send_report_command(mode >= 5 ? 5 : mode) &&
        run.ends_by_itself) {
        fail(run, REPORT_FAILED, run_log.entries_started);
        return false;
    }
    if (r.output_type > 0 && !save_output(run) && run.ends_by_itself) return false;
    if (mode >= 5) {
        end_batch();
        return false;
    }
    return true;
}

void run_request(const DriverRun& run) {
    BatchRequest& r = batch_request;
    if (r.model_given) {
        const bool must_end = run.ends_by_itself || (r.run_mode > 4 && !r.model_file.empty());
        if (!load_model(run, must_end) && must_end) return;
    }
    if (r.nc_given && !select_program(run)) return;
    r.model_given = 0;
    r.nc_given = 0;
    if (!report_before_run(run)) return;
    if (r.run_mode >= 2) {
        if (!run_program(run)) return;
    } else if (r.output_type > 0) {
        if (!save_output(run)) return;
        end_batch();
        return;
    }
    r.quiet_tool_log = 0;
    if (run.ends_by_itself) end_batch();  // in batch mode nobody is there to close it
}

}  // namespace

void reset_batch_driver() {
    batch_driver_state = BatchDriverState{};
}

int send_report_command(int run_mode) {
    BatchRequest& r = batch_request;
    int written = 1;
    if (nc_modal_state.error_code == 0)
        written = send_command(CMD_REPORT, run_mode >= 5 || r.quiet_tool_log ? 1 : 0) == SENT_DONE;
    r.report_after_run = 0;
    r.report_variant = 0;
    return written;
}

void run_batch_commands() {
    if (batch_driver_state.ran) return;
    batch_driver_state.ran = 1;
    const BatchRequest& r = batch_request;
    Operation op{};
    const bool operation = first_pending_operation(op);
    DriverRun run;
    run.ends_by_itself = batch_mode || r.run_mode >= 5 || operation ||
                         (r.run_mode < 2 && r.output_type > 0) ||
                         (r.run_mode < 1 && r.report_variant > 4);
    run.subject = r.nc_given && !r.nc_file.empty() ? r.nc_file
                  : !r.model_file.empty()          ? r.model_file
                                                   : r.output_file;
    if (operation)
        run_operation(run, op);
    else
        run_request(run);
}
