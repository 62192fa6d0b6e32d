// The option and display commands that change a setting in memory: the display switches,
// the check modes, the stop modes, the save and retention levels, the colour mode, the
// display-step optimisation, the difference display and the mouse tools. Each sets its
// value, then refreshes the menu marks (and the title or the picture where the value shows
// there). The settings file is written at exit, not here.
//   32794 32796 32798 32800 32828 32829 32840 32872 -> switch_command
//   32833 32837 32897 32838 32874 32880 32839 32898 32845 32847 32846 32899
//   32875 32876 32877 32900 -> check_mode_command
//   32853..32857 -> stop_mode_command; 32864..32866 -> save_level_command
//   32867..32870 -> retention_level_command; 32843 32844 -> colour_mode_command
//   32879 -> display_precision_command; 32891 32892 -> difference_display_command
//   248..257, 261 -> mouse_tool_command
#pragma once

#include "platform/shell/shell_types.h"

void switch_command(platform::WindowId window, platform::WParam wparam, platform::LParam lparam);
void check_mode_command(platform::WindowId window, platform::WParam wparam,
                        platform::LParam lparam);
void stop_mode_command(platform::WindowId window, platform::WParam wparam, platform::LParam lparam);
void save_level_command(platform::WindowId window, platform::WParam wparam,
                        platform::LParam lparam);
// The layers are allocated with the workpiece: while one exists the level stays as it is.
void retention_level_command(platform::WindowId window, platform::WParam wparam,
                             platform::LParam lparam);
// Choosing the mode already active does nothing, not even a redraw.
void colour_mode_command(platform::WindowId window, platform::WParam wparam,
                         platform::LParam lparam);
void display_precision_command(platform::WindowId window, platform::WParam wparam,
                               platform::LParam lparam);
void difference_display_command(platform::WindowId window, platform::WParam wparam,
                                platform::LParam lparam);
// A measuring tool chosen without Ctrl starts the picked points anew; with Ctrl they stay.
void mouse_tool_command(platform::WindowId window, platform::WParam wparam,
                        platform::LParam lparam);

// The common follow-up "redraw": the picture is stale, the view invalidated and updated.
void redraw_main_view(platform::WindowId window);
