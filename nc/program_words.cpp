// Minimal handlers of the program words: each reads its number into the register the
// interpreter's other parts read, so the scan and the modal state stay consistent.
#include "nc/program_words.h"

#include "definitions/controller_definition.h"
#include "nc/canned_cycle.h"
#include "nc/current_move.h"
#include "nc/modal_state.h"
#include "nc/program_statistics.h"
#include "nc/subprogram_stack.h"
#include "nc/word_readers.h"

namespace {

char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

int int_after_letter(BlockScan& scan) {
    ++scan.pos;
    return parse_int_word(scan.pos, scan.text);
}

double value_after_letter(BlockScan& scan) {
    ++scan.pos;
    return parse_word_value(scan.pos, scan.text);
}

int offset_number(int n) {
    return (n < 0 || n >= OFFSET_NUMBERS) ? 0 : n;
}

}  // namespace

void interpret_t_word(BlockScan& scan) {
    NcModalState& m = nc_modal_state;
    m.t_word = int_after_letter(scan);
    if (m.t_word >= 0) m.tool_to_change = m.t_word;
}

void interpret_m_word(BlockScan& scan) {
    nc_modal_state.m_code = int_after_letter(scan);
    note_used_code('M', nc_modal_state.m_code);
}

void interpret_cycle_k_word(BlockScan& scan) {
    int_after_letter(scan);
}

void interpret_osp_call(BlockScan& scan) {
    scan.ended = 1;
}

// G30 P n picks reference point n (1..4); any other number leaves ref_point as it was.
void interpret_p_word(BlockScan& scan) {
    if (nc_modal_state.g_code != 30) {
        value_after_letter(scan);
        return;
    }
    int n = int_after_letter(scan);
    if (n >= 1 && n <= REF_POINT_COUNT) nc_modal_state.ref_point = n - 1;
}

void interpret_q_word(BlockScan& scan) {
    ++scan.pos;
    canned_cycle_buffer.peck = parse_axis_word(scan.pos, scan.text);
}

void interpret_l_word(BlockScan& scan) {
    int_after_letter(scan);
}

void interpret_d_word(BlockScan& scan) {
    nc_modal_state.d_number = offset_number(int_after_letter(scan));
}

void interpret_h_word(BlockScan& scan) {
    nc_modal_state.h_number = offset_number(int_after_letter(scan));
}

void interpret_f_word(BlockScan& scan) {
    double feed = value_after_letter(scan);
    current_move.feed = feed;
    nc_modal_state.modal_feed = feed;
}

void interpret_o_word(BlockScan& scan) {
    nc_modal_state.o_word = int_after_letter(scan);
}

void interpret_s_word(BlockScan& scan) {
    nc_modal_state.s_word = int_after_letter(scan);
    nc_modal_state.spindle_speed = nc_modal_state.s_word;
}

void interpret_n_word(BlockScan& scan) {
    nc_modal_state.n_word = int_after_letter(scan);
}

void interpret_comment(BlockScan& scan) {
    int q = scan.pos + 1;
    while (q < scan.last && scan.text[q] != ')') ++q;
    scan.pos = q < scan.last ? q + 1 : scan.last;
}

int interpret_r_word_other(BlockScan& scan) {
    if (nc_modal_state.g10_active) {
        ++scan.pos;
        parse_axis_word(scan.pos, scan.text);
        return 1;
    }
    const char* t = scan.text + scan.pos;
    if (controller_definition.dialect == DIALECT_OSP && subprogram_stack.depth >= 1 &&
        t[1] == 'T' && t[2] == 'S') {
        scan.ended = 1;
        return 1;
    }
    return 0;
}

int interpret_cycle_r_level(BlockScan& scan) {
    if (!canned_cycle_active()) return 0;
    canned_cycle_buffer.r_level = parse_axis_word(scan.pos, scan.text);
    return 1;
}

int is_osp_call(const BlockScan& scan) {
    const char* t = scan.text + scan.pos;
    const char* word = "CALL";
    for (int i = 0; i < 4; ++i) {
        if (t[i] == '\0' || upper(t[i]) != word[i]) return 0;
    }
    return 1;
}
