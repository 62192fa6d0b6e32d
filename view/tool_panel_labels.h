// The labels of the tool panel's dimension lines: nineteen texts of four half-width cells
// each (two full-width or four single-byte characters), each followed on its line by the
// value. They start Japanese; the English interface replaces twelve of them with fixed
// English labels, the other seven read the same in both languages.
#pragma once

#include <string>

constexpr int LABEL_DIAMETER = 0;         // 直径
constexpr int LABEL_CORNER_R = 1;         // 角Ｒ
constexpr int LABEL_E_WIDTH = 2;          // Ｅ幅
constexpr int LABEL_F_HEIGHT = 3;         // Ｆ高
constexpr int LABEL_BOTTOM_ANGLE = 4;     // 底角
constexpr int LABEL_SIDE_ANGLE = 5;       // 側角
constexpr int LABEL_EFFECTIVE = 6;        // 有効
constexpr int LABEL_PROJECTION = 7;       // 突出
constexpr int LABEL_TOP_R = 8;            // TopR
constexpr int LABEL_CHIP_WIDTH = 9;       // Cp-w
constexpr int LABEL_UNDER_NECK = 10;      // 首下
constexpr int LABEL_TAPER_LENGTH = 11;    // Tp-L
constexpr int LABEL_SHANK_DIAMETER = 12;  // Ｓ径
constexpr int LABEL_A_RADIUS = 13;        // ARad
constexpr int LABEL_B_RADIUS = 14;        // BRad
constexpr int LABEL_A_ANGLE = 15;         // Aang
constexpr int LABEL_B_ANGLE = 16;         // Bang
constexpr int LABEL_INNER_HEIGHT = 17;    // 内高
constexpr int LABEL_UPPER_DIAMETER = 18;  // 上径
constexpr int TOOL_PANEL_LABEL_COUNT = 19;

struct ToolPanelLabels {
    std::string labels[TOOL_PANEL_LABEL_COUNT];  // UTF-8, four cells each
};

extern ToolPanelLabels tool_panel_labels;

// Every label Japanese.
void reset_tool_panel_labels();

// The twelve English labels of the English interface.
void set_english_tool_panel_labels();
