// The block reader. Each call delivers one block from the level the call stack is at;
// the REPLACE rules, the CODE CHECK and the optional block skip apply to every level.
// A pause keeps the block read before it: the next read hands the same block out again.
#include "nc/nc_source.h"

#include "definitions/controller_definition.h"
#include "definitions/subprogram_index.h"
#include "nc/block_text.h"
#include "nc/canned_cycle.h"
#include "nc/compensation_state.h"
#include "nc/lookahead_queue.h"
#include "nc/modal_state.h"
#include "nc/reader_plugin.h"
#include "nc/run_hooks.h"
#include "nc/run_state.h"
#include "nc/subprogram_stack.h"

NcSource nc_source;

namespace {

// Read results of one level.
constexpr int READ_BLOCK = 1;      // block_text holds a new block
constexpr int READ_END_MAIN = 0;   // the main program ended
constexpr int READ_END_LEVEL = 2;  // a sub-program level ended

bool compensation_idle() {
    return compensation_state.state == 0;
}

// Next chunk of a file into block_text. A chunk that only carries the line end of a
// physical line already delivered is passed over. Returns false at the end of the file;
// first_chunk tells whether the chunk begins a physical line.
bool read_file_chunk(platform::TextReader& file, int& line_open, bool& first_chunk) {
    std::string& text = nc_source.block_text;
    while (platform::text_read_line(file, text, NC_BLOCK_MAX_CHARS)) {
        first_chunk = !line_open;
        line_open = (text.empty() || text.back() != '\n') ? 1 : 0;
        if (!first_chunk && text == "\n") continue;
        return true;
    }
    line_open = 0;
    return false;
}

int read_main_level() {
    NcSource& s = nc_source;
    bool first_chunk = true;
    if (!s.main_open || !read_file_chunk(s.main_file, s.main_line_open, first_chunk)) {
        end_of_nc_input();
        return READ_END_MAIN;
    }
    if (first_chunk) {
        ++s.main_line;
        if (compensation_idle()) ++s.move_line;
        if (!controller_definition.pre_read || lookahead_queue.count == 0) {
            notify_editor_line(s.main_line, EDITOR_LINE_MAIN, 0);
        }
    }
    notify_progress(static_cast<int>(s.block_text.size()));
    return READ_BLOCK;
}

int read_memory_level(SubprogramLevel& level) {
    NcSource& s = nc_source;
    const SubprogramIndex& index = subprogram_index;
    std::size_t e = static_cast<std::size_t>(level.entry);
    if (level.entry < 0 || level.entry >= index.count || level.offset >= index.lengths[e]) {
        return_from_subprogram();
        return READ_END_LEVEL;
    }
    std::size_t begin =
        static_cast<std::size_t>(index.offsets[e]) + static_cast<std::size_t>(level.offset);
    std::size_t limit =
        static_cast<std::size_t>(index.offsets[e]) + static_cast<std::size_t>(index.lengths[e]);
    if (limit > index.image.size()) limit = index.image.size();
    std::size_t end = begin;
    while (end < limit && index.image[end] != '\0') ++end;
    s.block_text.assign(index.image.data() + begin, end - begin);
    s.block_text.push_back('\n');
    s.block_length = static_cast<int>(s.block_text.size());
    ++level.line;
    s.display_line = level.line;
    if (compensation_idle()) ++s.move_line;
    notify_editor_line(s.display_line, EDITOR_LINE_SUBPROGRAM, level.offset == 0 ? 1 : 0);
    level.offset += s.block_length;
    return READ_BLOCK;
}

int read_file_level(SubprogramLevel& level) {
    bool first_chunk = true;
    if (!level.file_open || !read_file_chunk(level.file, level.line_open, first_chunk)) {
        return_from_subprogram();
        return READ_END_LEVEL;
    }
    if (first_chunk) {
        ++level.line;
        if (compensation_idle()) ++nc_source.move_line;
    }
    return READ_BLOCK;
}

// One raw block from the current level.
int read_level_block() {
    if (subprogram_stack.depth == 0) return read_main_level();
    SubprogramLevel& level = current_subprogram_level();
    return level.in_memory ? read_memory_level(level) : read_file_level(level);
}

int read_from_reader_plugin() {
    NcSource& s = nc_source;
    int more = 0;
    read_reader_path(more);
    if (reader_registers.has_total_block) notify_progress(1);
    s.reader_line = reader_registers.line;
    s.main_line = s.reader_line != 0 ? s.reader_line : s.main_line + 1;
    if (compensation_idle()) s.move_line = s.main_line;
    if (!more) {
        end_of_nc_input();
        return 0;
    }
    return 1;
}

// PRE READ: 1 when the block is served from the lookahead queue instead of being read.
bool served_from_lookahead() {
    const CompensationState& c = compensation_state;
    if (c.state >= 4) return true;
    if (c.state != 3 || !c.lookahead_active) return false;
    if (lookahead_queue.read_position < lookahead_queue.count - 1) return true;
    advance_lookahead();
    return compensation_state.state >= 4;
}

}  // namespace

void set_nc_path(const std::string& path) {
    nc_source.nc_path = path;
    std::size_t slash = path.find_last_of('/');
    nc_source.nc_folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

int open_nc_main_file() {
    close_nc_main_file();
    set_nc_path(nc_source.nc_path);
    nc_source.main_line_open = 0;
    if (!platform::text_open(nc_source.main_file, nc_source.nc_path)) return 0;
    nc_source.main_open = 1;
    return 1;
}

void close_nc_main_file() {
    if (nc_source.main_open) platform::text_close(nc_source.main_file);
    nc_source.main_file = platform::TextReader{};
    nc_source.main_open = 0;
    nc_source.main_line_open = 0;
}

int read_next_nc_line() {
    NcSource& s = nc_source;
    if (run_state.paused) {
        run_state.paused = 0;
        return 1;
    }
    if (reader_registers.active) return read_from_reader_plugin();
    if (controller_definition.pre_read && served_from_lookahead()) return 1;
    for (;;) {
        int got = read_level_block();
        if (got != READ_BLOCK) return 0;
        s.block_length = static_cast<int>(s.block_text.size());
        if (!controller_definition.replace_rules.empty())
            apply_replace_rules(s.block_length, s.block_text);
        if (controller_definition.code_check &&
            check_block_syntax(s.block_text, s.syntax_error_position, s.syntax_error_char,
                               nc_modal_state.error_code)) {
            normalise_line_end(s.block_text);
            return 0;
        }
        if (controller_definition.block_skip_on && block_is_skipped(s.block_text)) continue;
        normalise_line_end(s.block_text);
        return 1;
    }
}

void end_of_nc_input() {
    nc_modal_state.incremental = 0;
    bool pending = cycle_points_pending() || lookahead_queue.count > 0;
    nc_modal_state.end_state = pending ? END_STATE_ENDING : END_STATE_ENDED;
}

void reset_nc_line_counters() {
    nc_source.main_line = 0;
    nc_source.move_line = 0;
    nc_source.display_line = 0;
    nc_source.reader_line = 0;
}
