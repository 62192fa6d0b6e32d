// The one current tool and its derived geometry; tool selection fills them.
#include "workpiece/current_tool.h"

CurrentTool current_tool;
CutterGeometry cutter_geometry;

void reset_current_tool() {
    current_tool = CurrentTool{};
    cutter_geometry = CutterGeometry{};
}
