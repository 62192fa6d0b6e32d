// The report command: pre-scan, then either the NC error or the report. The pre-scan
// kind is 1 only while this command runs, so later runs do not collect used codes.
#include "app/report_command.h"

#include "app/main_window_state.h"
#include "app/nc_select_command.h"
#include "app/pending_links.h"
#include "definitions/batch_request.h"
#include "definitions/run_log.h"
#include "nc/modal_state.h"
#include "nc/nc_source.h"
#include "nc/program_statistics.h"
#include "nc/run_messages.h"
#include "nc/run_state.h"
#include "nc/verification_report.h"
#include "view/drawing_resources.h"
#include "workpiece/machine_position.h"

ReportCommandLinks report_command_links;

namespace {

constexpr int NC_ERROR_MESSAGE_BASE = 100;  // an NC error's outcome code is 100 + error

// A batch run that logs: the error goes into one run-log entry headed by the NC path.
bool errors_go_to_run_log() {
    return batch_request.run_mode >= 4 || batch_request.report_variant >= 5;
}

void report_prescan_error(platform::WindowId window, int error) {
    const int code = NC_ERROR_MESSAGE_BASE + error;
    const std::string& path = nc_source.nc_path;
    if (!errors_go_to_run_log()) {
        report_nc_error(window, 0, path, code);
        return;
    }
    open_run_log();
    write_run_log_line(path);
    report_nc_error(window, 1, path, code);
    append_run_log("\n");
    close_run_log();
}

// The tool position and the work offset as reset_interpreter found them before the scan.
void restore_position_before_prescan() {
    for (int a = 0; a < 3; ++a) {
        machine_position.program_position[a] = run_state.start_position[a];
        machine_position.work_offset[a] = run_state.start_work_offset[a];
    }
}

}  // namespace

void reset_report_command_links() {
    report_command_links = ReportCommandLinks{};
}

void report_command(platform::WindowId window, platform::WParam, platform::LParam lparam) {
    if (refuse_without_program(window)) return;
    set_cursor(CURSOR_WAIT);
    program_statistics.prescan_kind = 1;
    const bool scanned = report_command_links.prescan != nullptr;
    if (scanned) report_command_links.prescan(window);
    const int error = nc_modal_state.error_code;
    if (error != 0) {
        report_prescan_error(window, error);
        batch_request.command_result = 0;
    } else {
        if (scanned) restore_position_before_prescan();
        batch_request.command_result = write_verification_report(window, lparam != 0 ? 1 : 0);
    }
    program_statistics.prescan_kind = 0;
    set_default_cursor(pending::mode_cursor_on(), main_window_state.mouse_tool);
}
