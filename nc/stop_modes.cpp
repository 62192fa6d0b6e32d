// Stop-mode test of the block the run is about to execute; see stop_modes.h.
#include "nc/stop_modes.h"

#include "definitions/controller_definition.h"
#include "nc/block_scan.h"
#include "nc/compensation_state.h"
#include "nc/nc_source.h"
#include "nc/plugin_tool_loaders.h"
#include "nc/program_words.h"
#include "nc/reader_plugin.h"
#include "nc/run_state.h"
#include "nc/word_readers.h"

// Decides whether a run pauses before a block. stop_at_current_block picks the text, queued or
// current, and hands it to is_stop_block, which first uses up a pending pause request and then
// applies the stop mode. Two modes depend on the scan here, where a later M overwrites an earlier
// one: a block with M0 and then M8 gives 8 and does not pause, while M8 and then M0 gives 0 and
// does.
int last_m_code_of_block(const std::string& block_text) {
    const char* text = block_text.c_str();
    const int length = static_cast<int>(block_text.size());
    int last_m = -1;
    int i = 0;
    while (i < length - 1) {
        const char c = text[i];
        if (c == ';' && semicolon_ends_block()) break;
        if (c == 'M') {
            int pos = i + 1;
            last_m = parse_int_word(pos, text);
            i = pos > i ? pos : i + 1;
        } else if (c == '(') {
            if (!reader_registers.active) load_nccom_block_tool_data(text);
            BlockScan scan;
            scan.text = text;
            scan.pos = i;
            scan.last = length - 1;
            skip_comment(scan);
            i = scan.pos > i ? scan.pos : i + 1;
        } else {
            ++i;
        }
    }
    return last_m;
}

namespace {

int stops_at_stop_string(const std::string& block_text) {
    for (const std::string& s : controller_definition.stop_strings) {
        // An empty stop string is passed over because find would match it in every block.
        if (!s.empty() && block_text.find(s) != std::string::npos) return 1;
    }
    return 0;
}

}  // namespace

int is_stop_block(const std::string& block_text) {
    // Tested ahead of the mode, so a request also pauses a plug-in's program, and cleared at once
    // so that it pauses one block only.
    if (run_state.pause_request) {
        run_state.pause_request = 0;
        return 1;
    }
    const int plugin = reader_registers.active;
    switch (run_stop_options.stop_mode) {
        case STOP_MODE_NORMAL:
            // A cheap filter before the scan: M03 passes it too, but then scans as 3 and does not
            // stop.
            if (plugin || block_text.find("M0") == std::string::npos) return 0;
            return last_m_code_of_block(block_text) == 0 ? 1 : 0;
        case STOP_MODE_M01: {
            if (plugin || block_text.find('M') == std::string::npos) return 0;
            const int m = last_m_code_of_block(block_text);
            return (m == 0 || m == 1) ? 1 : 0;
        }
        case STOP_MODE_SINGLE:
            return 1;
        case STOP_MODE_DEFINE:
            if (plugin || controller_definition.stop_strings.empty()) return 0;
            return stops_at_stop_string(block_text);
        default:
            return 0;
    }
}

int stop_at_current_block() {
    const LookaheadQueue& q = lookahead_queue;
    if (controller_definition.pre_read > 0 && compensation_state.lookahead_active && q.count > 0 &&
        q.read_position >= 0 && q.read_position < q.count) {
        return is_stop_block(q.entries[q.read_position].text);
    }
    return is_stop_block(nc_source.block_text);
}
