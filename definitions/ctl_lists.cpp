// Controller-definition keywords that take a list: REPLACE rules, OPTIONAL BLOCK SKIP
// switches, STOP CHARACTER strings and the WAIT M-CODE list, and the deletion of the
// wait files after a reading. Entries beyond a list's limit are ignored. Wait files are
// plain names in the current folder; a name that could reach elsewhere is refused.
#include <unistd.h>

#include <cstring>

#include "definitions/controller_definition.h"
#include "definitions/ctl_line_handlers.h"
#include "definitions/definition_messages.h"
#include "definitions/text_syntax.h"

namespace {

// This default satisfies is_plain_wait_file_name, so delete_wait_files also removes a file of this
// name for an entry that was given none.
const char DEFAULT_WAIT_FILE[] = "waitfile";

bool is_ascii_letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The text of a line without its line end.
std::string without_line_end(const std::string& line) {
    std::size_t end = line.find_first_of("\r\n");
    return end == std::string::npos ? line : line.substr(0, end);
}

// A text of blanks only finds no last character, so the erase starts at 0 and the result is empty.
std::string trim_right(std::string text) {
    std::size_t end = text.find_last_not_of(" \t\r\n");
    text.erase(end == std::string::npos ? 0 : end + 1);
    return text;
}

// A refused name leaves the entry with the default that read_wait_list stored just before; the
// entry itself stays in the list.
void name_wait_entry(int entry, const std::string& name) {
    if (!is_plain_wait_file_name(name)) {
        show_definition_message(
            "The wait file name \"" + name +
                "\" is not used: give a file name of at most 14 characters without a folder.",
            "待ちファイル名「" + name + "」は使えません。フォルダーを含まない14文字以内の" +
                "ファイル名を指定してください。");
        return;
    }
    run_stop_options.wait_file_names[entry] = name;
}

}  // namespace

bool is_plain_wait_file_name(const std::string& name) {
    if (name.empty() || name.size() > WAIT_FILE_NAME_MAX) return false;
    if (name.find_first_of("/\\") != std::string::npos) return false;
    return name.find("..") == std::string::npos;
}

// The first quote found, double or single, delimits both strings, so the other kind may stand
// inside them: 'A"B' 'C' replaces A"B by C. Text between the two strings is passed over. The limit
// on the number of rules is kept by the caller, since this function only appends.
void read_replace_rule(const std::string& line, int pos, int) {
    std::size_t first = line.find_first_of("\"'", pos);
    if (first == std::string::npos) return;
    char quote = line[first];
    std::size_t search_end = line.find(quote, first + 1);
    // An empty search string drops the whole line, which keeps the rule that `search` is never
    // empty; an empty replacement is accepted.
    if (search_end == std::string::npos || search_end == first + 1) return;
    std::size_t second = line.find(quote, search_end + 1);
    if (second == std::string::npos) return;
    std::size_t replacement_end = line.find(quote, second + 1);
    if (replacement_end == std::string::npos) return;
    controller_definition.replace_rules.push_back(
        {line.substr(first + 1, search_end - first - 1),
         line.substr(second + 1, replacement_end - second - 1)});
}

// Switches add up over several lines, since nothing is cleared here. "2,5" turns on switches 2 and
// 5; a number below 1 counts as 1 and one above 9 is ignored.
void read_block_skip_list(const std::string& line, int pos, int) {
    ControllerDefinition& c = controller_definition;
    const char* text = line.c_str();
    float value = 0.0f;
    read_float_at(pos, text, value);
    for (;;) {
        int number = truncate_to_int(value);
        if (number < 1) number = 1;
        if (number <= 9) c.block_skip_switches[number] = 1;
        const char* comma = std::strchr(text + pos, ',');
        if (comma == nullptr) break;
        pos = static_cast<int>(comma - text);
        read_next_float(pos, text, value);
        if (text + pos == comma) break;  // nothing readable after the comma
    }
    // The summary is worked out from the whole switch array, so a line whose numbers are all out
    // of range keeps what earlier lines turned on.
    c.block_skip_on = 0;
    for (int i = 1; i < BLOCK_SKIP_SWITCHES; ++i) {
        if (c.block_skip_switches[i]) c.block_skip_on = 1;
    }
}

// Without "=" the line is ignored. New strings are appended to those of earlier lines, and a run
// of blanks, tabs and commas counts as one separator, so no empty string is stored.
void read_stop_strings(const std::string& line, int pos, int) {
    std::size_t equals = line.find('=', pos);
    if (equals == std::string::npos) return;
    std::string rest = without_line_end(line.substr(equals + 1));
    std::vector<std::string>& strings = controller_definition.stop_strings;
    std::size_t at = 0;
    while (at < rest.size()) {
        std::size_t start = rest.find_first_not_of(" \t,", at);
        if (start == std::string::npos) break;
        std::size_t end = rest.find_first_of(" \t,", start);
        if (end == std::string::npos) end = rest.size();
        std::size_t length = end - start;
        // A string longer than its slot could never be matched as written: it is left out.
        if (length <= STOP_STRING_MAX && strings.size() < MAX_STOP_STRINGS) {
            strings.push_back(rest.substr(start, length));
        }
        at = end;
    }
}

// Fields are split at commas. A number opens an entry and a following text names it:
// "=101,abc,102" gives 101 with "abc" and 102 with the default name.
void read_wait_list(const std::string& line, int pos, int) {
    RunStopOptions& w = run_stop_options;
    bool entry_open = false;  // the last numeric field added an entry that a name may follow
    std::size_t at = static_cast<std::size_t>(pos);
    while (at <= line.size()) {
        std::size_t end = line.find(',', at);
        if (end == std::string::npos) end = line.size();
        std::size_t first = at;
        while (first < end && !is_number_start(line[first]) && !is_ascii_letter(line[first]) &&
               line[first] != '(') {
            ++first;
        }
        // The line end is tested separately, so a last field holding only the line end adds no
        // entry.
        if (first < end && line[first] != '\n' && is_number_start(line[first])) {
            // When the list is full this becomes false, so a name after an ignored number cannot
            // overwrite the name of the last stored entry.
            entry_open = w.wait_count < MAX_WAIT_ENTRIES;
            if (entry_open) {
                int number_at = static_cast<int>(first);
                float code = 0.0f;
                read_float_at(number_at, line.c_str(), code);
                w.wait_m_codes[w.wait_count] = truncate_to_int(code);
                w.wait_file_names[w.wait_count] = DEFAULT_WAIT_FILE;
                ++w.wait_count;
            }
        } else if (first < end && line[first] != '\n' && entry_open) {
            name_wait_entry(w.wait_count - 1, trim_right(line.substr(first, end - first)));
        }
        at = end + 1;
    }
}

// The name is checked again right before the deletion because the record can be written from
// elsewhere. The result of unlink is ignored, so a file that does not exist is no error.
void delete_wait_files() {
    for (int i = 0; i < run_stop_options.wait_count; ++i) {
        const std::string& name = run_stop_options.wait_file_names[i];
        if (is_plain_wait_file_name(name)) ::unlink(name.c_str());
    }
}
