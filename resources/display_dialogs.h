// Dialog resources of the display, hand-tool and marking settings: resizing the view with
// the window (127), the zoom ratio (162), the hand-tool sizes (137), the start-up state
// (207), the discolouration region (217), the removed volume (220), the pen to strip (219),
// the highlighted pen or paint (272) and the difference paint (271). Control ids are those
// the dialog procedures use.
#pragma once

#include "platform/shell/dialogs.h"

namespace auto_resize_ids {
constexpr int DIALOG = 127;
constexpr int NO = 124, YES = 126;
}  // namespace auto_resize_ids

namespace expand_rate_ids {
constexpr int DIALOG = 162;
constexpr int RATE = 164;
}  // namespace expand_rate_ids

namespace tool_parameter_ids {
constexpr int DIALOG = 137;
// The fields in dialog order: welding height, welding width, grinder depth, grinder width,
// sand-paper depth, sand-paper width, brush width, spatula width.
constexpr int FIRST_FIELD = 129;  // 129..136
constexpr int FIELD_COUNT = 8;
}  // namespace tool_parameter_ids

namespace initial_condition_ids {
constexpr int DIALOG = 207;
constexpr int DISPLAY = 209, VIEW_P = 210, VIEW_T = 213;
constexpr int WORK_COLOR = 211, TOOL_COLOR = 214, LINE_COLOR = 215, BACKGROUND = 212;
}  // namespace initial_condition_ids

namespace discoloration_ids {
constexpr int DIALOG = 217;
constexpr int MODE = 1017;
constexpr int UPPER = 1019, LOWER = 1018;
constexpr int UPPER_FROM_MEASURED = 1169, LOWER_FROM_MEASURED = 1170;
}  // namespace discoloration_ids

namespace cutting_volume_ids {
constexpr int DIALOG = 220;
constexpr int VOLUME = 1036;
}  // namespace cutting_volume_ids

// Dialogs 219 and 272 share the pen controls: pen n's button (219) or box (272) and the
// swatch beside it.
namespace pen_choice_ids {
constexpr int CLEAR_DIALOG = 219;
constexpr int EMPHASIS_DIALOG = 272;
constexpr int PEN_BUTTONS[7] = {1020, 1021, 1022, 1047, 1044, 1045, 1046};
constexpr int PEN_SWATCHES[7] = {1030, 1031, 1032, 1040, 1041, 1042, 1043};
constexpr int CLEAR_ALL = 1024;  // 219
constexpr int PAINT = 1025;      // 272, the paint mark (Penki)
constexpr int PAINT_SWATCH = 1029;
constexpr int WIDTH = 1341;
}  // namespace pen_choice_ids

namespace difference_paint_ids {
constexpr int DIALOG = 271;
constexpr int PLUS = 1322, MINUS = 1323;
constexpr int MARGIN = 1324;
constexpr int HEIGHT = 1325, NORMAL = 1326;
constexpr int PAINT = 1336, PEN = 1337;
constexpr int PEN_NUMBER = 1338;
constexpr int KEEP_SAME_COLOR = 1352;
constexpr int WIDTH = 1341;
}  // namespace difference_paint_ids

extern const platform::DialogDescription AUTO_RESIZE_DIALOG;
extern const platform::DialogDescription EXPAND_RATE_DIALOG;
extern const platform::DialogDescription TOOL_PARAMETER_DIALOG;
extern const platform::DialogDescription INITIAL_CONDITION_DIALOG;
extern const platform::DialogDescription DISCOLORATION_DIALOG;
extern const platform::DialogDescription CUTTING_VOLUME_DIALOG;
extern const platform::DialogDescription CLEAR_PEN_DIALOG;
extern const platform::DialogDescription EMPHASIS_PEN_DIALOG;
extern const platform::DialogDescription DIFFERENCE_PAINT_DIALOG;
