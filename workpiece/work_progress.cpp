// The guarded callers of the long-work hook table.
#include "workpiece/work_progress.h"

#include "platform/switches.h"

// Forwards each call to the matching entry of one shared table, which is read without a lock, also
// by worker threads through advance, so the table must not change while a long operation runs.
WorkProgressHooks work_progress_hooks;

void reset_work_progress_hooks() {
    work_progress_hooks = WorkProgressHooks{};
}

namespace work_progress {

void open(std::uint64_t total, const char* caption_jp, const char* caption_en) {
    if (work_progress_hooks.open) work_progress_hooks.open(total, caption_jp, caption_en);
}

void advance(std::uint64_t amount) {
    if (work_progress_hooks.advance) work_progress_hooks.advance(amount);
}

void refresh() {
    if (work_progress_hooks.refresh) work_progress_hooks.refresh();
}

void close() {
    if (work_progress_hooks.close) work_progress_hooks.close();
}

void pump() {
    if (work_progress_hooks.pump) work_progress_hooks.pump();
}

// Batch mode is tested first, so there the key entry is not called at all.
int stop_requested() {
    return !batch_mode && work_progress_hooks.stop_key_down && work_progress_hooks.stop_key_down()
               ? 1
               : 0;
}

}  // namespace work_progress
