// The setting commands that open a dialog, the two companions, the help and home page, and
// the recorded strokes written as NC. Each dialog is a named step (1 for OK); what follows
// a confirmed dialog is a function of its values, so the commands and the tests share it.
//   122 128 208 32812 -> a dialog without follow-up; 32852 -> block_skip_command
//   32779 -> colour_settings_command; 32819 -> discolouration_command
//   138 -> pitch_command; 154 -> control_point_command
//   32841 32842 -> offset_codes_command; 32884 -> work_coordinates_command
//   213 -> command_bar_command; 32883 -> tool_display_command
//   801 -> help_command; 32821 -> home_page_command; 32793 -> strokes_nc_command
#pragma once

#include <string>

#include "app/dialogs/run_option_dialogs.h"
#include "platform/shell/shell_types.h"

// The maker's home page that 32821 opens.
constexpr const char* KIRNEX_HOME_PAGE = "https://kirnex.example.org/";

struct SettingDialogState {
    int offset_kind = OFFSET_KIND_D;  // the table dialog 234 opens on
    double pitch = 1.0;               // mm, the last pitch dialog 139 confirmed
};

extern SettingDialogState setting_dialog_state;

void reset_setting_dialog_state();

void setting_dialog_command(platform::WindowId window, platform::WParam wparam,
                            platform::LParam lparam);
void colour_settings_command(platform::WindowId window, platform::WParam wparam,
                             platform::LParam lparam);
void discolouration_command(platform::WindowId window, platform::WParam wparam,
                            platform::LParam lparam);
void pitch_command(platform::WindowId window, platform::WParam wparam, platform::LParam lparam);
void control_point_command(platform::WindowId window, platform::WParam wparam,
                           platform::LParam lparam);
void offset_codes_command(platform::WindowId window, platform::WParam wparam,
                          platform::LParam lparam);
void work_coordinates_command(platform::WindowId window, platform::WParam wparam,
                              platform::LParam lparam);
void command_bar_command(platform::WindowId window, platform::WParam wparam,
                         platform::LParam lparam);
// Acts as the key T: posts it to the main window.
void tool_display_command(platform::WindowId window, platform::WParam wparam,
                          platform::LParam lparam);
void help_command(platform::WindowId window, platform::WParam wparam, platform::LParam lparam);
void home_page_command(platform::WindowId window, platform::WParam wparam, platform::LParam lparam);
void strokes_nc_command(platform::WindowId window, platform::WParam wparam,
                        platform::LParam lparam);

// Dialog steps (1 for OK). The dialog of id `command` for the commands without follow-up.
int ask_setting_dialog(platform::WindowId window, int command);
int ask_colours(platform::WindowId window);
int ask_discolouration(platform::WindowId window);
int ask_pitch(platform::WindowId window, double& pitch);
int ask_control_point(platform::WindowId window, double point[3]);
int ask_offset_codes(platform::WindowId window);
int ask_work_coordinates(platform::WindowId window);

// A confirmed work pitch (mm): with a workpiece of another pitch the user is told that it
// applies to the next workpiece and the grid keeps its pitch; without one the pitch is set
// and the tool selected again. The pitch button shows the grid's pitch. A pitch that is
// not a positive number changes nothing.
void apply_work_pitch(platform::WindowId window, double pitch);
// A confirmed control point (program coordinates, mm): the position panes and the tool.
void apply_control_point(platform::WindowId window, const double point[3]);
// After confirmed colours or discolouration levels: the picture anew, with the sound.
void show_changed_colours(platform::WindowId window);

// The help file: "HELP/index.htm" in the current folder when there, else beside the program.
std::string help_file_path();
