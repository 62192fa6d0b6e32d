// The command bar's Japanese captions, the texts the message file starts from.
#include "app/command_bar_captions.h"

namespace {

struct DefaultCaption {
    const char* text;
    const char* suffix;
};

// Row i belongs to button i. The compiler rejects surplus rows but not missing ones, whose null
// pointers must not be assigned to a std::string.
const DefaultCaption JAPANESE_CAPTIONS[COMMAND_BAR_BUTTON_COUNT] = {
    {"初期", "(&R)"}, {"最大", "(&F)"}, {"ｽﾞｰﾑ", "(&Z)"}, {"拡大", "(&W)"}, {"縮小", "(&S)"},
    {"第１", "(&1)"}, {"第２", "(&2)"}, {"第３", "(&3)"}, {"第４", "(&4)"}, {"-15 ", "(&5)"},
    {"+15 ", "(&6)"}, {"後ろ", "(&7)"}, {" XZ ", "(&8)"}, {" YZ ", "(&9)"}, {" XY ", "(&0)"},
    {"上側", "(&U)"}, {"下側", "(&D)"}, {"描画", "(&P)"}, {"戻す", "(&C)"}, {"保存", "(&B)"},
};

CommandBarCaptions japanese_captions() {
    CommandBarCaptions c;
    c.title = "メニュー";
    for (int i = 0; i < COMMAND_BAR_BUTTON_COUNT; ++i) {
        c.texts[i] = JAPANESE_CAPTIONS[i].text;
        c.suffixes[i] = JAPANESE_CAPTIONS[i].suffix;
    }
    return c;
}

}  // namespace

// Filled during static initialisation, so initialisers of globals in other source files must not
// rely on it.
CommandBarCaptions command_bar_captions = japanese_captions();

void reset_command_bar_captions() {
    command_bar_captions = japanese_captions();
}

// Button 0 gives "初期(&R)" by default; an index outside 0 to 19 gives an empty string instead of
// reading outside the arrays.
std::string command_bar_caption(int i) {
    if (i < 0 || i >= COMMAND_BAR_BUTTON_COUNT) return "";
    return command_bar_captions.texts[i] + command_bar_captions.suffixes[i];
}
