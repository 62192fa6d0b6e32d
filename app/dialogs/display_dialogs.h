// The display, hand-tool and marking dialogs. Each runs modally over window and returns 1
// when it ended with OK (or a choice), else 0. They change the values in memory only:
// define_settings (UPDATE, EXPAND RATE, the hand-tool sizes, the DIFFERENCE keys),
// settings.save (the start-up switches, written at exit), discolour_levels, and the
// marking choices below; Cancel keeps every value as it was.
#pragma once

#include <string>

#include "platform/shell/shell_types.h"

// The highlight command's choice, kept from one opening to the next.
constexpr int HIGHLIGHT_PAINT = 99;  // the paint mark; 1..7 are the pens

struct MarkingDialogValues {
    int highlight_choice = HIGHLIGHT_PAINT;  // 1..7 a pen, HIGHLIGHT_PAINT the paint
    double highlight_width = 3.0;            // mm, how far the marks are widened
};
extern MarkingDialogValues marking_dialog_values;
void reset_marking_dialog_values();

// Dialog 127: UPDATE.
int run_auto_resize_dialog(platform::WindowId window);
// Dialog 162: EXPAND RATE; a rate that is not a positive number is refused and the dialog
// stays open.
int run_expand_rate_dialog(platform::WindowId window);
// Dialog 137: the eight hand-tool sizes.
int run_tool_parameter_dialog(platform::WindowId window);
// Dialog 207: the seven [Save] switches.
int run_initial_condition_dialog(platform::WindowId window);
// Dialog 217: discolour_levels' mode and levels; OK marks the levels as set by the user.
int run_discoloration_dialog(platform::WindowId window);
// Dialog 220 showing text (the removed volume). Returns 1 only for OK.
int run_cutting_volume_dialog(platform::WindowId window, const std::string& text);
// Dialog 219: pen := 1..7 or PEN_STRIP_ALL (8) as chosen; returns 0 on Cancel.
int run_clear_pen_dialog(platform::WindowId window, int& pen);
// Dialog 272: marking_dialog_values' choice and width.
int run_emphasis_pen_dialog(platform::WindowId window);
// Dialog 271: the DIFFERENCE keys of define_settings; a pen number outside 1..7 with Pen
// chosen is refused and the dialog stays open.
int run_difference_paint_dialog(platform::WindowId window);
