// Printing a picture: the print dialog (printer, copies, orientation) and the job that
// prints a picture once per copy, each on its own page, scaled by the ratio of the
// printer's to the screen's pixels per inch. The Qt backend prints through the system's
// printers (or into a PDF file when an output file is named); the headless backend
// answers the dialog from headless_state's script (none: cancelled) and records what it
// would print.
#pragma once

#include <string>

#include "platform/shell/shell_types.h"

namespace platform {

struct Surface;

struct PrintSetup {
    int initialised = 0;      // 1 once the printer's defaults were fetched
    int landscape = 1;        // 1 landscape, 0 portrait
    int copies = 1;           // pages to print, one copy each
    int raster_capable = 1;   // 0 when the chosen printer cannot print pictures
    std::string printer;      // the printer's name ("" the default)
    std::string output_file;  // a PDF file to print into instead ("" none)
};

// Results of print_picture.
constexpr int PRINT_DONE = 1;
constexpr int PRINT_FAILED = 0;

// Shows the print dialog on setup; returns 1 on OK (setup then holds the choice), 0 when
// cancelled.
int print_dialog(WindowId owner, PrintSetup& setup);

// Prints the top-left width x height pixels of picture as document `document`.
int print_picture(const PrintSetup& setup, const Surface& picture, int width, int height,
                  const std::string& document);

}  // namespace platform
