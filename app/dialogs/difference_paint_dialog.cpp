// Dialog 271, the difference paint: which side of the reference shape is marked, the margin,
// the direction the difference is measured in, paint or a pen, whether cells already of that
// colour keep it, and how far the marks are widened. The radios and the box work on copies;
// after every command the radios show the copies again and the pen number is enabled only
// while Pen is chosen. OK refuses a pen number outside 1..7 while Pen is chosen.
#include "app/dialog_fields.h"
#include "app/dialogs/dialog_support.h"
#include "app/dialogs/display_dialogs.h"
#include "definitions/define_settings.h"
#include "resources/display_dialogs.h"

namespace {

using namespace difference_paint_ids;
using platform::WindowId;

struct DifferenceCopies {
    int area = 1;       // 1 plus, -1 minus
    int direction = 0;  // 0 height, 1 normal
    int pen_flag = 0;   // 0 paint, 1 pen
    int recolour = 1;   // 0 keeps cells of the same colour
};
DifferenceCopies copies;

const int AREA_IDS[] = {PLUS, MINUS};
const int AREA_VALUES[] = {1, -1};
const int DIRECTION_IDS[] = {HEIGHT, NORMAL};
const int DIRECTION_VALUES[] = {0, 1};
const int COLOUR_IDS[] = {PAINT, PEN};
const int COLOUR_VALUES[] = {0, 1};
const RadioChoice AREA{AREA_IDS, AREA_VALUES, 2};
const RadioChoice DIRECTION{DIRECTION_IDS, DIRECTION_VALUES, 2};
const RadioChoice COLOUR{COLOUR_IDS, COLOUR_VALUES, 2};

constexpr int FIRST_PEN = 1, LAST_PEN = 7;

void show_copies(WindowId d) {
    show_radio_choice(d, AREA, copies.area);
    show_radio_choice(d, DIRECTION, copies.direction);
    show_radio_choice(d, COLOUR, copies.pen_flag);
    platform::check_dlg_button(d, KEEP_SAME_COLOR, copies.recolour == 0 ? 1 : 0);
    platform::enable_dlg_item(d, PEN_NUMBER, copies.pen_flag == 1);
}

void init_difference(WindowId d) {
    const DefineSettings& s = define_settings;
    copies = {s.difference_area, s.difference_direction, s.difference_pen_flag,
              s.difference_recolour};
    set_dlg_double(d, MARGIN, "%8.3f", s.difference_margin);
    platform::set_dlg_item_int(d, PEN_NUMBER, s.difference_pen);
    set_dlg_double(d, WIDTH, "%8.3f", s.difference_offset);
    show_copies(d);
}

void store_difference(WindowId d) {
    const int pen = dialog_field_int(d, PEN_NUMBER);
    const bool pen_valid = pen >= FIRST_PEN && pen <= LAST_PEN;
    if (copies.pen_flag == 1 && !pen_valid) {
        show_dialog_warning(d, "Pen No = 1-7", "Warning");
        return;
    }
    DefineSettings& s = define_settings;
    double margin = s.difference_margin, width = s.difference_offset;
    if (!get_dlg_double(d, MARGIN, margin) || !get_dlg_double(d, WIDTH, width)) return;
    s.difference_area = copies.area;
    // With paint chosen the field is not checked; the pen kept stays one of 1..7.
    if (pen_valid) s.difference_pen = pen;
    s.difference_margin = margin;
    s.difference_pen_flag = copies.pen_flag;
    s.difference_direction = copies.direction;
    s.difference_offset = width;
    s.difference_recolour = copies.recolour;
    platform::end_dialog(d, 1);
}

platform::LResult difference_paint_proc(WindowId d, unsigned message, platform::WParam wparam,
                                        platform::LParam) {
    if (message == platform::WM_INITDIALOG) {
        init_difference(d);
        return 1;
    }
    if (message != platform::WM_COMMAND) return 0;
    const int control = command_control(wparam);
    if (control == platform::IDOK) {
        store_difference(d);
    } else if (control == platform::IDCANCEL) {
        platform::end_dialog(d, 0);
        return 1;
    } else if (control == KEEP_SAME_COLOR) {
        copies.recolour = copies.recolour == 0 ? 1 : 0;
    } else {
        take_radio_choice(d, AREA, control, copies.area);
        take_radio_choice(d, DIRECTION, control, copies.direction);
        take_radio_choice(d, COLOUR, control, copies.pen_flag);
    }
    show_copies(d);
    return 1;
}

}  // namespace

int run_difference_paint_dialog(WindowId window) {
    return run_modal_dialog(window, DIFFERENCE_PAINT_DIALOG, difference_paint_proc);
}
