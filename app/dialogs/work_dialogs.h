// The workpiece definition and edit dialogs. Each runs modally over window, fills the
// values its command works with and returns 1 when it ended with OK, else 0. The values a
// dialog starts from next time are kept in work_dialog_values (or in the settings records
// the commands read: block_box, grid_config, settings.dmf.placement, define_settings,
// model_rotation, batch_request's reverse choices).
#pragma once

#include "platform/shell/shell_types.h"

struct WorkDialogValues {
    int rotate_mode = 1;                 // 1 90°, 2 180°, 3 -90°, 4 mirror X, 5 mirror Y
    int move_mode = 1;                   // 1 shift by shift, 2 minimum corner to target
    double shift[3] = {0.0, 0.0, 0.0};   // mm
    double target[3] = {0.0, 0.0, 0.0};  // mm, the minimum corner's new place
    double tilt_angle = 0.0;             // degrees, the tilted load's angle
    int offset_mode = 1;                 // 1 normal, 2 along Z, 3 horizontal
    int offset_only_painted = 0;         // 1: only the painted cells
    int offset_spread = 0;               // 1: obscure the boundary
    int merge_mode = 1;                  // 1 the higher surface wins, -1 the lower
    // The XYZ cut's values, taken by the command after OK.
    float cut_level = 0.0f, cut_minimum = 0.0f;  // mm
    int cut_drop = 0, cut_bottom_follows = 0;
    double x_min = 0.0, y_min = 0.0, x_max = 0.0, y_max = 0.0;  // mm
};
extern WorkDialogValues work_dialog_values;
void reset_work_dialog_values();

// Dialog 148: the corners of block_box, the work pitch and the control-point choice.
int run_two_point_block_dialog(platform::WindowId window);
// Dialog 275: settings.dmf.placement, the work pitch and the control-point choice.
int run_block_by_origin_dialog(platform::WindowId window);
// Dialog 223: work_dialog_values.rotate_mode.
int run_rotate_mirror_dialog(platform::WindowId window);
// Dialog 224: the move mode with its shift or target.
int run_move_work_dialog(platform::WindowId window);
// Dialog 235: model_rotation's axis, centre and angle (work_dialog_values.tilt_angle).
int run_load_tilt_dialog(platform::WindowId window);
// Dialog 159: batch_request's reverse axis and kept attribute groups.
int run_load_reverse_dialog(platform::WindowId window);
// Dialog 201: the offset mode and OFFSET VALUE; the two check boxes take effect at once.
int run_offset_work_dialog(platform::WindowId window);
// Dialog 216: the Z levels and the corrected X/Y limits of the XYZ cut.
int run_xyz_cut_dialog(platform::WindowId window);
// Dialog 273: work_dialog_values.merge_mode.
int run_merge_work_dialog(platform::WindowId window);
// Dialog 274: THIN COUNT, THIN X-EDGE and THIN Y-EDGE.
int run_thin_work_dialog(platform::WindowId window);

// The XYZ cut's correction of a limit v typed by hand on the axis from edge0 (X0 or Y0)
// to edge1 (the grid's maximum), against the other limit of the pair, at pitch: a
// maximum above edge1 becomes edge1, one not above other + pitch becomes other + pitch;
// a minimum below edge0 becomes edge0, one above other - pitch becomes other - pitch;
// anything else is snapped to edge0 + pitch x int((v - edge0) / pitch + 0.5).
double correct_cut_limit(double v, bool maximum, double other, double edge0, double edge1,
                         double pitch);

// The thin dialog's estimates for nx x ny nodes, count n, the end choices (1 add), save
// level and the height span top - bottom (mm): the workpiece-file bytes and the lower
// bound of the DME bytes.
struct ThinEstimate {
    long long dmf_bytes = 0;
    long long dme_bytes = 0;
};
ThinEstimate estimate_thinned_sizes(int nx, int ny, int n, int x_add, int y_add, int save_level,
                                    double height_span);

// A topmost "It cannot enlarge." box (caption KIRNEX2000) over owner.
void show_cannot_enlarge(platform::WindowId owner);
