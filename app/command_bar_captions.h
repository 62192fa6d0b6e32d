// The command bar's title and its twenty button captions, top to bottom. Each caption is
// four cells of text (two full-width or four single-byte characters) and the accelerator
// suffix such as "(&R)"; the message file may replace the title and the text part, the
// suffix always stays.
#pragma once

#include <string>

constexpr int COMMAND_BAR_BUTTON_COUNT = 20;

struct CommandBarCaptions {
    std::string title;                               // the bar's caption, UTF-8
    std::string texts[COMMAND_BAR_BUTTON_COUNT];     // the four-cell text of each button
    std::string suffixes[COMMAND_BAR_BUTTON_COUNT];  // "(&R)" ...: never replaced
};

extern CommandBarCaptions command_bar_captions;

// The Japanese title and captions.
void reset_command_bar_captions();

// The caption of button i (0 = top): its text followed by its suffix.
std::string command_bar_caption(int i);
