// The NC interpreter's modal state and word registers, and its coordinate systems.
// Block registers (g_code, m_code, the word numbers, ijk, the per-block flags) are cleared
// before each block; modal values live from one reset_interpreter to the next.
// The tool position (program_position) and the active work offset (work_offset) live in
// workpiece/machine_position.h because the model backup keeps them with the grid:
// machine position = program_position + work_offset, per grid axis.
#pragma once

#include "definitions/offset_memory.h"

constexpr int PLANE_XY = 17;
constexpr int PLANE_ZX = 18;
constexpr int PLANE_YZ = 19;

// end_state values.
constexpr int END_STATE_RUNNING = 0;
constexpr int END_STATE_ENDING = 1;  // the program ended, moves are still pending
constexpr int END_STATE_ENDED = 2;

// error_code values raised by the interpreter and the block reader (message 100 + code).
constexpr int NC_ERROR_RADIUS = 1;         // arc radii at start and end differ
constexpr int NC_ERROR_FEED_ZERO = 2;      // feed move with F0 under CHECK F0
constexpr int NC_ERROR_NO_START_CODE = 3;  // the program never reached its start code
constexpr int NC_ERROR_INVALID_CHAR = 4;   // CODE CHECK: a character not allowed
constexpr int NC_ERROR_DOUBLE_POINT = 5;   // CODE CHECK: two decimal points in a word
constexpr int NC_ERROR_REVERSE_ARC = 6;    // cutter compensation reversed an arc
constexpr int NC_ERROR_OVER_OFFSET = 7;
constexpr int NC_ERROR_NURBS_DEFINITION = 8;  // a NURBS definition that cannot be a curve
constexpr int NC_ERROR_MOVE_TOO_LONG = 9;      // a move needs more stamps than MAX_MOVE_STAMPS

struct NcModalState {
    int g_code = 0;   // last G number of the block; G50.1 is 501, G51.1 is 511
    int m_code = -1;  // last M number of the block
    int t_word = 0;   // last T, N, S, O numbers of the block
    int n_word = 0;
    int s_word = 0;
    int o_word = 0;
    int tool_to_change = 0;  // tool the next tool change selects
    int h_number = 0;        // H and D offset numbers, 0..999
    int d_number = 0;
    double spindle_speed = 0.0;       // rpm
    int feed_number = 0;              // F table number of the last indirect feed
    double modal_feed = 0.0;          // mm/min
    int plane = PLANE_XY;             // 17, 18, 19; negative when the plane map reverses it
    int plane_axes[3] = {0, 1, 2};    // first and second in-plane axis, normal axis
    int incremental = 0;              // 1 after G91
    int motion_type = 0;              // 0 rapid, 1 line, 2 clockwise, 3 counter-clockwise
    int centre_mode = 0;              // arcs: 1 from I/J/K, 2 from R, 0 not yet given
    double ijk[3] = {};               // mm, I, J, K of the block
    int ijk_state = 0;                // 0 none, 1 given in the block, 2 HEIDENHAIN centre defined
    int comp_side = 0;                // +1 left (G41), -1 right (G42), 0 off
    double comp_radius = 0.0;         // mm, side times the offset radius
    int length_comp = 0;              // +1, -1 or 0
    double length_offset = 0.0;       // mm, signed length offset
    double length_offset_copy = 0.0;  // mm, the move generator's copy of length_offset
    int g49_pending = 0;              // 1 cancel pending (G49MODE KEEP), 2 an axis word followed
    int decimal_mode = 0;             // 3 NORMAL; else 1 (no decimal point) or 2 (with one)
    int started = 0;                  // 1 once the start code was read
    int skip = 0;                     // 1 when the block was a start or sub-program end code
    int end_state = END_STATE_RUNNING;
    int error_code = 0;                // NC error 1..8, 0 none
    int g10_active = 0;                // 1 in a G10 block of the default dialect
    int g10_l = 0;                     // L number of the G10 block
    int g10_number = 0;                // P number of the G10 block (offset or work offset number)
    int osp_coordinate_mode = 0;       // OSP G15 (2) or G16 (1) in the block
    int dwell_active = 0;              // 1 in a G4 block
    int axis_word_given = 0;           // 1 when the block holds an axis word
    int local_shift_block = 0;         // 1 in a G52 block (default dialect)
    int machine_coordinate_block = 0;  // 1 in a G53 block (default dialect)
    int corner_arc_pending = 0;        // 1 after G39 until the compensation made the corner arc
    int osp_no_cycle = 0;              // 1 after OSP NCYL: the next cycle block only positions
    int osp_return_level_pending = 0;  // 1 after OSP G71 until a Z word gives the level
    int rigid_tap = 0;                 // 1 after M29
    double tap_speed = 0.0;            // rpm, S of the M29 block
    double tap_feed = 0.0;             // mm/min, F of a G74 or G84 block under M29
    int g92_seen = 0;                  // 1 after the first G92 of the run
    int ref_kind = 0;                  // 1 G28/G30, 2 G29, 3 G27, 0 none
    int ref_phase = 0;                 // 0 none, 1 reaching the intermediate point, 2 at the point
    int ref_point = 0;                 // reference point number - 1
    double ref_via[3] = {};            // mm, intermediate point of G28 or G30
    int ref_via_given[3] = {};
    double g29_target[3] = {};  // mm, target of G29
    int g29_target_given[3] = {};
};

struct WorkCoordinates {
    int work_index = 1;        // 0 EXOFS alone, 1..6 G54..G59, 7 G54.1, n + 6 for P n
    double g92_shift[3] = {};  // mm, accumulated G92 shift (default dialect)
    double local_shifts[WORK_OFFSET_ENTRIES][3] = {};  // mm, G52 shift per work index
    double programmed_position[3] = {};                // mm, last programmed point before scaling
    double offset_before_g52[3] = {};                  // mm, work offset before the last G52
    double offset_after_g52[3] = {};                   // mm, work offset after the last G52
};

extern NcModalState nc_modal_state;
extern WorkCoordinates work_coordinates;

// Sets plane and plane_axes from the requested code in plane (17, 18; anything else is
// taken as 19) through the controller's plane map.
void select_plane();

// Work offset and index of a fresh start: EXOFS + WK1 and index 1 in the default dialect,
// EXOFS alone and index 0 with OSP or HEIDENHAIN.
void reset_work_offset();

// The default-dialect work offset of work index `index`: g92_shift + EXOFS + entry[index]
// + local_shifts[index], into out. `index` must be 0..200.
void compose_work_offset(int index, double out[3]);

// Makes new_offset the active work offset (mm) with the tool's machine position kept: the
// tool position, the last programmed point, the CurrentMove end and its cut copy are
// re-expressed in the new frame, so that the next move starts where the tool is.
void change_work_offset_in_place(const double old_offset[3], const double new_offset[3]);

// length in least increments of the controller's UNIT, halves away from zero.
int round_to_increment(double length);

// Applies what a controller definition reading recorded for the interpreter: the initial
// plane (select_plane), the start work index and work offset; closes every open
// sub-program level. The caller runs it right after read_ctl_file.
void apply_controller_reading();

// Returns the modal state and the coordinate registers to their start values (tests).
void reset_modal_state();
