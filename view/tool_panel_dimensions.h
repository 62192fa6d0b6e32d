// The tool panel's texts beside the tool picture: the column of
// dimension lines (a label and "=%6.2f" of the value, one line every 15 px, as many of the
// length record's lines as the panel has room for), the holder column, and the panel
// window's title (the kind name is the tool check log's format_tool_type_name). Which
// lines a tool gets follows its type.
#pragma once

#include <string>

#include "platform/drawing/canvas.h"
#include "workpiece/tool_records.h"

constexpr int PANEL_LINE_STEP = 15;  // px between dimension lines

// Moves `rect` down by one line, then draws the label and "=%6.2f" of value into it as a
// sunken status text.
void draw_panel_value_line(platform::Canvas& c, int label, platform::PixelRect& rect, double value);
// The same with a label text of its own (the holder column, the T-throw's extra values).
void draw_panel_text_line(platform::Canvas& c, const std::string& label, platform::PixelRect& rect,
                          double value);

// Clears the text area right of `picture` and draws the dimension column and, for a defined
// holder, the holder column.
void draw_tool_dimensions(platform::Canvas& c, const platform::PixelRect& picture,
                          const ToolShape& shape, const ToolLength& length,
                          const ArborProfile& arbor);

// The panel window's title: the kind name, whether a holder is defined, " in " and the tool
// file's name unless the NC program supplied the tool, the move pitch (mm), and " *" while
// the NC-comment tool plug-in is loaded.
std::string tool_panel_title(const ToolShape& shape, const ArborProfile& arbor,
                             bool from_nc_program, const std::string& tool_file, double move_pitch,
                             bool nccom_loaded);
