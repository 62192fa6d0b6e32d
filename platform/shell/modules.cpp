// Loading plug-in modules with dlopen/dlsym, restricted to the program folder.
#include "platform/shell/modules.h"

#include <dlfcn.h>
#include <filesystem>

#include "platform/system.h"

namespace platform {

ModuleState module_state;

// Both paths must exist, since canonical resolves links and ".." on disk and fails otherwise.
// Comparing whole components keeps /app/plug from matching /app/plugins/a.so, as a plain string
// prefix would.
int path_inside_folder(const std::string& path, const std::string& folder) {
    std::error_code ec;
    std::filesystem::path file = std::filesystem::canonical(path, ec);
    if (ec) return 0;
    std::filesystem::path dir = std::filesystem::canonical(folder, ec);
    if (ec) return 0;
    auto f = file.begin();
    for (auto d = dir.begin(); d != dir.end(); ++d, ++f) {
        if (f == file.end() || *f != *d) return 0;
    }
    // A component must remain after the folder's own, so the folder itself does not count as
    // inside.
    return f != file.end() ? 1 : 0;
}

ModuleHandle load_module(const std::string& path) {
    const std::string& folder =
        module_state.allowed_folder.empty() ? program_folder() : module_state.allowed_folder;
    if (folder.empty() || !path_inside_folder(path, folder)) {
        module_state.last_error = "not in the program folder: " + path;
        return nullptr;
    }
    std::error_code ec;
    std::string resolved = std::filesystem::canonical(path, ec).string();
    // RTLD_NOW makes unresolved functions fail here instead of at their first call; RTLD_LOCAL
    // keeps the module's symbols out of later loads.
    void* h = dlopen(resolved.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h) {
        // Reading dlerror also clears it, so it is called once and kept.
        const char* e = dlerror();
        module_state.last_error = e ? e : "cannot load " + path;
        return nullptr;
    }
    module_state.last_error.clear();
    return h;
}

void* module_symbol(ModuleHandle module, const char* name) {
    if (!module || !name) return nullptr;
    return dlsym(module, name);
}

int free_module(ModuleHandle module) {
    if (!module) return 0;
    return dlclose(module) == 0 ? 1 : 0;
}

// Replaces only the state record; no module is closed here.
void reset_modules() {
    module_state = ModuleState{};
}

}  // namespace platform
