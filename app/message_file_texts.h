// Applying the message file: its menu lines replace the main menu's texts in menu order
// (a title, its entries, a submenu's title and then its entries; separators take no line),
// then its caption lines replace the command bar's title and the text part of each button
// caption, and the English tool panel labels are set. Lines are read whole; "#", empty
// and carriage-return lines are comments. What the file does not give keeps its Japanese
// default: a short file leaves the rest of the menu and the remaining captions as they are.
#pragma once

#include <string>

#include "platform/shell/shell_types.h"
#include "platform/text_file.h"

constexpr int MESSAGE_TITLE_CHARS = 8;    // characters of the command bar's title
constexpr int MESSAGE_CAPTION_CHARS = 4;  // characters of a button caption's text

// The open message file while its texts are applied.
struct MessageFileReader {
    platform::TextReader reader;
    int at_end = 0;  // 1 once the end of the file was reached
};

// Reads up to the next menu line: "[" gives level 1 with the text up to its closing "]",
// one blank level 2 and two blanks level 3 with the text after them; other lines are
// skipped. Returns the level with the text in `text`, or 0 at the end of the file.
int read_message_menu_line(MessageFileReader& r, std::string& text);

// Reads up to the next line that is not a comment; returns 1 with the line (without its
// line end) in `line`, or 0 at the end of the file.
int skip_message_comments(MessageFileReader& r, std::string& line);

// The next menu line becomes the text of the entry at `position` of `menu` (the entry keeps
// its submenu); nothing changes at the end of the file.
void set_menu_text_by_position(MessageFileReader& r, platform::MenuId menu, int position);
// For an id other than 0, the next menu line becomes the text of the command `id` anywhere
// in `menu` (its grey mark stays).
void set_menu_text_by_id(MessageFileReader& r, platform::MenuId menu, int id);

// The first `count` characters of a UTF-8 text (never part of a character).
std::string first_characters(const std::string& text, int count);

// With english_ui set: the menu texts, the command bar's captions and the English tool
// panel labels from message_file.path (the labels also when the file no longer opens).
void apply_message_file(platform::MenuId main_menu);
