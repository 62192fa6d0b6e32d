// Dialogs 219 (the pen to strip) and 272 (the pen or the paint to highlight). Each pen has
// a swatch in its colour beside its button or box, and a click on the swatch counts as a
// click on the pen. 219 ends at the first choice; 272 keeps its choice for the next opening.
#include "app/dialog_fields.h"
#include "app/dialogs/colour_swatches.h"
#include "app/dialogs/dialog_support.h"
#include "app/dialogs/display_dialogs.h"
#include "app/workpiece_edit_commands.h"
#include "resources/display_dialogs.h"

MarkingDialogValues marking_dialog_values;

void reset_marking_dialog_values() {
    marking_dialog_values = MarkingDialogValues{};
}

namespace {

using namespace pen_choice_ids;
using platform::WindowId;

constexpr int PENS = 7;

// The index of the pen whose button or swatch a command or a click names, or -1.
int pen_of_control(int control) {
    for (int i = 0; i < PENS; ++i)
        if (PEN_BUTTONS[i] == control || PEN_SWATCHES[i] == control) return i;
    return -1;
}

int chosen_pen = 0;  // 0 none, 1..7, PEN_STRIP_ALL

void choose_pen(WindowId d, int pen) {
    chosen_pen = pen;
    platform::end_dialog(d, 1);
}

platform::LResult clear_pen_proc(WindowId d, unsigned message, platform::WParam wparam,
                                 platform::LParam lparam) {
    switch (message) {
        case platform::WM_INITDIALOG:
            chosen_pen = 0;
            return 1;
        case platform::WM_PAINT:
            paint_colour_swatches(d, PEN_SWATCHES, pen_colours(), PENS);
            return 1;
        case platform::WM_LBUTTONDOWN: {
            const int i = swatch_under(d, PEN_SWATCHES, PENS, lparam);
            if (i >= 0) choose_pen(d, i + 1);
            return 1;
        }
        case platform::WM_COMMAND:
            break;
        default:
            return 0;
    }
    const int control = command_control(wparam);
    if (control == CLEAR_ALL) {
        choose_pen(d, PEN_STRIP_ALL);
    } else if (control == platform::IDCANCEL) {
        platform::end_dialog(d, 0);
    } else {
        const int i = pen_of_control(control);
        if (i < 0) return 0;
        choose_pen(d, i + 1);
    }
    return 1;
}

// Dialog 272's boxes, used as one choice: the seven pens, then the paint.
constexpr int CHOICES = PENS + 1;
const int CHOICE_IDS[CHOICES] = {PEN_BUTTONS[0], PEN_BUTTONS[1], PEN_BUTTONS[2], PEN_BUTTONS[3],
                                 PEN_BUTTONS[4], PEN_BUTTONS[5], PEN_BUTTONS[6], PAINT};
const int CHOICE_VALUES[CHOICES] = {1, 2, 3, 4, 5, 6, 7, HIGHLIGHT_PAINT};
const RadioChoice HIGHLIGHT_CHOICE{CHOICE_IDS, CHOICE_VALUES, CHOICES};
const int CHOICE_SWATCHES[CHOICES] = {PEN_SWATCHES[0], PEN_SWATCHES[1], PEN_SWATCHES[2],
                                      PEN_SWATCHES[3], PEN_SWATCHES[4], PEN_SWATCHES[5],
                                      PEN_SWATCHES[6], PAINT_SWATCH};

int highlight_copy = HIGHLIGHT_PAINT;

void paint_highlight_swatches(WindowId d) {
    Colour colours[CHOICES];
    for (int i = 0; i < PENS; ++i) colours[i] = pen_colours()[i];
    colours[PENS] = color_table.colors[COLOR_PAINT];
    paint_colour_swatches(d, CHOICE_SWATCHES, colours, CHOICES);
}

void store_highlight(WindowId d) {
    double width = marking_dialog_values.highlight_width;
    if (!get_dlg_double(d, WIDTH, width)) return;
    marking_dialog_values.highlight_choice = highlight_copy;
    marking_dialog_values.highlight_width = width;
    platform::end_dialog(d, 1);
}

platform::LResult emphasis_pen_proc(WindowId d, unsigned message, platform::WParam wparam,
                                    platform::LParam lparam) {
    switch (message) {
        case platform::WM_INITDIALOG:
            highlight_copy = marking_dialog_values.highlight_choice;
            show_radio_choice(d, HIGHLIGHT_CHOICE, highlight_copy);
            set_dlg_double(d, WIDTH, "%8.3f", marking_dialog_values.highlight_width);
            return 1;
        case platform::WM_PAINT:
            paint_highlight_swatches(d);
            return 1;
        case platform::WM_LBUTTONDOWN: {
            const int i = swatch_under(d, CHOICE_SWATCHES, CHOICES, lparam);
            if (i >= 0) highlight_copy = CHOICE_VALUES[i];
            show_radio_choice(d, HIGHLIGHT_CHOICE, highlight_copy);
            return 1;
        }
        case platform::WM_COMMAND:
            break;
        default:
            return 0;
    }
    const int control = command_control(wparam);
    if (control == platform::IDOK)
        store_highlight(d);
    else if (control == platform::IDCANCEL)
        platform::end_dialog(d, 0);
    else
        take_radio_choice(d, HIGHLIGHT_CHOICE, control, highlight_copy);
    // Whatever the command, only the chosen box stays checked.
    show_radio_choice(d, HIGHLIGHT_CHOICE, highlight_copy);
    return 1;
}

}  // namespace

int run_clear_pen_dialog(WindowId window, int& pen) {
    const int ok = run_modal_dialog(window, CLEAR_PEN_DIALOG, clear_pen_proc);
    pen = chosen_pen;
    return ok;
}

int run_emphasis_pen_dialog(WindowId window) {
    return run_modal_dialog(window, EMPHASIS_PEN_DIALOG, emphasis_pen_proc);
}
