// Dialog resource 103, the version and environment box: the product's title and revision,
// the wheel type, the operating system, the workpiece's memory, the physical memory and the
// page file (total and free, KB) and the number of other top-level windows, with a button
// that lists those windows.
#pragma once

#include "platform/shell/dialogs.h"

constexpr int VERSION_DIALOG_ID = 103;
constexpr int VERSION_TITLE = 1088;
constexpr int VERSION_REVISION = 1177;
constexpr int VERSION_WHEEL = 1087;
constexpr int VERSION_OS = 1089;
constexpr int VERSION_WORK_SIZE = 1279;
constexpr int VERSION_PHYSICAL_TOTAL = 1274;
constexpr int VERSION_PHYSICAL_FREE = 1275;
constexpr int VERSION_VIRTUAL_TOTAL = 1276;
constexpr int VERSION_VIRTUAL_FREE = 1277;
constexpr int VERSION_WINDOW_COUNT = 1278;
constexpr int VERSION_WINDOW_LIST = 1280;  // writes and opens the list of those windows

extern const platform::DialogDescription VERSION_DIALOG;
