// P, Q, L, the cycle K and the cycle R level. P is taken by the first role that applies:
// the G51 common scale factor, the G10 offset number, the dwell, G30's point, the M98 /
// M198 sub-program number (an L word of the block is the call's repeat count), else a
// cycle's dwell or HEIDENHAIN parameter. Repeat counts outside 0..CYCLE_MAX_REPEAT are
// ignored, so a mistyped K cannot make a row of holes without end.
#include <cmath>
#include <cstdio>

#include "definitions/controller_definition.h"
#include "definitions/offset_memory.h"
#include "nc/canned_cycle.h"
#include "nc/coordinate_transform.h"
#include "nc/current_move.h"
#include "nc/modal_state.h"
#include "nc/nc_warnings.h"
#include "nc/program_words.h"
#include "nc/subprogram_stack.h"
#include "nc/word_readers.h"

namespace {

int int_after_letter(BlockScan& scan) {
    ++scan.pos;
    return parse_int_word(scan.pos, scan.text);
}

bool heidenhain() {
    return controller_definition.dialect == DIALECT_HEIDENHAIN;
}

bool any_cycle_active() {
    return canned_cycle_active() || canned_cycle_buffer.defined_cycle != CYCLE_NONE;
}

// K or L as the repeat count; 0 becomes 1 while a cycle is active when the controller
// ignores K0 / L0 (zero_is_one).
void set_repeat_count(int n, int zero_is_one) {
    CannedCycleBuffer& c = canned_cycle_buffer;
    if (heidenhain()) {
        c.repeat_count = 1;
        return;
    }
    if (n < 0 || n > CYCLE_MAX_REPEAT) return;
    if (n == 0 && canned_cycle_active() && zero_is_one) n = 1;
    c.repeat_count = n;
}

// G51 P: the common scale factor.
void common_scale_factor(const BlockScan& scan) {
    CoordinateTransform& t = coordinate_transform;
    int dialect = controller_definition.dialect;
    if (dialect == DIALECT_DEFAULT) {
        // UNIT(SCALE) least units without a decimal point, whatever the DECIMAL POINT mode.
        const double divisor = static_cast<double>(controller_definition.scale_unit);
        t.common_factor = parse_word_divided(scan.pos, scan.text, divisor);
    } else if (dialect == DIALECT_OSP) {
        int p = scan.pos;
        t.common_factor = parse_word_value(p, scan.text);
    } else {
        return;
    }
    t.common_factor_in_use = 1;
}

// G10 P: the offset number; with L20 the work offset of G54.1 P n.
void data_setting_number(BlockScan& scan) {
    NcModalState& m = nc_modal_state;
    int p = parse_int_word(scan.pos, scan.text);
    if (m.g10_l == 20) {
        m.g10_l = 2;
        m.g10_number = (p >= 1 && p + 6 < WORK_OFFSET_ENTRIES) ? p + 6 : -1;
        return;
    }
    int limit = m.g10_l == 2 ? WORK_OFFSET_ENTRIES : OFFSET_NUMBERS;
    m.g10_number = (p >= 0 && p < limit) ? p : -1;
}

// M198 P n: the file "O<n>", or "O<nnnn>" when that is missing and n is below 1000; when
// neither exists the call is skipped with a warning.
void call_numbered_file(int n, int runs) {
    if (n < 0 || subprogram_stack.depth >= SUBPROGRAM_MAX_DEPTH) return;
    char name[32], padded[32];
    std::snprintf(name, sizeof name, "O%d", n);
    if (call_subprogram_file(name, runs)) return;
    std::snprintf(padded, sizeof padded, "O%04d", n);
    if (n < 1000 && call_subprogram_file(padded, runs)) return;
    warn_subprogram_file_missing(name);
}

// P outside a cycle (or in a sub-program call block).
void program_p_word(BlockScan& scan) {
    NcModalState& m = nc_modal_state;
    CannedCycleBuffer& c = canned_cycle_buffer;
    if (m.dwell_active) {
        c.dwell = parse_word_scaled(scan.pos, scan.text);
    } else if (m.g_code == 30) {
        int n = parse_int_word(scan.pos, scan.text);
        if (n >= 1 && n <= REF_POINT_COUNT) m.ref_point = n - 1;
    } else if (m.m_code == 98) {
        call_memory_entry(parse_int_word(scan.pos, scan.text), call_repeat_count(scan, 0, 'L'));
        scan.ended = 1;
    } else if (m.m_code == 198) {
        call_numbered_file(parse_int_word(scan.pos, scan.text), call_repeat_count(scan, 0, 'L'));
        scan.ended = 1;
    } else {
        c.dwell = parse_word_value(scan.pos, scan.text);
    }
}

}  // namespace

void interpret_p_word(BlockScan& scan) {
    NcModalState& m = nc_modal_state;
    ++scan.pos;
    if (m.g_code == 51) return common_scale_factor(scan);
    if (m.g10_active || m.g10_l == 2 || m.g10_l == 20) return data_setting_number(scan);
    if (m.m_code == 98 || m.m_code == 198 || !any_cycle_active()) return program_p_word(scan);
    if (heidenhain()) {
        parse_cycle_q_parameter(scan.pos, scan.text);
    } else {
        canned_cycle_buffer.dwell = parse_word_scaled(scan.pos, scan.text);
    }
}

void interpret_q_word(BlockScan& scan) {
    ++scan.pos;
    double q = parse_axis_word(scan.pos, scan.text);
    if (heidenhain() && any_cycle_active()) q = std::fabs(q);
    canned_cycle_buffer.peck = q;
}

// L: the G10 data kind (default dialect), else the repeat count, except in a G10 block
// and, in the default dialect, for an arc (there it counts turns, which are not made).
void interpret_l_word(BlockScan& scan) {
    NcModalState& m = nc_modal_state;
    int l = int_after_letter(scan);
    bool g10_block = m.g10_active || m.g_code == 10;
    bool default_dialect = controller_definition.dialect == DIALECT_DEFAULT;
    if (g10_block) {
        if (default_dialect) m.g10_l = l;
        return;
    }
    int type = current_move.type;
    if (default_dialect && (type == MOVE_CW_ARC || type == MOVE_CCW_ARC)) return;
    set_repeat_count(l, controller_definition.cycle_l0_ignore);
}

void interpret_cycle_k_word(BlockScan& scan) {
    if (controller_definition.dialect == DIALECT_OSP) {
        ++scan.pos;
        double amount = parse_axis_word(scan.pos, scan.text);
        int cycle = canned_cycle_buffer.cycle_code;
        if (cycle == 83) controller_definition.g83_peck_depth = static_cast<float>(amount);
        if (cycle == 73) controller_definition.g73_peck_depth = static_cast<float>(amount);
        return;
    }
    set_repeat_count(int_after_letter(scan), controller_definition.cycle_k0_ignore);
}

int interpret_cycle_r_level(BlockScan& scan) {
    if (!canned_cycle_active()) return 0;
    canned_cycle_buffer.r_level = parse_axis_word(scan.pos, scan.text);
    return 1;
}
