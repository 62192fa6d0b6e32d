// Dialog resources of the run options: the pitch (139), the control point (155), the block
// skip switches (236), the optimisation outputs (227), the D/H offset memories (234) and
// the work coordinate systems (263). Control ids are those the dialog procedures use.
#pragma once

#include "platform/shell/dialogs.h"

namespace pitch_ids {
constexpr int DIALOG = 139;
constexpr int WORK_PITCH = 140;
constexpr int AUTO_PITCH = 1171;
constexpr int CELL_LIMIT = 1172;
constexpr int MINIMUM_PITCH = 142;
constexpr int MOVE_PITCH = 141;
constexpr int AUTO_MOVE_PITCH = 1173;
constexpr int MOVE_FACTOR = 1174;
constexpr int WORK_PROVISIONAL = 1175;
constexpr int MOVE_PROVISIONAL = 1176;
}  // namespace pitch_ids

namespace control_point_ids {
constexpr int DIALOG = 155;
constexpr int LABEL_X = 1189;  // then Y, Z
constexpr int FIELD_X = 156;   // then Y, Z
}  // namespace control_point_ids

namespace block_skip_ids {
constexpr int DIALOG = 236;
constexpr int SWITCH_1 = 1169;  // switches 1..9 are 1169..1177
}  // namespace block_skip_ids

namespace optimize_ids {
constexpr int DIALOG = 227;
constexpr int CUT_KEEP = 1060, CUT_OPTIMIZE = 1061, CUT_ESCAPE = 1062;
constexpr int AIR_KEEP = 1055, AIR_ESCAPE = 1054, AIR_MAX_OPT = 1057, AIR_MAX_MACHINE = 1056;
constexpr int ESCAPE_HEIGHT = 1261, ESCAPE_LABEL = 1262;
constexpr int DATA_NO = 1067, DATA_TEXT = 1068, DATA_TEXT_OPEN = 1069, DATA_BINARY = 1073,
              DATA_BINARY_OPEN = 1074;
constexpr int DATA_AUTO_NAME = 1259, DATA_NAME = 1257;
constexpr int NC_NO = 1070, NC_OUTPUT = 1071, NC_OUTPUT_OPEN = 1072;
constexpr int NC_AUTO_NAME = 1260, NC_NAME = 1258;
}  // namespace optimize_ids

namespace offset_code_ids {
constexpr int DIALOG = 234;
constexpr int TABS = 1070;
constexpr int LABEL_0 = 1070;   // row r's label is 1070 + r
constexpr int OFFSET_0 = 1090;  // row r's offset is 1090 + r
constexpr int WEAR_0 = 1110;    // row r's wear is 1110 + r
constexpr int MODIFY_CTL = 1131;
}  // namespace offset_code_ids

namespace work_coordinate_ids {
constexpr int DIALOG = 263;
constexpr int TABS = 1070;
constexpr int LABEL_0 = 1279;  // row r's label is 1279 + r
constexpr int FIELD_0 = 1290;  // row r's x, y, z are 1290 + 3 (r - 1) + 0, 1, 2
constexpr int COLUMN_X = 1189;
constexpr int MODIFY_CTL = 1131;
}  // namespace work_coordinate_ids

extern const platform::DialogDescription PITCH_DIALOG;
extern const platform::DialogDescription CONTROL_POINT_DIALOG;
extern const platform::DialogDescription BLOCK_SKIP_DIALOG;
extern const platform::DialogDescription OPTIMIZE_NC_DIALOG;
extern const platform::DialogDescription OFFSET_CODES_DIALOG;
extern const platform::DialogDescription WORK_COORDINATES_DIALOG;
