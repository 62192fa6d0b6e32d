// Starting outside programs with posix_spawnp, and the clipboard through the backend.
#include "platform/shell/shell_open.h"

#include <spawn.h>
#include <sys/wait.h>
#include <algorithm>

#include "platform/drawing/surface.h"
#include "platform/shell/backend.h"
#include "platform/shell/headless.h"

extern char** environ;

namespace platform {

ShellExecState shell_exec_state;

namespace {

bool really_spawn() {
    return shell_backend.native || headless_state.spawn_processes;
}

int spawn(const std::string& program, const std::vector<std::string>& args,
          const std::string& folder, pid_t* pid_out) {
    std::vector<std::string> argv_text;
    argv_text.push_back(program);
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers are taken only once argv_text is complete, since a later push_back could move
    // the strings. The list must end with a null pointer.
    for (std::string& a : argv_text) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The folder change applies to the child only; this process keeps its own working folder.
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself, so any nonzero value means no child to track.
    if (rc != 0) return 0;
    shell_exec_state.children.push_back(pid);
    if (pid_out) *pid_out = pid;
    return 1;
}

}  // namespace

int shell_open(const std::string& target) {
    reap_children();
    if (!shell_backend.native) record_call("shell_open " + target);
    if (!really_spawn()) return 1;
    return spawn("xdg-open", {target}, std::string(), nullptr);
}

int start_program(const std::string& program, const std::vector<std::string>& args,
                  const std::string& folder, pid_t* pid_out) {
    reap_children();
    std::string line = "start_program " + program;
    for (const std::string& a : args) line += " [" + a + "]";
    if (!folder.empty()) line += " in " + folder;
    if (!shell_backend.native) record_call(line);
    // A start that is only recorded counts as success, and pid_out is not written.
    if (!really_spawn()) return 1;
    return spawn(program, args, folder, pid_out);
}

int reap_children() {
    int n = 0;
    auto& c = shell_exec_state.children;
    for (auto it = c.begin(); it != c.end();) {
        int status = 0;
        pid_t r = waitpid(*it, &status, WNOHANG);
        // waitpid gives 0 for a child still running, which stays listed. A negative result means
        // it cannot be waited for, so it is dropped and counted too.
        if (r == *it || r < 0) {
            it = c.erase(it);
            ++n;
        } else {
            ++it;
        }
    }
    return n;
}

int clipboard_set_image(const Surface& picture, int width, int height) {
    if (width <= 0 || height <= 0 || width > picture.width || height > picture.height) return 0;
    if (shell_backend.clipboard_set_image) {
        return shell_backend.clipboard_set_image(picture, width, height);
    }
    record_call("clipboard_image " + std::to_string(width) + "x" + std::to_string(height));
    return 1;
}

}  // namespace platform
