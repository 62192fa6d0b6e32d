// Dialog resources of the workpiece definition and edit commands: the block by two points
// (148) and around the work origin (275), rotate/mirror (223), move (224), the tilted load
// (235), the reversed load (159), offset (201), XYZ cut (216), merge (273) and thin (274).
#pragma once

#include "platform/shell/dialogs.h"

namespace block_ids {
constexpr int TWO_POINTS_DIALOG = 148;
constexpr int BY_ORIGIN_DIALOG = 275;
constexpr int MAX_X = 145;  // then Y, Z
constexpr int MIN_X = 142;  // then Y, Z
constexpr int PITCH = 140;
constexpr int DETAIL = 1350;
constexpr int POINT_BOX_TOP = 1242, POINT_CURRENT = 1243, POINT_SPECIFY = 1244;
constexpr int SET_POINT = 1245;
constexpr int POINT_TEXT = 1246;
// Dialog 275 per axis a (0 X, 1 Y, 2 Z): the low-side, centre and high-side radios at
// SIDE_LOW + 10 a + 0, 1, 2, the size at SIZE + 10 a, the margins at LOW_MARGIN + 10 a
// and HIGH_MARGIN + 10 a.
constexpr int SIDE_LOW = 1354;
constexpr int SIZE = 1358;
constexpr int LOW_MARGIN = 1360;
constexpr int HIGH_MARGIN = 1362;
}  // namespace block_ids

namespace rotate_ids {
constexpr int DIALOG = 223;
constexpr int TURN_90 = 1040, TURN_180 = 1041, TURN_MINUS_90 = 1042, MIRROR_X = 1038,
              MIRROR_Y = 1039;
}  // namespace rotate_ids

namespace move_ids {
constexpr int DIALOG = 224;
constexpr int SHIFT = 1043, POSITION = 1044;
constexpr int SHIFT_X = 1045, SHIFT_Y = 1046, SHIFT_Z = 1047;
constexpr int MIN_X = 1048, MIN_Y = 1050, MIN_Z = 1049;
}  // namespace move_ids

namespace tilt_ids {
constexpr int DIALOG = 235;
constexpr int AXIS_X = 1141, AXIS_Y = 1142, AXIS_Z = 1143;
constexpr int CENTRE_X = 1146, CENTRE_Y = 1147, CENTRE_Z = 1149;
constexpr int ANGLE = 1148;
}  // namespace tilt_ids

namespace reverse_ids {
constexpr int DIALOG = 159;
constexpr int AXIS_X = 161, AXIS_Y = 162;
constexpr int KEEP_PAINT = 1330, KEEP_PEN = 1331, KEEP_DIRECTION = 1332;
}  // namespace reverse_ids

namespace offset_ids {
constexpr int DIALOG = 201;
constexpr int NORMAL = 204, ALONG_Z = 205, HORIZONTAL = 207;
constexpr int VALUE = 206;
constexpr int ONLY_PAINTED = 1264, SPREAD_OUTSIDE = 1265;
}  // namespace offset_ids

namespace xyz_cut_ids {
constexpr int DIALOG = 216;
constexpr int CUT_LEVEL = 1014, DROP = 1181, MINIMUM = 1019, BOTTOM_FOLLOWS = 1182;
// Limits in the order X maximum, Y maximum, X minimum, Y minimum.
constexpr int LIMIT_CHECK[4] = {1255, 1256, 1257, 1258};
constexpr int LIMIT_FIELD[4] = {1016, 1018, 1015, 1017};
constexpr int LIMIT_SPIN[4] = {1253, 1254, 1251, 1252};
}  // namespace xyz_cut_ids

namespace merge_ids {
constexpr int DIALOG = 273;
constexpr int HIGHER = 1342, LOWER = 1343;
}  // namespace merge_ids

namespace thin_ids {
constexpr int DIALOG = 274;
constexpr int COUNT = 1000, COUNT_SPIN = 1349;
constexpr int X_ADD = 1004, X_CUT = 1005, Y_ADD = 1006, Y_CUT = 1007;
constexpr int DMF_SIZE = 1008, DME_SIZE = 1009;
}  // namespace thin_ids

extern const platform::DialogDescription TWO_POINT_BLOCK_DIALOG;
extern const platform::DialogDescription BLOCK_BY_ORIGIN_DIALOG;
extern const platform::DialogDescription ROTATE_MIRROR_DIALOG;
extern const platform::DialogDescription MOVE_WORK_DIALOG;
extern const platform::DialogDescription LOAD_TILT_DIALOG;
extern const platform::DialogDescription LOAD_REVERSE_DIALOG;
extern const platform::DialogDescription OFFSET_WORK_DIALOG;
extern const platform::DialogDescription XYZ_CUT_DIALOG;
extern const platform::DialogDescription MERGE_WORK_DIALOG;
extern const platform::DialogDescription THIN_WORK_DIALOG;
