// The tool panel's dimension labels in both languages.
#include "view/tool_panel_labels.h"

namespace {

// Fills the shared tool_panel_labels with the Japanese texts at start-up and on reset, then lays
// the English texts over part of it on request. The row order must match the LABEL_ indexes, since
// entries are copied by position.
const char* const JAPANESE_LABELS[TOOL_PANEL_LABEL_COUNT] = {
    "直径", "角Ｒ", "Ｅ幅", "Ｆ高", "底角", "側角", "有効", "突出", "TopR", "Cp-w",
    "首下", "Tp-L", "Ｓ径", "ARad", "BRad", "Aang", "Bang", "内高", "上径",
};

struct EnglishLabel {
    int index;
    const char* text;
};

const EnglishLabel ENGLISH_LABELS[] = {
    {LABEL_DIAMETER, "Dia "},     {LABEL_CORNER_R, "C-r "},       {LABEL_E_WIDTH, "E-w "},
    {LABEL_F_HEIGHT, "F-h "},     {LABEL_BOTTOM_ANGLE, "BotA"},   {LABEL_SIDE_ANGLE, "SidA"},
    {LABEL_EFFECTIVE, " H  "},    {LABEL_PROJECTION, "Len "},     {LABEL_UNDER_NECK, " Lu "},
    {LABEL_TAPER_LENGTH, " Lt "}, {LABEL_SHANK_DIAMETER, " Ds "}, {LABEL_UPPER_DIAMETER, " Du "},
};

ToolPanelLabels japanese_labels() {
    ToolPanelLabels l;
    for (int i = 0; i < TOOL_PANEL_LABEL_COUNT; ++i) l.labels[i] = JAPANESE_LABELS[i];
    return l;
}

}  // namespace

ToolPanelLabels tool_panel_labels = japanese_labels();

void reset_tool_panel_labels() {
    tool_panel_labels = japanese_labels();
}

void set_english_tool_panel_labels() {
    // Entries absent from the table, such as TopR, keep their present text, so the Japanese set
    // must already be in place.
    for (const EnglishLabel& l : ENGLISH_LABELS) tool_panel_labels.labels[l.index] = l.text;
}
