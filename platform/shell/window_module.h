// The window backend as a module of its own: the Qt backend and its text drawing are built
// into "kirnex_qt.so" beside the program and loaded only when a window is needed, so that a
// batch run never maps the window toolkit. The module's code calls back into the program's
// shell and drawing layers, which the executable exports.
#pragma once

#include <string>

#include "platform/shell/modules.h"

namespace platform {

constexpr const char* WINDOW_MODULE_FILE = "kirnex_qt.so";
// Entry points: start returns 1 with the backend in use, 0 when no display can be opened.
constexpr const char* WINDOW_MODULE_START = "kirnex_start_window_backend";
constexpr const char* WINDOW_MODULE_END = "kirnex_end_window_backend";
using WindowModuleStart = int (*)(int* argc, char** argv);
using WindowModuleEnd = void (*)();

// start_window_module results.
constexpr int WINDOW_STARTED = 1;
constexpr int WINDOW_NO_DISPLAY = 0;
constexpr int WINDOW_MODULE_MISSING = -1;  // not loadable or without its entries

struct WindowModule {
    ModuleHandle handle = nullptr;  // stays loaded until the process ends
    WindowModuleEnd end = nullptr;  // set while the backend is in use
    std::string error;              // why the last start failed
};
extern WindowModule window_module;

// Loads the window module from folder (once) and starts its backend with the program's
// arguments. Returns WINDOW_STARTED, WINDOW_NO_DISPLAY, or WINDOW_MODULE_MISSING with
// window_module.error saying why; the headless backend stays selected unless started.
int start_window_module(const std::string& folder, int& argc, char** argv);

// Ends the module's backend when it was started; the headless backend is selected again.
void end_window_module();

}  // namespace platform
