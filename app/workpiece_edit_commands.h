// The workpiece menu's edit and comparison commands: offset, XYZ cut, thin, rotate and
// mirror, move, merge, reference shape, difference paint, paint and strip paint, strip
// pen, highlight. Each command whose values come from a dialog has a function that takes
// the values; the batch driver (with the values of the command line) and the dialogs call
// it. A menu form whose dialog does not exist yet is refused with a message. Every function backs
// the model up first (undo restores it), reports its outcome in batch_request.command_result
// and returns 1 when the workpiece was changed, else 0.
#pragma once

#include <string>

#include "platform/shell/shell_types.h"

constexpr int PEN_STRIP_ALL = 8;  // the pen number that strips every pen

// 32788 with its values: mode 1 normal, 2 along Z, 3 horizontal; distance in mm.
int offset_work_with_values(platform::WindowId window, int mode, int only_painted,
                            int spread_outside, float distance);
// 32817: crop to the rectangle when it lies inside the grid, else the Z cut by the levels.
int xyz_cut_with_values(platform::WindowId window, double x_min, double y_min, double x_max,
                        double y_max, float upper, float lower, int drop, int bottom_follows);
// 32896: thin by factor, keeping a partial last column or row by the flags.
int thin_work_with_values(platform::WindowId window, int factor, int x_end, int y_end);
// 32826: turn mode 1-5.
int rotate_work_with_values(platform::WindowId window, int mode);
// 32827: mode 1 shift by vector, else move the minimum corner to vector.
int move_work_with_values(platform::WindowId window, int mode, const double vector[3]);
// 32895: merge the model at path, mode 1 keeping the higher surface, -1 the lower.
int merge_work_with_values(platform::WindowId window, const std::string& path, int mode);
// 32820: pen 1-7 clears that pen's bits, 8 every pen's.
int strip_pen_with_values(platform::WindowId window, int pen);
// 32894: widens the marks of colour position (99 the paint mark) by width mm.
int highlight_with_values(platform::WindowId window, int position, double width);
// 32851: the model at path becomes the reference shape.
int reference_shape_with_path(platform::WindowId window, const std::string& path);
// The Basic Model of the reference path for the difference display: 1 when it is in memory
// for this grid (loaded when missing or laid out for another grid; a failed load is told
// to the user), 0 without a reference path or a workpiece.
int reference_model_ready(platform::WindowId window);
// 32893 with the [Define] DIFFERENCE settings.
int difference_paint_with_settings(platform::WindowId window);

// The menu and batch handlers of the command table.
void offset_work_command(platform::WindowId window, platform::WParam wparam,
                         platform::LParam lparam);
void xyz_cut_command(platform::WindowId window, platform::WParam wparam, platform::LParam lparam);
void thin_work_command(platform::WindowId window, platform::WParam wparam, platform::LParam lparam);
void rotate_work_command(platform::WindowId window, platform::WParam wparam,
                         platform::LParam lparam);
void move_work_command(platform::WindowId window, platform::WParam wparam, platform::LParam lparam);
void merge_work_command(platform::WindowId window, platform::WParam wparam,
                        platform::LParam lparam);
void paint_work_command(platform::WindowId window, platform::WParam wparam,
                        platform::LParam lparam);  // 32789 paint all, 32790 strip paint
void strip_pen_command(platform::WindowId window, platform::WParam wparam, platform::LParam lparam);
void highlight_command(platform::WindowId window, platform::WParam wparam, platform::LParam lparam);
void reference_shape_command(platform::WindowId window, platform::WParam wparam,
                             platform::LParam lparam);
void difference_paint_command(platform::WindowId window, platform::WParam wparam,
                              platform::LParam lparam);

// Fills the long-work hooks of the workpiece layer with the progress box, the pump and
// the stop key.
void install_work_progress_hooks();
