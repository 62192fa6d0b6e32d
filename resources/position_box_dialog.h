// Dialog resource 225, the position box: a small topmost box without a caption that tells
// whether the program's coordinate origin lies on the machine's, with the work offset's
// three values.
#pragma once

#include "platform/shell/dialogs.h"

constexpr int POSITION_BOX_DIALOG_ID = 225;
constexpr int POSITION_BOX_HEADING = 1192;
constexpr int POSITION_BOX_VERDICT = 1049;
constexpr int POSITION_BOX_X_VALUE = 1050;
constexpr int POSITION_BOX_Y_VALUE = 1051;
constexpr int POSITION_BOX_Z_VALUE = 1052;
constexpr int POSITION_BOX_NOTE = 1193;

extern const platform::DialogDescription POSITION_BOX_DIALOG;
