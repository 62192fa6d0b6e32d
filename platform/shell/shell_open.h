// Handing work to the desktop: opening a file or an address with its usual program
// (xdg-open), starting a program with an argument vector, and putting a picture on the
// clipboard. Programs start through posix_spawnp with the arguments as they are, never
// through a command-line string, so blanks, quotes and ";" in a name stay part of it.
// Headless the calls are recorded; programs then start only when the headless options ask.
#pragma once

#include <sys/types.h>
#include <string>
#include <vector>

namespace platform {

struct Surface;

struct ShellExecState {
    std::vector<pid_t> children;  // started programs not yet seen to end
};
extern ShellExecState shell_exec_state;

// Opens a file or an address with the desktop's program for it. Returns 1 when started.
int shell_open(const std::string& target);

// Starts program (looked up in PATH when it holds no "/") with args, in folder when not
// empty. Returns 1 when started (pid_out gets the process), 0 when it could not start.
int start_program(const std::string& program, const std::vector<std::string>& args,
                  const std::string& folder = std::string(), pid_t* pid_out = nullptr);

// Collects started programs that have ended, without waiting; returns how many.
int reap_children();

// Puts the top-left width x height pixels of the picture on the clipboard as an image.
// Returns 1 on success, 0 when the size does not fit the picture or the clipboard refuses.
int clipboard_set_image(const Surface& picture, int width, int height);

}  // namespace platform
