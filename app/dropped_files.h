// Files dropped on the main window, taken in six passes: a machine definition, a
// controller definition, a tool file, a colour file, a model, and any other file as the NC
// program. Each pass takes the first dropped file that matches it; its command is sent at
// once, so a dropped set is applied in exactly that order. While long work pumps messages
// a drop is refused.
#pragma once

#include <string>

#include "platform/shell/shell_types.h"

// 1 when name ends in suffix (".MTL", ".DMFZ" ...), compared without case.
int has_suffix_nocase(const std::string& name, const char* suffix);

// WM_DROPFILES: handles the drop and finishes it. window receives the commands.
void handle_dropped_files(platform::WindowId window, platform::WParam drop);
