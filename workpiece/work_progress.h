// What long workpiece operations (model imports, reference loads, offsets) ask of the shell
// while they run: the progress box, the message pump, and whether the user pressed the stop
// key. The shell fills the table at start-up; while an entry is empty (batch runs, core
// tests) the work goes on and nothing is shown. advance may be called from worker threads;
// every other entry only from the user-interface thread.
#pragma once

#include <cstdint>

struct WorkProgressHooks {
    void (*open)(std::uint64_t total, const char* caption_jp, const char* caption_en) = nullptr;
    void (*advance)(std::uint64_t amount) = nullptr;  // thread-safe count of work done
    void (*refresh)() = nullptr;                      // redraws the box when it moved on
    void (*close)() = nullptr;
    void (*pump)() = nullptr;          // lets window messages through (when pumping is enabled)
    int (*stop_key_down)() = nullptr;  // 1 while the stop key ([Define] ESCAPE KEY) is held
};

extern WorkProgressHooks work_progress_hooks;

void reset_work_progress_hooks();

// Guarded callers: each does nothing while its entry is empty.
namespace work_progress {
void open(std::uint64_t total, const char* caption_jp, const char* caption_en);
void advance(std::uint64_t amount);
void refresh();
void close();
void pump();
// 1 while the stop key is held outside batch mode, else 0.
int stop_requested();
}  // namespace work_progress
