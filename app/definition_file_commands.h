// The commands that read a definition file again: the tool file (32781), the controller
// definition (32782), the machine definition (32783) and the switch of tool data taken
// from NC comments (32931). A file comes from the name stored by a dropped file or the
// batch driver (main_window_state.file_given), else from the open dialog of its kind; a
// cancelled dialog ends the command with nothing changed. After reading, the tool, the tool
// panel and the title follow the new definitions.
#pragma once

#include <string>

#include "platform/shell/shell_types.h"

void select_tool_file_command(platform::WindowId window, platform::WParam wparam,
                              platform::LParam lparam);
void select_controller_file_command(platform::WindowId window, platform::WParam wparam,
                                    platform::LParam lparam);
void select_machine_file_command(platform::WindowId window, platform::WParam wparam,
                                 platform::LParam lparam);
void nccom_toggle_command(platform::WindowId window, platform::WParam wparam,
                          platform::LParam lparam);

// The tool panel and the tool in the view show the current tool and the table.
void show_tools_in_use();

// The stored name when a file is given, else the dialog's choice into name. Returns 1 when
// there is a file to read.
int take_definition_file_name(platform::WindowId window, int dialog_kind, std::string& name);
