// Files dropped on a window. The backend (or a test) stores the dropped names and posts
// WM_DROPFILES with the drop's handle in wParam; the window procedure reads the names
// through the handle and finishes the drop, which forgets them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/shell/shell_types.h"

namespace platform {

struct DropState {
    std::map<WParam, std::vector<std::string>> drops;  // names by drop handle
    WParam next_handle = 1;
};
extern DropState drop_state;

// Stores the names and posts WM_DROPFILES to the window; returns the handle, 0 when the
// window does not exist or does not accept files.
WParam drop_files_on(WindowId window, const std::vector<std::string>& names);

int drop_file_count(WParam drop);                    // 0 for an unknown handle
std::string drop_file_name(WParam drop, int index);  // "" outside the list
void finish_drop(WParam drop);

void reset_drop_files();

}  // namespace platform
