// Dialog resource 222, the progress box: a small captioned popup without a system menu,
// created hidden, with a smooth progress bar and a centred percent text beside it.
#pragma once

#include "platform/shell/dialogs.h"

constexpr int PROGRESS_DIALOG_ID = 222;
constexpr int PROGRESS_BAR_CONTROL = 1037;
constexpr int PROGRESS_TEXT_CONTROL = 1053;

extern const platform::DialogDescription PROGRESS_DIALOG;
