// Helpers for the shell tests: a window procedure that logs what it receives, and a fixture
// that starts every test on a fresh headless shell with a virtual clock at 0.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/shell/headless.h"
#include "platform/shell/messages.h"
#include "platform/shell/windows.h"

namespace shell_test {

struct Logged {
    platform::WindowId window;
    unsigned message;
    platform::WParam wparam;
    platform::LParam lparam;
};

// Every message the logging procedure received, oldest first.
inline std::vector<Logged>& proc_log() {
    static std::vector<Logged> log;
    return log;
}

// Logs the message, then gives it the default handling.
inline platform::LResult logging_proc(platform::WindowId w, unsigned m, platform::WParam wp,
                                      platform::LParam lp) {
    proc_log().push_back(Logged{w, m, wp, lp});
    return platform::default_window_proc(w, m, wp, lp);
}

// The messages of the log, in order, optionally only those of one window.
inline std::vector<unsigned> logged_messages(platform::WindowId only = 0) {
    std::vector<unsigned> out;
    for (const Logged& l : proc_log()) {
        if (only == 0 || l.window == only) out.push_back(l.message);
    }
    return out;
}

inline platform::WindowId make_window(platform::WindowProc proc = logging_proc,
                                      platform::WindowId owner = 0) {
    platform::WindowCreate c;
    c.title = "test";
    c.x = 100;
    c.y = 50;
    c.width = 816;
    c.height = 639;
    c.proc = proc;
    c.owner = owner;
    return platform::create_window(c);
}

class ShellTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::reset_shell();
        proc_log().clear();
    }
    void TearDown() override { platform::reset_shell(); }
};

}  // namespace shell_test
