// Dropped file lists kept by handle until the window procedure finishes the drop.
#include "platform/shell/drop_files.h"

#include "platform/shell/message_ids.h"
#include "platform/shell/messages.h"
#include "platform/shell/windows.h"

namespace platform {

// Keeps each list of dropped names in a map under a fresh handle and posts that handle to the
// window, whose procedure then reads the names by index. An entry stays until finish_drop or a
// reset removes it, so each accepted drop needs its own finish_drop.
DropState drop_state;

WParam drop_files_on(WindowId window, const std::vector<std::string>& names) {
    WindowRecord* w = find_window(window);
    if (!w || !w->accepts_files || names.empty()) return 0;
    WParam handle = drop_state.next_handle++;
    // Stored before the post, so the handle already resolves when the message is handled.
    drop_state.drops[handle] = names;
    post_message(window, WM_DROPFILES, handle, 0);
    return handle;
}

int drop_file_count(WParam drop) {
    auto it = drop_state.drops.find(drop);
    return it == drop_state.drops.end() ? 0 : static_cast<int>(it->second.size());
}

std::string drop_file_name(WParam drop, int index) {
    auto it = drop_state.drops.find(drop);
    if (it == drop_state.drops.end() || index < 0 || index >= static_cast<int>(it->second.size())) {
        return std::string();
    }
    return it->second[static_cast<std::size_t>(index)];
}

void finish_drop(WParam drop) {
    drop_state.drops.erase(drop);
}

void reset_drop_files() {
    drop_state = DropState{};
}

}  // namespace platform
