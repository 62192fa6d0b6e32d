// Loading the window module and starting its backend.
#include "platform/shell/window_module.h"

namespace platform {

// Loads the window module, binds its two entry points and runs its start function, keeping handle
// and end function in window_module. The handle survives a failed start, so a later call skips
// loading and only binds and starts again.
WindowModule window_module;

int start_window_module(const std::string& folder, int& argc, char** argv) {
    WindowModule& m = window_module;
    if (!m.handle) {
        m.handle = load_module(folder + "/" + WINDOW_MODULE_FILE);
        if (!m.handle) {
            m.error = module_state.last_error;
            return WINDOW_MODULE_MISSING;
        }
    }
    const auto start =
        reinterpret_cast<WindowModuleStart>(module_symbol(m.handle, WINDOW_MODULE_START));
    const auto end = reinterpret_cast<WindowModuleEnd>(module_symbol(m.handle, WINDOW_MODULE_END));
    // Both entries are required before start runs, so a started backend can be ended.
    if (!start || !end) {
        m.error = std::string(WINDOW_MODULE_FILE) + " has no " + WINDOW_MODULE_START + " or " +
                  WINDOW_MODULE_END;
        return WINDOW_MODULE_MISSING;
    }
    if (!start(&argc, argv)) return WINDOW_NO_DISPLAY;
    m.error.clear();
    m.end = end;
    return WINDOW_STARTED;
}

void end_window_module() {
    WindowModule& m = window_module;
    if (!m.end) return;
    const WindowModuleEnd end = m.end;
    // Cleared before the call, so a second or nested call does nothing.
    m.end = nullptr;
    end();
}

}  // namespace platform
