// Offset and feed words: D (radius offsets), H (length offsets, or the OSP work offset
// of G15/G16), F in the four feed modes (in a HEIDENHAIN G04 block the dwell time), and
// R as the value of a G10 tool offset setting or the OSP RTS. Offset numbers above 999
// (and below 0) are taken as 0; an indirect feed number, a G10 offset number or an OSP
// work offset number outside its table is ignored.
#include <cmath>

#include "definitions/controller_definition.h"
#include "definitions/offset_memory.h"
#include "nc/canned_cycle.h"
#include "nc/current_move.h"
#include "nc/g_codes.h"
#include "nc/modal_state.h"
#include "nc/program_words.h"
#include "nc/subprogram_stack.h"
#include "nc/word_readers.h"
#include "workpiece/current_tool.h"
#include "workpiece/machine_position.h"

namespace {

// Feed modes of the controller definition besides 0, the direct feed.
constexpr int FEED_INDIRECT = 1;
constexpr int FEED_AUTO1 = 2;
constexpr int FEED_AUTO2 = 3;

int offset_number(int n) {
    return (n < 0 || n >= OFFSET_NUMBERS) ? 0 : n;
}

// Characters of a word's text, blanks around it left out.
int word_text_length(int pos, const char* block) {
    int end = pos;
    while (!ends_word_text(block[end]) && !(block[end] == ';' && semicolon_ends_block())) ++end;
    while (pos < end && (block[pos] == ' ' || block[pos] == '\t')) ++pos;
    while (end > pos && (block[end - 1] == ' ' || block[end - 1] == '\t')) --end;
    return end - pos;
}

bool feed_is_indirect(int pos, const char* block) {
    int mode = controller_definition.feed_mode;
    if (mode == FEED_INDIRECT) return true;
    if (mode == FEED_AUTO1) return word_text_length(pos, block) <= 1;
    if (mode == FEED_AUTO2) return word_text_length(pos, block) <= 2;
    return false;
}

// OSP G15/G16 H n: work offset n; G15 switches at once, keeping the machine position.
void osp_work_offset_word(BlockScan& scan) {
    int n = parse_int_word(++scan.pos, scan.text);
    if (n < 0 || n >= WORK_OFFSET_ENTRIES) return;
    work_coordinates.work_index = n;
    if (nc_modal_state.osp_coordinate_mode != 2) return;
    double* offset = machine_position.work_offset;
    double* position = machine_position.program_position;
    const double* entry = offset_memory.work_offsets[n];
    for (int a = 0; a < 3; ++a) {
        double shift = offset[a] - entry[a];
        current_move.transformed_end[a] += shift;
        position[a] += shift;
        offset[a] = entry[a];
        current_move.end[a] = position[a];
    }
}

// G10 tool offset setting: which memories of the number the value goes to, by the
// controller's offset memory type and the block's L.
void write_tool_offsets(double value) {
    const NcModalState& m = nc_modal_state;
    int n = m.g10_number;
    if (n < 0 || n >= OFFSET_NUMBERS) return;
    OffsetMemory& o = offset_memory;
    float* targets[2] = {nullptr, nullptr};
    int l = m.g10_l;
    switch (controller_definition.offset_memory_type) {
        case 1:
            targets[0] = &o.h_offsets[n];
            targets[1] = &o.d_offsets[n];
            break;
        case 2:
            targets[0] = l == 10 ? &o.h_offsets[n] : &o.h_offsets_2[n];
            targets[1] = l == 10 ? &o.d_offsets[n] : &o.d_offsets_2[n];
            break;
        case 3:
            targets[0] = l == 10               ? &o.h_offsets[n]
                         : (l == 11 || l == 1) ? &o.h_offsets_2[n]
                         : l == 12             ? &o.d_offsets[n]
                                               : &o.d_offsets_2[n];
            break;
        default:
            return;
    }
    for (float* t : targets) {
        if (!t) continue;
        *t = m.incremental ? *t + static_cast<float>(value) : static_cast<float>(value);
    }
}

}  // namespace

void interpret_d_word(BlockScan& scan) {
    NcModalState& m = nc_modal_state;
    int d = offset_number(parse_int_word(++scan.pos, scan.text));
    m.d_number = d;
    if (d >= 1 && controller_definition.d_auto) {
        offset_memory.d_offsets[d] = current_tool.shape.diameter / 2.0f;
    }
    m.comp_radius = m.comp_side * (static_cast<double>(offset_memory.d_offsets[d]) +
                                   offset_memory.d_offsets_2[d]);
}

// H-CODE VALUE AUTO takes the tool's length from the tip to the holder face, or its
// cutting length when the tool has no length record.
void interpret_h_word(BlockScan& scan) {
    NcModalState& m = nc_modal_state;
    if (controller_definition.dialect == DIALECT_OSP && m.osp_coordinate_mode != 0) {
        osp_work_offset_word(scan);
        return;
    }
    int h = offset_number(parse_int_word(++scan.pos, scan.text));
    m.h_number = h;
    if (h == 0) {
        m.length_offset = 0.0;
        m.length_comp = 0;
        return;
    }
    if (controller_definition.h_auto) {
        const CurrentTool& t = current_tool;
        offset_memory.h_offsets[h] = t.length.kind > 0 ? t.length.values[0] : t.shape.length;
    }
    m.length_offset = m.length_comp * length_offset_sum(h);
}

int read_feed_word(int& pos, const char* block, double& feed, int& indirect, int& number) {
    bool by_number = feed_is_indirect(pos, block);
    double value = parse_word_value(pos, block);
    indirect = 0;
    if (!by_number) {
        feed = value;
        return 1;
    }
    if (!(value >= 0.0 && value < OFFSET_NUMBERS)) return 0;
    number = static_cast<int>(value);
    indirect = 1;
    feed = offset_memory.f_values[number];
    return 1;
}

void interpret_f_word(BlockScan& scan) {
    NcModalState& m = nc_modal_state;
    ++scan.pos;
    // HEIDENHAIN G04 F: the dwell time in seconds, not a feed.
    if (controller_definition.dialect == DIALECT_HEIDENHAIN && m.dwell_active) {
        canned_cycle_buffer.dwell = parse_word_value(scan.pos, scan.text);
        return;
    }
    int cycle = canned_cycle_buffer.cycle_code;
    if (m.rigid_tap && (cycle == 74 || cycle == 84)) {
        m.tap_feed = parse_word_value(scan.pos, scan.text);
        return;
    }
    double feed = 0.0;
    int indirect = 0, number = 0;
    if (!read_feed_word(scan.pos, scan.text, feed, indirect, number)) return;
    if (indirect) m.feed_number = number;
    m.modal_feed = feed;
    current_move.feed = feed;
}

int interpret_r_word_other(BlockScan& scan) {
    if (nc_modal_state.g10_active) {
        ++scan.pos;
        write_tool_offsets(parse_axis_word(scan.pos, scan.text));
        return 1;
    }
    const char* t = scan.text + scan.pos;
    if (controller_definition.dialect == DIALECT_OSP && subprogram_stack.depth >= 1 &&
        t[1] == 'T' && t[2] == 'S') {
        return_from_subprogram();
        scan.ended = 1;
        return 1;
    }
    return 0;
}
