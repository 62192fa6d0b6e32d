// Block scan, the work at the start and at the end of every block, and reader plug-in
// records. The scan tests each character in a fixed order (G, T, M, axis letters, the
// cycle K, arc letters, OSP CALL, R, P, Q, L, D, H, F, O, S, N, comments, "/", the
// HEIDENHAIN and SIEMENS ";" comment) and passes over any other character one at a time.
#include "nc/block_interpreter.h"

#include <cstring>

#include "definitions/controller_definition.h"
#include "definitions/plugin_tool_state.h"
#include "nc/arc_geometry.h"
#include "nc/axis_words.h"
#include "nc/block_scan.h"
#include "nc/canned_cycle.h"
#include "nc/coordinate_transform.h"
#include "nc/current_move.h"
#include "nc/g_codes.h"
#include "nc/modal_state.h"
#include "nc/nc_source.h"
#include "nc/program_words.h"
#include "nc/reader_plugin.h"
#include "nc/run_state.h"
#include "nc/word_readers.h"
#include "workpiece/machine_position.h"

namespace {

int letter_axis(const char letters[3], char c) {
    for (int a = 0; a < 3; ++a) {
        if (letters[a] == c) return a;
    }
    return -1;
}

using WordHandler = void (*)(BlockScan&);

struct LetterRow {
    char letter;
    WordHandler handler;
};

// Words after R, in the order the scan tests them.
const LetterRow PROGRAM_WORD_TABLE[] = {
    {'P', interpret_p_word},  {'Q', interpret_q_word}, {'L', interpret_l_word},
    {'D', interpret_d_word},  {'H', interpret_h_word}, {'F', interpret_f_word},
    {'O', interpret_o_word},  {'S', interpret_s_word}, {'N', interpret_n_word},
    {'(', interpret_comment},
};

// One step of the scan at scan.pos.
void scan_step(BlockScan& scan) {
    const ControllerDefinition& c = controller_definition;
    char ch = scan.text[scan.pos];
    int a = -1;
    if (ch == 'G') return interpret_g_word(scan);
    if (ch == 'T') return interpret_t_word(scan);
    if (ch == 'M') return interpret_m_word(scan);
    if ((a = letter_axis(c.axis_letters, ch)) >= 0) return interpret_axis_word(a, scan);
    if (ch == 'K' && canned_cycle_active()) return interpret_cycle_k_word(scan);
    if ((a = letter_axis(c.arc_centre_letters, ch)) >= 0) return interpret_arc_centre_word(a, scan);
    if (c.dialect == DIALECT_OSP && is_osp_call(scan)) return interpret_osp_call(scan);
    if (ch == 'R') return interpret_r_word(scan);
    for (const LetterRow& row : PROGRAM_WORD_TABLE) {
        if (row.letter == ch) return row.handler(scan);
    }
    if (ch == ';' && semicolon_ends_block()) {
        scan.ended = 1;
        return;
    }
    ++scan.pos;
}

// A block without G0..G3 moves in the modal motion type, whatever type the moves handed
// out before it (cycle points, reference returns, a NURBS move) left in the CurrentMove.
void start_text_block() {
    CurrentMove& mv = current_move;
    NcModalState& m = nc_modal_state;
    for (int a = 0; a < 3; ++a) mv.start[a] = mv.end[a];
    mv.type = m.motion_type;
    if (controller_definition.dialect != DIALECT_HEIDENHAIN) {
        for (double& v : m.ijk) v = 0.0;
        m.ijk_state = 0;
    }
    mv.feed = m.modal_feed;
    controller_definition.compensation_alarm = 0;
    m.ref_kind = 0;
    m.dwell_active = 0;
    m.axis_word_given = 0;
    m.machine_coordinate_block = 0;
    m.local_shift_block = 0;
}

// OSP G16: the given axes are taken in the coordinate system of the selected offset for
// this block: the machine point is value + entry, which in the active system is
// value + entry - work_offset.
void finish_osp_coordinates() {
    NcModalState& m = nc_modal_state;
    CurrentMove& mv = current_move;
    if (m.osp_coordinate_mode == 1) {
        int index = work_coordinates.work_index;
        if (index < 0 || index >= WORK_OFFSET_ENTRIES) index = 0;
        for (int a = 0; a < 3; ++a) {
            if (!move_axis_given(mv, a)) continue;
            mv.end[a] += offset_memory.work_offsets[index][a] - machine_position.work_offset[a];
        }
        work_coordinates.work_index = 0;
        for (int a = 0; a < 3; ++a) machine_position.program_position[a] = mv.end[a];
    }
    m.osp_coordinate_mode = 0;
}

// G92: the current position becomes the programmed point by shifting the work offset.
void finish_coordinate_setting() {
    NcModalState& m = nc_modal_state;
    CurrentMove& mv = current_move;
    double* program_position = machine_position.program_position;
    double* work_offset = machine_position.work_offset;
    if (controller_definition.g92_mode == 0 || m.g92_seen) {
        for (int a = 0; a < 3; ++a) {
            double shift = program_position[a] - mv.end[a];
            if (controller_definition.dialect == DIALECT_DEFAULT)
                work_coordinates.g92_shift[a] += shift;
            work_offset[a] += shift;
        }
    }
    for (int a = 0; a < 3; ++a) {
        work_coordinates.programmed_position[a] = mv.end[a];
        program_position[a] = mv.end[a];
        mv.start[a] = mv.end[a];
        mv.transformed_start[a] = mv.end[a];
        mv.transformed_end[a] = mv.end[a];
    }
    // The first G92 point becomes the run's start, kept like the start itself in the frame
    // of the run's start work offset (machine position less that offset).
    if (!m.g92_seen) {
        for (int a = 0; a < 3; ++a)
            run_state.start_position[a] =
                mv.end[a] + work_offset[a] - run_state.start_work_offset[a];
        m.g92_seen = 1;
    }
}

void finish_local_shift() {
    double* work_offset = machine_position.work_offset;
    for (int a = 0; a < 3; ++a) work_coordinates.offset_before_g52[a] = work_offset[a];
    compose_work_offset(work_coordinates.work_index, work_offset);
    for (int a = 0; a < 3; ++a) work_coordinates.offset_after_g52[a] = work_offset[a];
}

void check_zero_feed() {
    const CurrentMove& mv = current_move;
    if (!controller_definition.check_f0 || mv.type == MOVE_RAPID || mv.feed != 0.0) return;
    for (int a = 0; a < 3; ++a) {
        if (mv.start[a] != mv.end[a]) {
            nc_modal_state.error_code = NC_ERROR_FEED_ZERO;
            return;
        }
    }
}

void finish_text_block() {
    NcModalState& m = nc_modal_state;
    // A G92 block sets coordinates and moves nowhere: no arc is formed under a modal G2/G3.
    bool arc = current_move.type == MOVE_CW_ARC || current_move.type == MOVE_CCW_ARC;
    if (arc && m.g_code != 92) compute_block_arc();
    finish_rotation_definition();
    m.g10_l = 0;
    m.g10_active = 0;
    finish_osp_coordinates();
    if (m.g_code == 92) finish_coordinate_setting();
    if (m.g_code == 52 && controller_definition.dialect == DIALECT_DEFAULT) finish_local_shift();
    check_zero_feed();
}

void interpret_reader_record() {
    CurrentMove& mv = current_move;
    NcModalState& m = nc_modal_state;
    const ReaderRegisters& r = reader_registers;
    for (int a = 0; a < 3; ++a) mv.start[a] = mv.end[a];
    if (r.type >= 1000) {
        plugin_tool_state.plugin_tool_active = 0;
        m.t_word = r.type - 1000;
        if (m.t_word > 0) m.tool_to_change = m.t_word;
        return;
    }
    for (int a = 0; a < 3; ++a) {
        mv.end[a] = r.end[a];
        mv.centre[a] = r.centre[a];
    }
    mv.feed = r.feed;
    // A record carries no NURBS data, so any type but rapid and arcs moves straight.
    const bool known = r.type == MOVE_RAPID || r.type == MOVE_CW_ARC || r.type == MOVE_CCW_ARC;
    mv.type = known ? r.type : MOVE_LINEAR;
    mv.motion = 1;  // a move record always moves: its end is the cut copy's new end
    m.plane = r.plane;
    if (r.type == MOVE_CW_ARC || r.type == MOVE_CCW_ARC) {
        select_plane();
        compute_arc_from_centre();
    }
}

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

int decimal_suffix_is(const BlockScan& scan, const char* pair) {
    int q = scan.pos - 1;
    while (q >= 0 && is_blank(scan.text[q])) --q;
    return (q >= 1 && scan.text[q - 1] == pair[0] && scan.text[q] == pair[1]) ? 1 : 0;
}

int machine_axis_of(int a) {
    const ControllerDefinition& c = controller_definition;
    for (int m = 0; m < 3; ++m) {
        if (c.axis_letters[a] == c.char_letters[m]) return m;
    }
    return a;
}

int axis_word_negated(int a) {
    return controller_definition.axis_negative[machine_axis_of(a)];
}

void clear_block_registers() {
    NcModalState& m = nc_modal_state;
    m.g_code = 0;
    m.m_code = -1;
    m.skip = 0;
    m.t_word = m.n_word = m.s_word = m.o_word = 0;
    current_move.x_given = current_move.y_given = current_move.z_given = 0;
}

void interpret_block(const char* block) {
    if (reader_registers.active) return interpret_reader_record();
    start_text_block();
    BlockScan scan;
    scan.text = block;
    int length = static_cast<int>(std::strlen(block));
    scan.last = (length > 0 && block[length - 1] == '\n') ? length - 1 : length;
    while (!scan.ended && scan.pos < scan.last) scan_step(scan);
    finish_text_block();
}

void interpret_until_motion() {
    for (;;) {
        if (!read_next_nc_line()) return;
        clear_block_registers();
        interpret_block(nc_source.block_text.c_str());
        const CurrentMove& mv = current_move;
        if (mv.type > MOVE_LINEAR) return;
        for (int a = 0; a < 3; ++a) {
            if (mv.start[a] != mv.end[a]) return;
        }
    }
}
