// Workpiece edits that change the lattice, position or Z range without a tool: thinning by
// an integer factor, cutting at an upper and a lower Z, cropping to an XY rectangle,
// quarter turns and mirrors about the machine origin, moving or placing, and turning the
// workpiece upside down. The commands back the model up first; the edits read the backup
// pair (or a temporary copy without it) and keep the grid's invariants: at least 2 nodes
// each way, max_x and max_y on the lattice, top_z the highest height.
#pragma once

// Turn modes.
constexpr int TURN_QUARTER_CCW = 1;
constexpr int TURN_HALF = 2;
constexpr int TURN_QUARTER_CW = 3;
constexpr int TURN_MIRROR_X = 4;
constexpr int TURN_MIRROR_Y = 5;

// Flip types.
constexpr int FLIP_ABOUT_Y = 1;  // columns reversed
constexpr int FLIP_ABOUT_X = 2;  // rows reversed

constexpr int MOVE_SHIFT = 1;  // any other move mode places the origin

struct GridEditSettings {
    int thin_factor = 5;         // nodes per kept node, at least 2 ([Define] THIN COUNT)
    int thin_x_end = 1;          // 1 keeps a last, partial column (THIN X-EDGE ADD)
    int thin_y_end = 1;          // 1 keeps a last, partial row (THIN Y-EDGE ADD)
    float cut_level = 0.0f;      // mm, the upper Z of the Z cut
    float cut_minimum = 0.0f;    // mm, the lower Z
    int cut_drop = 0;            // 1: material at or above the level drops to the bottom
    int cut_bottom_follows = 0;  // 1: nodes exactly at bottom_z move to the minimum
    int turn_mode = TURN_QUARTER_CCW;
    int move_mode = MOVE_SHIFT;
    double shift[3] = {0.0, 0.0, 0.0};  // mm
    double place[3] = {0.0, 0.0, 0.0};  // mm, where the minimum corner goes
    int flip_type = FLIP_ABOUT_Y;
    int flip_keep_paint = 0;      // 1 keeps bit 0
    int flip_keep_pen = 0;        // 1 keeps bits 1-3
    int flip_keep_direction = 0;  // 1 keeps bits 4-7
};

extern GridEditSettings grid_edit_settings;

void reset_grid_edits();

// Thins the grid by the thin factor; nx, ny, nx_1, ny_1, cells, pitch, the node
// coordinates and the extents follow. Returns the new ny - 1, or -1 (nothing changed) for
// a factor below 2 or no grid.
int coarsen_model_grid();

// Cuts the heights at the cut level and the minimum. Returns 1, or 0 without a grid.
int clip_model_z();

// Crops to the rectangle (x_min, y_min)-(x_max, y_max) and then cuts in Z as clip_model_z
// when the Z settings ask for it. Returns 1, or 0 when the rectangle holds fewer than 2
// nodes either way (nothing changed).
int crop_model_xy(double x_min, double y_min, double x_max, double y_max);

// Turns or mirrors by the turn mode; the quarter turns exchange nx and ny. Returns 1, or 0
// when the source copy could not be made.
int rotate_mirror_model();

// Shifts or places the workpiece by the move settings.
void move_model();

// Turns the workpiece upside down by the flip type and keep switches: heights become
// T - h with T = 10 + bottom_z + the highest height. Returns 1, or 0 when the temporary
// copy could not be made (without the backup pair).
int flip_model_z();
