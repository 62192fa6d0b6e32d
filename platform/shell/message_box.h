// Message boxes: a text, a caption and a style (buttons, icon, default button, topmost:
// message_ids.h MB_). The answer is the id of the button pressed. In batch mode, and on
// the headless backend, no box is shown and nothing waits: the box is recorded and answered
// by the next scripted answer, else by its default button. In batch mode its caption and
// text are also written as a diagnostic line on standard error.
#pragma once

#include <string>

#include "platform/shell/shell_types.h"

namespace platform {

// Shows the box owned by owner (0: none) and returns IDOK, IDCANCEL, IDYES or IDNO.
int message_box(WindowId owner, const std::string& text, const std::string& caption,
                unsigned style);

// The button a box of this style answers with when nobody presses one.
int message_box_default_answer(unsigned style);

}  // namespace platform
