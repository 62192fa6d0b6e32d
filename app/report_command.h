// The report command 32773: pre-scan the selected NC program, and when the scan ends
// without an NC error put the tool position and the work offset back where they were
// before the scan and write the verification report. An NC error is shown, or in a batch
// run that logs (run mode 4 and above, or report variant 5 and above) written to the run
// log as one entry headed by the NC path. lParam not 0: the report is not opened.
// Without a selected program the command says so and scans nothing.
// The pre-scan is reached through ReportCommandLinks, which the start-up fills with
// prescan_nc_program; the NC error is reported with report_nc_error.
#pragma once

#include "platform/shell/shell_types.h"

struct ReportCommandLinks {
    // Runs the statistics pre-scan of the selected program (prescan kind already 1);
    // null: the statistics are taken as they stand.
    void (*prescan)(platform::WindowId window) = nullptr;
};

extern ReportCommandLinks report_command_links;

void reset_report_command_links();

// The handler of CMD_REPORT. Sets batch_request.command_result to 1 when the report was
// written, else 0 (NC error, or the report could not be written).
void report_command(platform::WindowId window, platform::WParam wparam, platform::LParam lparam);
