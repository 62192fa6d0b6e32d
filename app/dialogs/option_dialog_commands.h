// The setting command that opens the block skip dialog (32852).
#pragma once

#include "platform/shell/shell_types.h"

void block_skip_command(platform::WindowId window, platform::WParam wparam,
                        platform::LParam lparam);
