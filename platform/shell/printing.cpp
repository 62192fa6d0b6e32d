// Printing through the backend, or the headless script and record; see printing.h.
#include "platform/shell/printing.h"

#include "platform/drawing/surface.h"
#include "platform/shell/backend.h"
#include "platform/shell/headless.h"

namespace platform {

// Both functions hand the request to the backend's function when one is set and otherwise simulate
// it from headless_state, noting the call with record_call. The picture size is checked before
// either path.
int print_dialog(WindowId owner, PrintSetup& setup) {
    if (shell_backend.print_dialog) return shell_backend.print_dialog(owner, setup);
    record_call("print_dialog landscape=" + std::to_string(setup.landscape));
    if (headless_state.print_dialog_answers.empty()) return 0;
    const PrintSetup answer = headless_state.print_dialog_answers.front();
    headless_state.print_dialog_answers.pop_front();
    // A scripted answer with initialised 0 is used up like the others but counts as cancelled, and
    // setup stays untouched.
    if (!answer.initialised) return 0;
    setup.copies = answer.copies;
    setup.landscape = answer.landscape;
    setup.raster_capable = answer.raster_capable;
    setup.printer = answer.printer;
    setup.output_file = answer.output_file;
    return 1;
}

int print_picture(const PrintSetup& setup, const Surface& picture, int width, int height,
                  const std::string& document) {
    // The size must be positive and fit: for a 100x80 picture, 100x80 passes and 101x80 fails
    // before anything is recorded.
    if (width <= 0 || height <= 0 || width > picture.width || height > picture.height)
        return PRINT_FAILED;
    if (shell_backend.print_picture)
        return shell_backend.print_picture(setup, picture, width, height, document);
    record_call("print " + document + " " + std::to_string(width) + "x" + std::to_string(height) +
                " copies=" + std::to_string(setup.copies) +
                " landscape=" + std::to_string(setup.landscape));
    return PRINT_DONE;
}

}  // namespace platform
