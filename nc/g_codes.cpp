// G-code table and handlers. Handlers run with scan.pos after the G number; g_code
// already holds the number (G50.1 and G51.1 change it to 501 and 511).
#include "nc/g_codes.h"

#include <cmath>

#include "definitions/controller_definition.h"
#include "definitions/tool_table.h"
#include "nc/canned_cycle.h"
#include "nc/compensation_state.h"
#include "nc/coordinate_transform.h"
#include "nc/current_move.h"
#include "nc/modal_state.h"
#include "nc/nurbs_curve.h"
#include "nc/program_statistics.h"
#include "nc/word_readers.h"
#include "workpiece/current_tool.h"
#include "workpiece/machine_position.h"

namespace {

// Each dialect has its own bit, so one table row can serve several of them. A row applies when its
// mask shares a bit with dialect_bit().
constexpr int D_DEFAULT = 1;
constexpr int D_OSP = 2;
constexpr int D_HEIDENHAIN = 4;
constexpr int D_ALL = D_DEFAULT | D_OSP | D_HEIDENHAIN;
constexpr int D_NOT_HEIDENHAIN = D_DEFAULT | D_OSP;
constexpr double PI = 3.14159265358979323846;
// Plane axes of a rotation by its axis choice: about X the YZ plane, about Y ZX, about Z XY.
constexpr int AXIS_PLANES[4][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}, {0, 1, 2}};

// A dialect value that is neither OSP nor HEIDENHAIN counts as the default one, so the result
// always has exactly one bit set.
int dialect_bit() {
    int d = controller_definition.dialect;
    return d == DIALECT_OSP ? D_OSP : (d == DIALECT_HEIDENHAIN ? D_HEIDENHAIN : D_DEFAULT);
}

NcModalState& modal() {
    return nc_modal_state;
}
int normal_axis() {
    return nc_modal_state.plane_axes[2];
}

// Only the cycle code and the R level are dropped. The return mode, the repeat count and a
// HEIDENHAIN defined_cycle survive.
void cancel_cycle() {
    canned_cycle_buffer.cycle_code = CYCLE_NONE;
    canned_cycle_buffer.r_level = 0.0;
}

// The initial level is the move's start along the normal axis of the plane in force at this
// moment, so a plane change has to be handled first. The repeat count goes back to 1 here, so an L
// or K word counts only when it is read after the G word.
void start_cycle(int g) {
    CannedCycleBuffer& c = canned_cycle_buffer;
    c.cycle_code = g;
    c.initial_level = current_move.start[normal_axis()];
    c.repeat_count = 1;
    c.cycle_incremental = nc_modal_state.incremental;
}

void g_motion(int g, BlockScan&) {
    int type = g;
    // In a plane with a negative number the arc direction is mirrored: 5 - g turns G2 into 3 and
    // G3 into 2. G0 and G1 are unaffected.
    if (modal().plane < 0 && (g == 2 || g == 3)) type = 5 - g;
    current_move.type = type;
    modal().motion_type = type;
    cancel_cycle();
}

// Default and OSP G4: the dwell time is the next P word (default also X, OSP also F);
// the words before it are not interpreted.
void g_dwell(int, BlockScan& scan) {
    modal().dwell_active = 1;
    char other = controller_definition.dialect == DIALECT_OSP ? 'F' : 'X';
    int q = scan.pos;
    while (q < scan.last && scan.text[q] != 'P' && scan.text[q] != other) ++q;
    // Without a dwell letter the block ends here and the buffer keeps its earlier dwell value.
    if (q >= scan.last) {
        scan.ended = 1;
        return;
    }
    canned_cycle_buffer.dwell = parse_word_scaled(q + 1, scan.text);
    scan.pos = q + 1;
}

void g_dwell_flag(int, BlockScan&) {
    modal().dwell_active = 1;
}

// The curve reader gets the whole rest of the block, so the scan is ended to keep its words from
// being interpreted a second time. Only the current move becomes a NURBS move; the modal
// motion_type is left alone.
void start_nurbs(BlockScan& scan, char knot_letter) {
    read_nurbs_block(scan.pos, scan.text, knot_letter);
    current_move.type = MOVE_NURBS;
    scan.ended = 1;
}

void g_nurbs_k(int, BlockScan& scan) {
    if (decimal_suffix_is(scan, ".2")) start_nurbs(scan, 'K');
}
void g_nurbs_q(int, BlockScan& scan) {
    start_nurbs(scan, 'Q');
}

// When the offset memory type is 0 or less, G10 activates nothing. g_code is still 10, though, so
// interpret_l_word does not mistake an L word for a repeat count.
void g_data_setting(int, BlockScan&) {
    if (controller_definition.offset_memory_type > 0) modal().g10_active = 1;
}

