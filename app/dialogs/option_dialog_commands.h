// The setting commands that open a run option dialog: 138 the pitch, 32852 the block skip
// switches, 32884 the work coordinate systems.
#pragma once

#include "platform/shell/shell_types.h"

void pitch_command(platform::WindowId window, platform::WParam wparam, platform::LParam lparam);
void block_skip_command(platform::WindowId window, platform::WParam wparam,
                        platform::LParam lparam);
void work_coordinates_command(platform::WindowId window, platform::WParam wparam,
                              platform::LParam lparam);
