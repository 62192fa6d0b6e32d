// The main window's title: the machine name, the NC program, the workpiece file and the
// three definition files, the colour mode and display step, the state of a paused run and
// the four check-mode letters, in the interface language.
#pragma once

#include <string>

#include "platform/shell/shell_types.h"

// The title text as it stands now (ignores the rule that keeps the title during a wait).
std::string build_main_title();

// Sets the title on the window; leaves it unchanged while a wait-file wait is pending in a
// synchronisation mode.
void update_main_title(platform::WindowId window);

// The four letters of the rapid, arbor/taper, effective-length and tip check modes.
std::string check_mode_letters();