void g_osp_coordinates(int g, BlockScan&) {
    modal().osp_coordinate_mode = g == 15 ? 2 : 1;
}

void g_plane(int g, BlockScan&) {
    modal().plane = g;
    select_plane();
}

void g_reference(int g, BlockScan&) {
    NcModalState& m = modal();
    if (g == 27) m.ref_kind = 3;
    if (g == 28 || g == 30) {
        // ref_point counts from 0. G28 takes point 0 and G30 starts with 1, which a P word read
        // later outside a cycle can replace: P3 gives 2.
        m.ref_kind = 1;
        m.ref_point = g == 28 ? 0 : 1;
    }
    if (g == 29) m.ref_kind = 2;
}

void g_corner_arc(int, BlockScan&) {
    modal().corner_arc_pending = 1;
}

// The side is cleared at once, but a held move may still have to be handed out, so the state steps
// on instead of dropping to 0: 1 to 2 without PRE READ, 3 to 4 with it. With PRE READ, states up
// to 2 go straight to 0, and states 4 and up stay, so a repeated G40 does not restart the ending.
void g_comp_cancel(int, BlockScan&) {
    modal().comp_side = 0;
    int& state = compensation_state.state;
    if (!controller_definition.pre_read) {
        if (state == 1) state = 2;
    } else if (state == 3) {
        state = 4;
    } else if (state <= 2) {
        state = 0;
    }
}

// Offset radius of G41/G42: the current tool's D entry in the HEIDENHAIN dialect (half
// its diameter when that entry is 0), else the D entry of d_number; both plus D2.
double compensation_offset_radius() {
    bool heidenhain = controller_definition.dialect == DIALECT_HEIDENHAIN;
    int d = heidenhain ? tool_table.current_tool_number : modal().d_number;
    if (d < 0 || d >= OFFSET_NUMBERS) return 0.0;
    double first = offset_memory.d_offsets[d];
    // Only the first entry decides on the fallback, and the second is added in both cases: a
    // diameter of 10 with entries 0 and 0.1 gives 5.1.
    if (heidenhain && first == 0.0) first = current_tool.shape.diameter / 2.0;
    return first + offset_memory.d_offsets_2[d];
}

void g_comp_on(int g, BlockScan&) {
    NcModalState& m = modal();
    m.comp_side = g == 41 ? 1 : -1;
    if (m.plane < 0) m.comp_side = -m.comp_side;
    // The radius carries the side as its sign. With an offset of 5, G42 gives -5, and +5 in a
    // plane with a negative number. A G41 or G42 while the compensation is already on changes side
    // and radius but leaves the state, so a held move is not lost.
    m.comp_radius = m.comp_side * compensation_offset_radius();
    if (compensation_state.state == 0) compensation_state.state = 1;
}

void g_length_comp(int g, BlockScan&) {
    NcModalState& m = modal();
    m.g49_pending = 0;  // a new offset replaces a cancel still kept
    m.length_comp = g == 43 ? 1 : -1;
    m.length_offset = m.length_comp * length_offset_sum(m.h_number);
}

void g_length_comp_osp(int, BlockScan&) {
    modal().length_comp = 1;
    modal().length_offset = length_offset_sum(modal().h_number);
}

void g_length_cancel(int, BlockScan&) {
    cancel_length_compensation();
}

void g_scaling_off(int, BlockScan& scan) {
    if (dialect_bit() == D_DEFAULT && decimal_suffix_is(scan, ".1")) {
        // The changed g_code tells later words of the block that this is not G50, and scaling
        // stays as it was.
        modal().g_code = 501;
        return;
    }
    coordinate_transform.scaling_on = 0;
}

void g_scaling_on(int, BlockScan& scan) {
    CoordinateTransform& t = coordinate_transform;
    if (dialect_bit() == D_DEFAULT) {
        if (decimal_suffix_is(scan, ".1")) {
            modal().g_code = 511;
            return;
        }
        // In the default dialect the common factor comes into use only through a P word read after
        // this G51. The other dialects use it at once, as 1.0 until a P word replaces it, so an
        // old factor cannot carry over.
        t.common_factor_in_use = 0;
    } else {
        t.common_factor_in_use = 1;
        t.common_factor = 1.0;
    }
    t.scaling_on = 1;
    for (int a = 0; a < 3; ++a) t.scaling_centre[a] = current_move.end[a];
}

void g_local_shift(int, BlockScan&) {
    modal().local_shift_block = 1;
}

void g_machine_coordinates(int, BlockScan&) {
    if (dialect_bit() == D_DEFAULT) {
        modal().machine_coordinate_block = 1;
    } else {
        modal().length_comp = 0;
        modal().length_offset = 0.0;
    }
}

