// Machine definition reader. Keywords are matched at the start of a line in table order,
// the longer forms before a keyword that is their prefix (MAXIMUM FEEDRATE(X) before
// MAXIMUM FEEDRATE). Attachment ids outside 0..10 are listed but get no record, and an
// initial attachment outside 0..10 is not taken, so no table is indexed out of range.
#include "definitions/mtl_reader.h"

#include <cstring>
#include <iterator>

#include "definitions/definition_files.h"
#include "definitions/machine_definition.h"
#include "definitions/plugin_table.h"
#include "definitions/text_syntax.h"
#include "platform/text_file.h"
#include "workpiece/current_tool.h"

namespace {

MachineDefinition& mtl() {
    return machine_definition;
}

int line_length(const std::string& line) {
    return static_cast<int>(line.size());
}

// The integer at pos read as atoi reads it (leading blanks, a sign, digits); 0 when pos
// lies beyond the line or no digit follows.
int integer_at(const std::string& line, int pos) {
    if (pos >= line_length(line)) return 0;
    while (line[pos] == ' ' || line[pos] == '\t') ++pos;
    int sign = 1;
    // No length test is needed while scanning, because the string's terminating zero is neither a
    // blank nor a sign.
    if (line[pos] == '-' || line[pos] == '+') sign = line[pos++] == '-' ? -1 : 1;
    int value = read_digit_run(pos, line.c_str());
    // The sign is applied after the digits, so "-3" gives -3; callers that use the result as an
    // index have to test the lower bound too.
    return value < 0 ? 0 : sign * value;
}

void read_machine_name(const std::string& line, int pos, int) {
    skip_blanks_equals(pos, line.c_str());
    std::size_t end = line.find_first_of("\r\n", pos);
    // Without a line end, end is npos, which substr takes as the whole rest of the line.
    std::string name = line.substr(pos, end == std::string::npos ? end : end - pos);
    if (name.size() > MACHINE_NAME_MAX) {
        // name[cut] is the first byte dropped. While it is a UTF-8 continuation byte (10xxxxxx)
        // the cut moves back to the lead byte, so a character that straddles the limit is dropped
        // whole.
        std::size_t cut = MACHINE_NAME_MAX;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
        name.resize(cut);  // a display text: cut at a character boundary
    }
    mtl().machine_name = name;
    // the instance-link plug-in may hide its GET and PUT buttons for this machine
    if (plugin_table.sync_entries.get_name)
        plugin_table.sync_entries.get_name(mtl().machine_name.c_str(), &plugin_table.sync_enable);
}

void read_atc_type(const std::string& line, int pos, int) {
    skip_blanks_equals(pos, line.c_str());
    const char* text = line.c_str() + pos;
    if (matches_word(text, "DIRECT")) {
        mtl().atc_type = ATC_TYPE_DIRECT;
        // In "DIRECT T..." the word fills offsets 0 to 5, one separator stands at 6, the T at 7
        // and the first number starts at 8. Without a T exactly there the T format keeps its
        // present value.
        if (pos + 7 < line_length(line) && line[pos + 7] == 'T') {
            int at = pos + 8;
            float n = 0.0f, m = 0.0f;
            read_float_at(at, line.c_str(), n);
            read_next_float(at, line.c_str(), m);
            mtl().t_format = T_FORMAT_DIRECT_TNM;
            mtl().t_format_n = truncate_to_int(n);
            mtl().t_format_m = truncate_to_int(m);
        }
    } else if (matches_word(text, "WAIT2")) {
        // Tested before WAIT because matches_word accepts a longer text that begins with the word,
        // so WAIT would also take WAIT2.
        mtl().atc_type = ATC_TYPE_WAIT2;
    } else if (matches_word(text, "WAIT")) {
        mtl().atc_type = ATC_TYPE_WAIT;
    }
}

float number_after(const std::string& line, int pos) {
    float value = 0.0f;
    read_float_at(pos, line.c_str(), value);
    return value;
}

void read_tool_change_time(const std::string& line, int pos, int) {
    mtl().tool_change_time = number_after(line, pos);
}
void read_rapid_speed(const std::string& line, int pos, int axis) {
    mtl().rapid_speed[axis] = number_after(line, pos);
}
void read_rapid_acceleration(const std::string& line, int pos, int axis) {
    mtl().rapid_acceleration[axis] = number_after(line, pos);
}
void read_max_feedrate(const std::string& line, int pos, int axis) {
    mtl().max_feedrate[axis] = number_after(line, pos);
}
// Writes every axis at once, so the order of lines in the file matters: a general 5000 followed by
// 2000 for Z leaves Z at 2000, while the reverse order leaves all at 5000.
void read_all_max_feedrates(const std::string& line, int pos, int) {
    float value = number_after(line, pos);
    for (float& feed : mtl().max_feedrate) feed = value;
}
// Serves both the ACCELERATION and the MAXIMUM ACCELERATION keywords; they share one value per
// axis and the later line wins.
void read_acceleration(const std::string& line, int pos, int axis) {
    mtl().acceleration[axis] = number_after(line, pos);
}

void read_initial_attachment(const std::string& line, int pos, int) {
    skip_blanks_equals(pos, line.c_str());
    // For "INI ATTACHMENT 3" pos is 4 here, so reading starts at 14, the blank before the 3. A
    // line that ends earlier yields 0, which selects attachment 0.
    int id = integer_at(line, pos + 10);  // past the word ATTACHMENT
    if (id >= 0 && id <= MAX_ATTACHMENT_ID) mtl().ini_attachment = id;
}

// Reads width and length pairs until a width of 0 or a full record. "50, 20, 80, 30, 0" gives
// widths 50 and 80, lengths 20 and 30 and a count of 2. The record is cleared first, so no section
// of an earlier definition remains.
void read_square_sections(const std::string& line, int pos, Attachment& record) {
    record = Attachment{};
    record.shape = ATTACHMENT_SHAPE_SQUARE;
    float width = 0.0f;
    read_float_at(pos, line.c_str(), width);
    while (width != 0.0f) {
        float length = 0.0f;
        read_next_float(pos, line.c_str(), length);
        record.widths[record.count] = width;
        record.lengths[record.count] = length;
        // The count is raised before the test, so the last index written is
        // ATTACHMENT_MAX_SECTIONS - 1 and further pairs on the line are ignored.
        if (++record.count == ATTACHMENT_MAX_SECTIONS) break;
        read_next_float(pos, line.c_str(), width);
    }
}

// ATTACHMENT <id> [SQUARE w1, l1, ...]: the keyword starts the line.
void read_attachment(const std::string& line, int, int) {
    MachineDefinition& m = mtl();
    int id = integer_at(line, 11);
    // There is no bound test here: read_mtl_line must have checked that the list has room. Ids are
    // kept in file order, duplicates included.
    m.attachment_ids[m.attachment_count++] = id;
    if (13 >= line_length(line)) return;
    // The id starts at 11, after the ten letters and a separator. Offset 13 is past it for one or
    // two digits: after "3 " it is already the next word, after "10" it is the blank.
    int pos = 13;
    skip_blanks_equals(pos, line.c_str());
    if (!matches_word(line.c_str() + pos, "SQUARE")) return;
    if (id < 0 || id > MAX_ATTACHMENT_ID) return;
    read_square_sections(line, pos + 6, m.attachments[id]);
}

// One row of the keyword table. The handler receives the offset just past the keyword and arg,
// which the per-axis handlers use unchecked as an array index (0 X, 1 Y, 2 Z).
struct MtlKeyword {
    const char* keyword;
    void (*handler)(const std::string& line, int pos, int arg);
    int arg;
};

const MtlKeyword MTL_KEYWORDS[] = {
    {"NAME", read_machine_name, 0},
    {"ATC TYPE", read_atc_type, 0},
    {"TOOL CHANGE TIME", read_tool_change_time, 0},
    {"RAPID(X)", read_rapid_speed, 0},
    {"RAPID(Y)", read_rapid_speed, 1},
    {"RAPID(Z)", read_rapid_speed, 2},
    {"RAPID ACCELERATION(X)", read_rapid_acceleration, 0},
    {"RAPID ACCELERATION(Y)", read_rapid_acceleration, 1},
    {"RAPID ACCELERATION(Z)", read_rapid_acceleration, 2},
    {"MAXIMUM FEEDRATE(X)", read_max_feedrate, 0},
    {"MAXIMUM FEEDRATE(Y)", read_max_feedrate, 1},
    {"MAXIMUM FEEDRATE(Z)", read_max_feedrate, 2},
    {"MAXIMUM FEEDRATE", read_all_max_feedrates, 0},
    {"ACCELERATION(X)", read_acceleration, 0},
    {"ACCELERATION(Y)", read_acceleration, 1},
    {"ACCELERATION(Z)", read_acceleration, 2},
    {"MAXIMUM ACCELERATION(X)", read_acceleration, 0},
    {"MAXIMUM ACCELERATION(Y)", read_acceleration, 1},
    {"MAXIMUM ACCELERATION(Z)", read_acceleration, 2},
    {"INI", read_initial_attachment, 0},
    {"ATTACHMENT", read_attachment, 0},
};

// ATTACHMENT must stay the last row, since its index is derived from the table size (21 rows give
// 20). A row added after it would move the list-full test to the wrong keyword.
constexpr int ATTACHMENT_ROW = static_cast<int>(std::size(MTL_KEYWORDS)) - 1;

}  // namespace

