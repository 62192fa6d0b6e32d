// Tool words (plain T, the DIRECT T<n>,<m> form with its length offset digits, SIEMENS
// T= and T="name", HEIDENHAIN TOOL CALL), M words with sub-program calls and returns,
// S, O, N (OSP NCYL), comments and the OSP CALL. A tool number beyond the magazine and
// the length offset digits of a T word beyond the offset table are ignored; they, tool
// words that select no tool and calls that find no sub-program are reported as warnings.
#include <cstring>
#include <string>

#include "definitions/controller_definition.h"
#include "definitions/machine_definition.h"
#include "definitions/offset_memory.h"
#include "definitions/tool_table.h"
#include "nc/block_text.h"
#include "nc/canned_cycle.h"
#include "nc/current_move.h"
#include "nc/g_codes.h"
#include "nc/modal_state.h"
#include "nc/nc_warnings.h"
#include "nc/plugin_tool_loaders.h"
#include "nc/program_statistics.h"
#include "nc/program_words.h"
#include "nc/reader_plugin.h"
#include "nc/subprogram_stack.h"
#include "nc/tool_change.h"
#include "nc/word_readers.h"

namespace {

constexpr int T_FORMAT_MAX_DIGITS = 9;  // offset digits a T number (int) can hold

char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool is_letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

int int_after_letter(BlockScan& scan) {
    ++scan.pos;
    return parse_int_word(scan.pos, scan.text);
}

// 1 when text at pos is word (case-insensitive over its length).
bool text_is(const char* text, int pos, const char* word) {
    for (int i = 0; word[i]; ++i) {
        if (text[pos + i] == '\0' || upper(text[pos + i]) != word[i]) return false;
    }
    return true;
}

bool beyond_magazine(int t) {
    return tool_table.slot_count > 0 && t > tool_table.max_magazine;
}

// false when T t cannot select a tool (beyond the magazine). A slot without a tool is still
// taken, as the tool change then keeps the tool; both are reported.
bool tool_number_usable(int t) {
    if (beyond_magazine(t)) {
        warn_tool_beyond_magazine(t);
        return false;
    }
    if (t >= 1 && tool_table.slot_count > 0 && !tool_is_defined(t)) warn_tool_slot_empty(t);
    return true;
}

// t_word and the tool to change of a T word; a number beyond the magazine is ignored.
void take_tool_number(int t) {
    if (!tool_number_usable(t)) return;
    nc_modal_state.t_word = t;
    if (t >= 0) nc_modal_state.tool_to_change = t;
}

// SIEMENS T= forms; false when the word is not one (no "=", or a name without its
// closing quote), so that it is read as a plain T word. The scan goes on after the tool
// number or the closing quote (T=7 M6).
bool siemens_tool_word(BlockScan& scan) {
    const char* text = scan.text;
    int eq = next_nonblank_is(text, scan.pos, '=');
    if (eq < 0) return false;
    int t = 0;
    int quote = next_nonblank_is(text, eq, '"');
    if (quote >= 0) {
        int close = quote + 1;
        while (close < scan.last && text[close] != '"') ++close;
        if (close >= scan.last) return false;
        t = find_tool_by_name(text + quote + 1, close - quote - 1);
        if (t == 0) warn_tool_name_unknown(std::string(text + quote + 1, text + close));
        scan.pos = close + 1;
    } else {
        scan.pos = eq + 1;
        t = parse_int_word(scan.pos, text);
    }
    take_tool_number(t);
    return true;
}

bool heidenhain_tool_call(BlockScan& scan) {
    if (!text_is(scan.text, scan.pos, "TOOL CALL")) return false;
    int p = scan.pos + 10;
    if (p > scan.last) p = scan.last;
    take_tool_number(parse_int_word(p, scan.text));
    scan.ended = 1;
    return true;
}

// DIRECT T<n>,<m>: the last m digits are the length offset number.
void direct_tool_word(int t) {
    int digits = machine_definition.t_format_m;
    if (digits > T_FORMAT_MAX_DIGITS || t < 0) return;
    int d = 1;
    for (int i = 0; i < digits; ++i) d *= 10;
    int tool = t / d;
    int h = t - tool * d;
    if (h >= OFFSET_NUMBERS) {
        warn_tool_offset_beyond_table(t, h);
        return;
    }
    if (!tool_number_usable(tool)) return;
    NcModalState& m = nc_modal_state;
    m.tool_to_change = tool;
    m.h_number = h;
    if (h == 0) {
        cancel_length_compensation();
    } else {
        m.length_comp = 1;
        m.length_offset = length_offset_sum(h);
    }
    m.t_word = tool;
}

// M98/M198 <name>: the M number's text ends with "<", a letter follows and a ">" after it.
void call_by_name(BlockScan& scan) {
    const char* text = scan.text;
    int p = scan.pos;
    if (subprogram_stack.depth >= SUBPROGRAM_MAX_DEPTH || p < 1 || text[p - 1] != '<' ||
        !is_letter(text[p])) {
        return;
    }
    int close = p;
    while (close < scan.last && text[close] != '>') ++close;
    if (close >= scan.last) return;
    std::string name(text + p, text + close);
    if (!call_subprogram_file(name, call_repeat_count(scan, close, 'L'))) {
        warn_subprogram_file_missing(name);
    }
    scan.ended = 1;
}

// HEIDENHAIN M99: the defined cycle runs at this block's position.
void heidenhain_cycle_call() {
    CannedCycleBuffer& c = canned_cycle_buffer;
    NcModalState& m = nc_modal_state;
    c.cycle_code = c.defined_cycle;
    c.initial_level = current_move.start[m.plane_axes[2]];
    current_move.feed = c.heidenhain_parameters[4];
    c.repeat_count = 1;
    m.axis_word_given = 1;
    m.m_code = 0;
}

}  // namespace

