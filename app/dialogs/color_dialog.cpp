// The colour settings dialog; see color_dialog.h. Each entry's swatch is painted in its
// pending colour; its button, or a click on the swatch, opens the chooser on that colour.
// The tool-top colour can be chosen only while the tool top is drawn in its own colour.
#include "app/dialogs/color_dialog.h"

#include "app/dialogs/dialog_support.h"
#include "definitions/color_table.h"
#include "definitions/define_settings.h"
#include "platform/drawing/canvas.h"
#include "platform/shell/windows.h"
#include "resources/color_dialog.h"
#include "view/drawing_resources.h"

ColorDialogState color_dialog_state;

ColorDialogState::ColorDialogState() {
    for (std::uint32_t& c : custom) c = COLOUR_WHITE;
}

void reset_color_dialog_state() {
    color_dialog_state = ColorDialogState{};
}

namespace {

using namespace color_dialog_ids;
using platform::WindowId;

// The colour table entry of each dialog entry, in the order of the buttons.
const int ENTRY_COLOURS[ENTRIES] = {
    COLOR_WORK,         COLOR_PEN1,       COLOR_PEN1 + 1,      COLOR_PEN1 + 2,     COLOR_PEN1 + 3,
    COLOR_PEN1 + 4,     COLOR_PEN1 + 5,   COLOR_PEN7,          COLOR_UP_CUT,       COLOR_DOWN_CUT,
    COLOR_VERTICAL_CUT, COLOR_PAINT,      COLOR_DISCOLORATION, COLOR_TOOL_TOP,     COLOR_TOOL_SIDE,
    COLOR_ARBOR,        COLOR_ATTACHMENT, COLOR_TOP_PATH,      COLOR_CONTROL_PATH, COLOR_CUT_PATH,
    COLOR_CONSTRUCTION, COLOR_PLUS,       COLOR_MINUS,         COLOR_BACKGROUND,
};

bool tool_top_specified() {
    return color_table.pending_tool_top_mode == TOOL_TOP_SPECIFIED;
}

void show_tool_top_mode(WindowId d) {
    platform::check_dlg_button(d, TOOL_TOP_PEN_MODE, tool_top_specified() ? 0 : 1);
    platform::enable_dlg_item(d, BUTTON_0 + TOOL_TOP_ENTRY, tool_top_specified());
}

platform::Rect swatch_rect(WindowId d, int entry) {
    const platform::DialogControl* c = platform::find_control(d, SWATCH_0 + entry);
    return c ? c->rect : platform::Rect{};
}

void paint_swatches(WindowId d) {
    platform::PaintInfo paint = platform::begin_paint(d);
    if (paint.surface) {
        platform::Canvas c;
        platform::init_canvas(c, paint.surface);
        canvas_set_pen(c, platform::Pen{platform::PenStyle::solid, 1, 0});
        for (int entry = 0; entry < ENTRIES; ++entry) {
            const platform::Rect r = swatch_rect(d, entry);
            canvas_set_brush(
                c, platform::Brush{platform::BrushStyle::solid,
                                   view_colour(color_table.pending[ENTRY_COLOURS[entry]])});
            canvas_rectangle(c, r.left, r.top, r.right, r.bottom);
        }
    }
    platform::end_paint(d, paint);
}

void choose_entry_colour(WindowId d, int entry) {
    if (entry == TOOL_TOP_ENTRY && !tool_top_specified()) return;
    Colour& pending = color_table.pending[ENTRY_COLOURS[entry]];
    std::uint32_t chosen = pending;
    if (!platform::choose_color(d, pending, color_dialog_state.custom, chosen)) return;
    pending = chosen;
    const platform::Rect r = swatch_rect(d, entry);
    platform::invalidate_rect(d, &r);
    platform::update_window(d);
}

// The entry whose swatch holds the client point (x, y), or -1.
int swatch_at(WindowId d, int x, int y) {
    for (int entry = 0; entry < ENTRIES; ++entry)
        if (platform::rect_contains(swatch_rect(d, entry), platform::Point{x, y})) return entry;
    return -1;
}

// The pending colours made live; the effective tool top follows the mode and, in pen
// mode, a changed pen colour.
void take_colours() {
    apply_color_changes();
    define_settings.tool_top_color_mode = color_table.pending_tool_top_mode;
    refresh_effective_tool_top();
}

// Cancel: the pending copy is the live table again.
void drop_colours() {
    copy_colors_to_pending();
    color_table.pending_tool_top_mode = define_settings.tool_top_color_mode;
}

int signed_word(unsigned w) {
    return static_cast<int>(static_cast<short>(w));
}

platform::LResult color_dialog_proc(WindowId d, unsigned message, platform::WParam wparam,
                                    platform::LParam lparam) {
    switch (message) {
        case platform::WM_INITDIALOG:
            copy_colors_to_pending();
            color_table.pending_tool_top_mode = define_settings.tool_top_color_mode;
            show_tool_top_mode(d);
            return 1;
        case platform::WM_PAINT:
            paint_swatches(d);
            return 1;
        case platform::WM_LBUTTONDOWN: {
            const auto point = static_cast<std::uintptr_t>(lparam);
            const int entry = swatch_at(d, signed_word(platform::lo_word(point)),
                                        signed_word(platform::hi_word(point)));
            if (entry >= 0) choose_entry_colour(d, entry);
            return 1;
        }
        case platform::WM_COMMAND:
            break;
        default:
            return 0;
    }
    const int control = command_control(wparam);
    if (control == platform::IDOK) {
        take_colours();
        platform::end_dialog(d, 1);
    } else if (control == platform::IDCANCEL) {
        drop_colours();
        platform::end_dialog(d, 0);
    } else if (control == TOOL_TOP_PEN_MODE) {
        color_table.pending_tool_top_mode =
            tool_top_specified() ? TOOL_TOP_PEN_COLOR : TOOL_TOP_SPECIFIED;
        show_tool_top_mode(d);
    } else if (control >= BUTTON_0 && control < BUTTON_0 + ENTRIES) {
        choose_entry_colour(d, control - BUTTON_0);
    } else {
        return 0;
    }
    return 1;
}

}  // namespace

int run_color_dialog(WindowId window) {
    return run_modal_dialog(window, COLOR_DIALOG, color_dialog_proc);
}
