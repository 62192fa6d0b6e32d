// The message file's menu lines and captions applied to the menu, the command bar and the
// tool panel labels.
#include "app/message_file_texts.h"

#include <cstddef>

#include "app/command_bar_captions.h"
#include "app/message_file.h"
#include "platform/shell/menus.h"
#include "platform/switches.h"
#include "view/tool_panel_labels.h"

namespace {

// Whole lines: a caption or menu text is never cut by the reader's buffer.
constexpr std::size_t WHOLE_LINE = static_cast<std::size_t>(-1) / 2;

// Reads the message file once from front to back and hands its lines to the menu items in the
// order they are walked, then to the command bar's title and buttons. One reader is passed through
// all steps, so its position is the shared state: the menu must be done before the captions. Lines
// are matched by order alone, so the file must follow the menu's structure. Empty lines and lines
// starting with # are skipped.
bool is_comment(const std::string& line) {
    return line.empty() || line[0] == '#' || line[0] == '\n' || line[0] == '\r';
}

void strip_line_end(std::string& line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
}

// The next line (without its line end); 0 at the end of the file.
int next_line(MessageFileReader& r, std::string& line) {
    // The end is remembered, so later calls return 0 without touching the reader again.
    if (r.at_end || !platform::text_read_line(r.reader, line, WHOLE_LINE)) {
        r.at_end = 1;
        return 0;
    }
    return 1;
}

void apply_menu_texts(MessageFileReader& r, platform::MenuId bar) {
    for (int top = 0; top < platform::get_menu_item_count(bar); ++top) {
        set_menu_text_by_position(r, bar, top);
        platform::MenuId menu = platform::get_sub_menu(bar, top);
        // An item that opens a submenu takes its own line before the lines of the items inside it,
        // so the file must list them in that order.
        for (int i = 0; i < platform::get_menu_item_count(menu); ++i) {
            platform::MenuId sub = platform::get_sub_menu(menu, i);
            if (sub == 0) {
                set_menu_text_by_id(r, menu, platform::get_menu_item_id(menu, i));
                continue;
            }
            set_menu_text_by_position(r, menu, i);
            for (int k = 0; k < platform::get_menu_item_count(sub); ++k) {
                set_menu_text_by_id(r, sub, platform::get_menu_item_id(sub, k));
            }
        }
    }
}

void apply_captions(MessageFileReader& r) {
    CommandBarCaptions& c = command_bar_captions;
    std::string line;
    // When the file ends early, the captions not yet reached keep their present texts.
    if (!skip_message_comments(r, line)) return;
    c.title = first_characters(line, MESSAGE_TITLE_CHARS);
    for (int i = 0; i < COMMAND_BAR_BUTTON_COUNT; ++i) {
        if (!skip_message_comments(r, line)) return;
        c.texts[i] = first_characters(line, MESSAGE_CAPTION_CHARS);
    }
}

}  // namespace

std::string first_characters(const std::string& text, int count) {
    std::size_t end = 0;
    int taken = 0;
    while (end < text.size()) {
        // Counts UTF-8 characters, not bytes: bytes of the form 10xxxxxx continue a character. For
        // a two-byte letter followed by "a" and count 1, the loop stops at "a" and returns both
        // bytes, so no character is split.
        const bool starts_character = (static_cast<unsigned char>(text[end]) & 0xC0) != 0x80;
        if (starts_character && taken++ == count) break;
        ++end;
    }
    return text.substr(0, end);
}

int skip_message_comments(MessageFileReader& r, std::string& line) {
    std::string read;
    while (next_line(r, read)) {
        if (is_comment(read)) continue;
        strip_line_end(read);
        line = read;
        return 1;
    }
    return 0;
}

int read_message_menu_line(MessageFileReader& r, std::string& text) {
    std::string line;
    while (next_line(r, line)) {
        if (is_comment(line)) continue;
        strip_line_end(line);
        // The line still has a first character here, because is_comment has dropped empty lines
        // and those starting with a line end.
        if (line[0] == '[') {
            text = line.substr(1);
            if (!text.empty() && text.back() == ']') text.pop_back();
            return 1;
        }
        if (line[0] != ' ') continue;
        // One leading space means level 2, two mean level 3, and exactly those are cut: "  Save"
        // gives "Save" and 3. "[File]" gives "File" and 1 above.
        const int level = line.size() > 1 && line[1] == ' ' ? 3 : 2;
        text = line.substr(static_cast<std::size_t>(level - 1));
        return level;
    }
    return 0;
}

void set_menu_text_by_position(MessageFileReader& r, platform::MenuId menu, int position) {
    std::string text;
    if (read_message_menu_line(r, text) == 0) return;
    platform::set_menu_item_text(menu, position, platform::MenuBy::position, text);
}

void set_menu_text_by_id(MessageFileReader& r, platform::MenuId menu, int id) {
    // Must return before reading: an item with id 0, such as a separator, has no line in the file,
    // and taking one would shift all later texts.
    if (id == 0) return;
    std::string text;
    if (read_message_menu_line(r, text) == 0) return;
    platform::set_menu_item_text(menu, id, platform::MenuBy::command, text);
}

void apply_message_file(platform::MenuId main_menu) {
    if (!english_ui) return;
    MessageFileReader r;
    if (!message_file.path.empty() && platform::text_open(r.reader, message_file.path)) {
        apply_menu_texts(r, main_menu);
        apply_captions(r);
        platform::text_close(r.reader);
    }
    // Depends on english_ui alone, so the labels turn English even when no file could be opened.
    set_english_tool_panel_labels();
}