void interpret_t_word(BlockScan& scan) {
    const ControllerDefinition& c = controller_definition;
    if (c.dialect_siemens && siemens_tool_word(scan)) return;
    if (c.dialect == DIALECT_HEIDENHAIN && heidenhain_tool_call(scan)) return;
    int t = int_after_letter(scan);
    const MachineDefinition& mtl = machine_definition;
    if (mtl.atc_type == ATC_TYPE_DIRECT && mtl.t_format == T_FORMAT_DIRECT_TNM) {
        direct_tool_word(t);
        return;
    }
    take_tool_number(t);
}

void interpret_m_word(BlockScan& scan) {
    NcModalState& m = nc_modal_state;
    m.m_code = int_after_letter(scan);
    note_used_code('M', m.m_code);
    int dialect = controller_definition.dialect;
    int code = m.m_code;
    if (code == 3 || code == 4 || code == 5) {
        current_move.spindle = code == 3 ? 1 : (code == 4 ? -1 : 0);
    } else if (dialect == DIALECT_OSP && code >= 52 && code <= 54) {
        canned_cycle_buffer.return_mode =
            code == 52 ? CYCLE_RETURN_INITIAL
                       : (code == 53 ? CYCLE_RETURN_OSP_LEVEL : CYCLE_RETURN_R_LEVEL);
    } else if (code == 99 && dialect == DIALECT_HEIDENHAIN) {
        heidenhain_cycle_call();
    } else if ((code == 98 || code == 198) && dialect == DIALECT_DEFAULT) {
        call_by_name(scan);
    } else if ((code == 2 || code == 30) && controller_definition.memory_run) {
        m.end_state = cycle_points_pending() ? END_STATE_ENDING : END_STATE_ENDED;
        scan.ended = 1;
    } else if (code == 99 && subprogram_stack.depth >= 1) {
        return_from_subprogram();
        scan.ended = 1;
    }
}

// CALL O n or CALL name: the name ends at a blank or a comment; a Q word after it is the
// repeat count.
void interpret_osp_call(BlockScan& scan) {
    scan.ended = 1;
    const char* text = scan.text;
    int q = scan.pos + 4;
    while (q < scan.last && !ends_word_text(text[q])) ++q;
    if (q >= scan.last || subprogram_stack.depth >= SUBPROGRAM_MAX_DEPTH) return;
    int end = q;
    while (end < scan.last && text[end] != ' ' && text[end] != '\t' && text[end] != '(') ++end;
    int runs = call_repeat_count(scan, end, 'Q');
    if (text[q] == 'O' && controller_definition.memory_run) {
        int p = q + 1;
        call_memory_entry(parse_int_word(p, text), runs);
        return;
    }
    std::string name(text + q, text + end);
    if (!call_subprogram_file(name, runs)) warn_subprogram_file_missing(name);
}

void call_memory_entry(int o_number, int runs) {
    if (subprogram_stack.depth >= SUBPROGRAM_MAX_DEPTH) return;
    if (!controller_definition.memory_run) {
        warn_call_without_memory_run(o_number);
    } else if (!call_subprogram_memory(o_number, runs)) {
        warn_subprogram_entry_missing(o_number);
    }
}

int call_repeat_count(const BlockScan& scan, int from, char letter) {
    const char* text = scan.text;
    for (int p = from; p < scan.last; ++p) {
        if (text[p] == ';' && semicolon_ends_block()) break;
        if (text[p] == '(') {
            while (p < scan.last && text[p] != ')') ++p;
            continue;
        }
        if (text[p] != letter) continue;
        int q = p + 1;
        int runs = parse_int_word(q, text);
        return (runs >= 1 && runs <= SUBPROGRAM_MAX_RUNS) ? runs : 1;
    }
    return 1;
}

void interpret_o_word(BlockScan& scan) {
    nc_modal_state.o_word = int_after_letter(scan);
}

void interpret_s_word(BlockScan& scan) {
    NcModalState& m = nc_modal_state;
    if (m.m_code == 29) {
        ++scan.pos;
        m.rigid_tap = 1;
        m.tap_speed = parse_word_value(scan.pos, scan.text);
        return;
    }
    m.s_word = int_after_letter(scan);
    m.spindle_speed = m.s_word;
}

void interpret_n_word(BlockScan& scan) {
    if (controller_definition.dialect == DIALECT_OSP &&
        std::strncmp(scan.text + scan.pos, "NCYL", 4) == 0) {
        nc_modal_state.osp_no_cycle = 1;
        scan.pos += 4;
        return;
    }
    nc_modal_state.n_word = int_after_letter(scan);
}

void skip_comment(BlockScan& scan) {
    int q = scan.pos + 1;
    while (q < scan.last && scan.text[q] != ')') ++q;
    scan.pos = q < scan.last ? q + 1 : scan.last;
}

void interpret_comment(BlockScan& scan) {
    if (!reader_registers.active) load_nccom_block_tool_data(scan.text);
    skip_comment(scan);
}

int is_osp_call(const BlockScan& scan) {
    return text_is(scan.text, scan.pos, "CALL") ? 1 : 0;
}
