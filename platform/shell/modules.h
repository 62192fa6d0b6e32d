// Plug-in modules: a shared library loaded by path and its entry points bound by name.
// Only modules that lie in the program folder (or below it, after resolving links and
// "..") are loaded, so a name from a settings file cannot pull code from elsewhere.
#pragma once

#include <string>

namespace platform {

using ModuleHandle = void*;  // null: no module

struct ModuleState {
    std::string allowed_folder;  // where modules may lie; empty: the program folder
    std::string last_error;      // why the last load failed
};
extern ModuleState module_state;

// Loads the module at path; null when it lies outside the allowed folder or cannot load
// (last_error says why).
ModuleHandle load_module(const std::string& path);

// The address of the entry point name, or null when the module has none.
void* module_symbol(ModuleHandle module, const char* name);

// Unloads the module; returns 1, or 0 for a null handle or a failure.
int free_module(ModuleHandle module);

// 1 when path resolves to a file inside folder (both resolved through links and "..").
int path_inside_folder(const std::string& path, const std::string& folder);

void reset_modules();

}  // namespace platform
