// The workpiece commands that define a new block (by two corners, around the work
// origin) and report the removed volume, and the steps every workpiece and file command
// shares: the message boxes, the refresh of the view after a new workpiece, the sounds.
// Each dialog of these commands is a named step that fills the values the command works
// with (block_box, the placement and control-point settings); in batch mode it answers
// with the values already held.
#pragma once

#include <string>

#include "platform/shell/shell_types.h"
#include "workpiece/height_grid.h"

// 32787: a new block between the two corners of block_box.
void define_work_two_points_command(platform::WindowId window, platform::WParam wparam,
                                    platform::LParam lparam);
// 32901: a new block placed around the work origin by settings.dmf.placement.
void define_work_by_origin_command(platform::WindowId window, platform::WParam wparam,
                                   platform::LParam lparam);
// 32822: the volume removed since the last backup, shown to the user.
void removed_volume_command(platform::WindowId window, platform::WParam wparam,
                            platform::LParam lparam);

// Dialog 148 (corners, work pitch, control-point choice). Returns 1 for OK, 0 cancelled.
int ask_two_point_block(platform::WindowId window);
// Dialog 275 (sizes, margins and origin sides of settings.dmf.placement, work pitch,
// control-point choice). Returns 1 for OK, 0 cancelled.
int ask_block_by_origin(platform::WindowId window);
// Dialog 220: shows the removed-volume text.
void show_removed_volume(platform::WindowId window, const std::string& text);

// The removed-volume text for volume (mm³): with volume_unit 1 (m³) the value x 1e-9 as
// "%f (Cubic m)", else "%.3f (Cubic mm)", or the Japanese twins.
std::string removed_volume_text(double volume, int volume_unit);

// A box with a minimum not below its maximum on some axis: says which axis (caption
// "KIRNEX2000") and returns 1; a proper block returns 0.
int refuse_reversed_block(platform::WindowId window, const BlockBox& box);

// 1 when a workpiece is held (allocated and not state 0).
int workpiece_exists();

// A topmost message box with an OK button; in batch mode nothing waits and the text goes
// to standard error.
void show_work_message(platform::WindowId window, const std::string& text,
                       const std::string& caption);
// A topmost yes/no question; returns 1 for yes. In batch mode no box waits: the answer is
// the default button's, yes.
int ask_work_question(platform::WindowId window, const std::string& text,
                      const std::string& caption);

// "Memory over! Try again!" (caption "Work Size") and the emptied view.
void report_memory_over(platform::WindowId window);

// Fits the view to the new workpiece and repaints the window (nothing in batch mode).
void show_new_workpiece(platform::WindowId window);
// Repaints the whole window (nothing in batch mode).
void repaint_main_window(platform::WindowId window);
// Plays a sound effect when [Define] SOUND is on.
void play_work_sound(const char* wav_name);
// The menu marks and the title (nothing to draw in batch mode).
void refresh_marks_and_title(platform::WindowId window);