// Work index of G54..G59 (G54 P n, G54.1 P n, G54.1); -1 when a P number is out of range.
int work_index_of(int g, BlockScan& scan) {
    // G54 to G59 give 1 to 6, and the P numbers follow them: P1 gives 7. The position moves past
    // the number even when it is rejected, so the P is not read again as a dwell.
    if (g == 54 && scan.text[scan.pos] == 'P') {
        int q = scan.pos + 1;
        int n = parse_int_word(q, scan.text);
        scan.pos = q;
        if (n < 1 || n + 6 >= WORK_OFFSET_ENTRIES) return -1;
        return n + 6;
    }
    if (g == 54 && decimal_suffix_is(scan, ".1")) return 7;
    return g - 53;
}

// G54..G59: the machine position of the current point stays, re-expressed in the new
// work coordinate system. A P number out of the table leaves everything as it was.
void g_work_offset(int g, BlockScan& scan) {
    int index = work_index_of(g, scan);
    if (index < 0) return;
    work_coordinates.work_index = index;
    double old_offset[3], new_offset[3];
    for (int a = 0; a < 3; ++a) old_offset[a] = machine_position.work_offset[a];
    compose_work_offset(index, new_offset);
    change_work_offset_in_place(old_offset, new_offset);
}

void g_macro(int, BlockScan& scan) {
    scan.ended = 1;
}

// 1 when the rest of the block (comments passed over) holds an arc-centre letter.
bool rest_holds_arc_letter(const BlockScan& scan) {
    const char* letters = controller_definition.arc_centre_letters;
    for (int q = scan.pos; q < scan.last; ++q) {
        char c = scan.text[q];
        if (c == '(') {
            while (q < scan.last && scan.text[q] != ')') ++q;
            continue;
        }
        if (c == letters[0] || c == letters[1] || c == letters[2]) return true;
    }
    return false;
}

void g_rotation(int, BlockScan& scan) {
    CoordinateTransform& t = coordinate_transform;
    t.rotation_state = ROTATION_DEFINING;
    // A rotation in the working plane is replaced by the next G68, while rotations about an axis
    // are kept so that another can be added. The new one is filled in the slot at rotation_count
    // and counts only once finish_rotation_definition raises that number.
    if (t.rotation_count > 0 && t.rotations[0].axis_choice == 0) t.rotation_count = 0;
    if (t.rotation_count >= MAX_ROTATIONS) {
        scan.rotation_words_ignored = 1;
        return;
    }
    Rotation& r = t.rotations[t.rotation_count];
    r = Rotation{};
    bool about_axis = rest_holds_arc_letter(scan);
    for (int a = 0; a < 3; ++a) {
        if (about_axis) current_move.end[a] = 0.0;
        r.centre[a] = current_move.end[a];
    }
}

// Only the state changes here; the stored rotations and their count remain.
void g_rotation_cancel(int, BlockScan&) {
    coordinate_transform.rotation_state = ROTATION_CANCEL;
}

void g_cycle_7x(int g, BlockScan&) {
    if (g == 71 && controller_definition.dialect == DIALECT_OSP) {
        modal().osp_return_level_pending = 1;
    } else if (g == 73 || g == 74 || g == 76) {
        start_cycle(g);
    } else {
        cancel_cycle();
    }
}

void g_cycle_cancel(int, BlockScan&) {
    CannedCycleBuffer& c = canned_cycle_buffer;
    c.cycle_code = CYCLE_NONE;
    // With return to the R level, the programmed position along the normal axis is set to where
    // the move starts, so later blocks go on from that height.
    if (c.return_mode == CYCLE_RETURN_R_LEVEL) {
        work_coordinates.programmed_position[normal_axis()] = current_move.start[normal_axis()];
    }
    c.r_level = 0.0;
}

void g_cycle_start(int g, BlockScan&) {
    start_cycle(g);
}
// The cycle is only defined, not started: cycle_code stays as it is. any_cycle_active still
// reports it, which sends later P words to the cycle's parameters.
void g_cycle_define(int g, BlockScan&) {
    canned_cycle_buffer.defined_cycle = g;
}
void g_distance_mode(int g, BlockScan&) {
    modal().incremental = g == 91 ? 1 : 0;
}
void g_coordinate_setting(int, BlockScan&) {}
void g_return_mode(int g, BlockScan&) {
    canned_cycle_buffer.return_mode = g == 98 ? CYCLE_RETURN_INITIAL : CYCLE_RETURN_R_LEVEL;
}

struct GCodeRow {
    int first;
    int last;
    int dialects;
    void (*apply)(int g, BlockScan& scan);
};