bool read_mtl_line(const std::string& line) {
    int row = match_keyword(line.c_str(), 0, MTL_KEYWORDS);
    // A line without a known keyword is skipped and reading goes on.
    if (row < 0) return true;
    if (row == ATTACHMENT_ROW && mtl().attachment_count >= MAX_ATTACHMENT_IDS) return false;
    const MtlKeyword& k = MTL_KEYWORDS[row];
    k.handler(line, static_cast<int>(std::strlen(k.keyword)), k.arg);
    return true;
}

void read_mtl_file() {
    MachineDefinition& m = mtl();
    m.atc_type = ATC_TYPE_DIRECT;
    // read_atc_type can only switch to the TNM format, so without this reset the format of an
    // earlier file would persist.
    m.t_format = T_FORMAT_PLAIN;
    DefinitionFileEntry& entry = definition_files.machine;
    // Taken before the contents are read, so the recorded time is never newer than the text that
    // was loaded.
    read_file_write_time(entry.name, entry.time);
    platform::TextReader reader;
    if (entry.name.empty() || !platform::text_open(reader, entry.name)) {
        entry.watch_state = WATCH_NOT_FOUND;
        return;
    }
    entry.watch_state = WATCH_READ;
    // Cleared only once the file is open, so a failed open leaves the attachment data as it was.
    current_tool.attachment = Attachment{};
    m.attachment_count = 0;
    m.ini_attachment = 0;
    std::string line;
    while (platform::text_read_line(reader, line, 1023)) {
        // Leaving the loop drops all remaining lines, whatever their keyword, but still closes the
        // reader.
        if (!read_mtl_line(line)) break;
    }
    platform::text_close(reader);
}
