// The tool's screen box.
#include "view/tool_screen_box.h"

ToolScreenBox tool_screen_box;

void reset_tool_screen_box() {
    tool_screen_box = ToolScreenBox{};
}
