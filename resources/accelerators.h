// Accelerator table 109 of the main window: Alt + "?" and Alt + "/" open the version and
// environment information. The message loop tests every message against it, whichever
// window it is for, so the keys also work while a companion window has the focus.
#pragma once

#include <cstddef>

#include "platform/shell/accelerators.h"

extern const platform::AcceleratorRow MAIN_ACCELERATORS[];
extern const std::size_t MAIN_ACCELERATOR_COUNT;
