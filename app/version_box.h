// The version and environment box (modal dialog 103, topmost): the product, the wheel type,
// the operating system, the workpiece's memory, the physical memory and the page file, the
// process's address space and the number of the program's other windows; a 1-second timer
// refreshes the free figures and the count while it is open.
#pragma once

#include "platform/shell/shell_types.h"

constexpr unsigned VERSION_REFRESH_TIMER = 1;
constexpr unsigned VERSION_REFRESH_MS = 1000;
constexpr const char* PRODUCT_TITLE = "KIRNEX2000";
constexpr const char* PRODUCT_EDITION = "Linux Edition";
constexpr const char* PRODUCT_REVISION = "Rev. 1.0";

// Command 104: runs the box.
void version_info_command(platform::WindowId window, platform::WParam wparam,
                          platform::LParam lparam);

platform::LResult version_info_dialog_proc(platform::WindowId dialog, unsigned message,
                                           platform::WParam wparam, platform::LParam lparam);