// The first matching row wins. Rows with overlapping ranges, such as 54 to 59 and 56, must
// therefore have no dialect in common, or the later one would never be reached.
const GCodeRow G_CODE_TABLE[] = {
    {0, 3, D_ALL, g_motion},
    {4, 4, D_NOT_HEIDENHAIN, g_dwell},
    {4, 4, D_HEIDENHAIN, g_dwell_flag},
    {6, 6, D_ALL, g_nurbs_k},
    {10, 10, D_DEFAULT, g_data_setting},
    {15, 16, D_OSP, g_osp_coordinates},
    {17, 19, D_ALL, g_plane},
    {27, 30, D_ALL, g_reference},
    {39, 39, D_ALL, g_corner_arc},
    {40, 40, D_ALL, g_comp_cancel},
    {41, 42, D_ALL, g_comp_on},
    {43, 44, D_DEFAULT, g_length_comp},
    {49, 49, D_DEFAULT, g_length_cancel},
    {50, 50, D_ALL, g_scaling_off},
    {51, 51, D_ALL, g_scaling_on},
    {52, 52, D_DEFAULT, g_local_shift},
    {53, 53, D_ALL, g_machine_coordinates},
    {56, 56, D_OSP | D_HEIDENHAIN, g_length_comp_osp},
    {54, 59, D_DEFAULT, g_work_offset},
    {65, 67, D_ALL, g_macro},
    {68, 68, D_DEFAULT, g_rotation},
    {69, 69, D_DEFAULT, g_rotation_cancel},
    {70, 79, D_NOT_HEIDENHAIN, g_cycle_7x},
    {80, 80, D_NOT_HEIDENHAIN, g_cycle_cancel},
    {81, 89, D_NOT_HEIDENHAIN, g_cycle_start},
    {70, 89, D_HEIDENHAIN, g_cycle_define},
    {90, 91, D_ALL, g_distance_mode},
    {92, 92, D_ALL, g_coordinate_setting},
    {98, 99, D_ALL, g_return_mode},
    {132, 132, D_ALL, g_nurbs_q},
};

}  // namespace

// A number outside the table gives 0, so it cancels the offset instead of reading past the array.
double length_offset_sum(int h) {
    if (h < 0 || h >= OFFSET_NUMBERS) return 0.0;
    return static_cast<double>(offset_memory.h_offsets[h]) + offset_memory.h_offsets_2[h];
}

void cancel_length_compensation() {
    NcModalState& m = modal();
    // G49MODE KEEP: the offset stays in force until a later block gives an axis word; the
    // move generator cancels it with that block's move.
    if (m.length_comp != 0 && controller_definition.g49_mode == 1) {
        m.g49_pending = 1;
        return;
    }
    m.length_offset = 0.0;
    m.length_comp = 0;
}

void interpret_g_word(BlockScan& scan) {
    ++scan.pos;
    int g = parse_int_word(scan.pos, scan.text);
    // OSP's 274, 283 and 284 become 74, 83 and 84 and so reach the ordinary cycle rows.
    if (controller_definition.dialect == DIALECT_OSP && (g == 274 || g == 283 || g == 284)) {
        g -= 200;
    }
    // This must come before the handler runs, because G50.1 and G51.1 overwrite it. A code without
    // a row still leaves its number here and in the statistics.
    modal().g_code = g;
    note_used_code('G', g);
    int dialect = dialect_bit();
    for (const GCodeRow& row : G_CODE_TABLE) {
        if (g >= row.first && g <= row.last && (row.dialects & dialect)) {
            row.apply(g, scan);
            return;
        }
    }
}

// Must run after the block's words have filled in the angle and axis choice. Outside a definition
// it does nothing.
void finish_rotation_definition() {
    CoordinateTransform& t = coordinate_transform;
    if (t.rotation_state != ROTATION_DEFINING || t.rotation_count >= MAX_ROTATIONS) return;
    Rotation& r = t.rotations[t.rotation_count];
    if (r.angle == 0.0 && r.axis_choice == 0) r.angle = controller_definition.rotation_angle;
    for (int k = 0; k < 3; ++k) {
        r.plane_axes[k] =
            r.axis_choice == 0 ? nc_modal_state.plane_axes[k] : AXIS_PLANES[r.axis_choice][k];
    }
    r.sine = std::sin(r.angle * PI / 180.0);
    r.cosine = std::cos(r.angle * PI / 180.0);
    ++t.rotation_count;
    // A plane rotation defined after one about an axis takes its place instead of being added to
    // it.
    if (t.rotation_count == 2 && t.rotations[0].axis_choice != 0 &&
        t.rotations[1].axis_choice == 0) {
        t.rotations[0] = t.rotations[1];
        t.rotation_count = 1;
    }
    // A plane rotation whose angle is still 0 after the controller's default was tried turns
    // rotation off altogether.
    if (t.rotations[0].axis_choice == 0 && t.rotations[0].angle == 0.0) {
        t.rotation_count = 0;
        t.rotation_state = ROTATION_NONE;
    } else {
        t.rotation_state = ROTATION_ACTIVE;
    }
}
