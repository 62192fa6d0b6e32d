// The tool panel's window procedure, its buttons, mouse, wheel and repeat timer.
#include "app/tool_panel.h"

#include "app/file_dialog_kinds.h"
#include "app/main_title.h"
#include "app/main_window.h"
#include "app/main_window_state.h"
#include "app/menu_marks.h"
#include "app/pending_links.h"
#include "app/visible_pause.h"
#include "app/workpiece_commands.h"
#include "definitions/define_settings.h"
#include "definitions/definition_files.h"
#include "definitions/plugin_tool_state.h"
#include "definitions/settings_records.h"
#include "definitions/tool_selection.h"
#include "definitions/tool_table.h"
#include "definitions/ttl_reader.h"
#include "nc/modal_state.h"
#include "nc/run_pending_links.h"
#include "nc/run_shell_hooks.h"
#include "nc/run_state.h"
#include "platform/drawing/canvas.h"
#include "platform/shell/dialogs.h"
#include "platform/shell/file_dialogs.h"
#include "platform/shell/message_ids.h"
#include "platform/shell/timers.h"
#include "platform/shell/windows.h"
#include "platform/switches.h"
#include "resources/tool_panel_dialog.h"
#include "view/tool_panel_picture.h"
#include "view/tool_strip.h"
#include "workpiece/grid_config.h"

// Turns the panel's window messages into changes of tool_table.shown_tool_number and redraws the
// strip after each change. WM_INITDIALOG has to come first, since it computes the layout in
// tool_panel_state and copies the rectangles to tool_panel_view, where the drawing finds them. A
// held arrow button runs as press, timer ticks, then release or leaving the button, with
// repeat_direction telling the other handlers that a repeat is on. Requests to repaint leave their
// kind in pending_redraw, which the next paint uses up.
ToolPanelState tool_panel_state;

namespace {

using platform::PixelRect;
using platform::WindowId;

constexpr int REPEAT_RESTART_TICK = 5;
constexpr int REPEAT_COUNTER_WRAP = 1001;
constexpr int REPEAT_COUNTER_AFTER_WRAP = 200;
constexpr int PANEL_BUTTON_FONT_HEIGHT = 12;  // px

bool tool_from_nc_program() {
    return plugin_tool_state.plugin_tool_active != 0;
}

bool main_view_busy() {
    return drag_in_progress() || main_window_state.wheel_zoom_pending;
}

// Wraps once and drops the excess: with 20 slots both 21 and 23 give slot 1, and both 0 and -2
// give slot 20.
int wrap_slot(int n) {
    const int highest = tool_table.highest_tool_number;
    if (n > highest) return 1;
    if (n < 1) return highest;
    return n;
}

void show_slot(int n) {
    tool_table.shown_tool_number = n;
    nc_modal_state.tool_to_change = n;
    draw_tool_strip(STRIP_ONLY);
}

// Leaves out the outermost pixels on each side. As right and bottom are exclusive, a rectangle
// from 10 to 20 accepts 11 to 18.
bool strictly_inside(const PixelRect& r, int x, int y) {
    return x > r.left && x < r.right - 1 && y > r.top && y < r.bottom - 1;
}

void draw_arrow_buttons_on(platform::Canvas& c) {
    const ToolPanelState& s = tool_panel_state;
    platform::canvas_set_font(c, platform::Font{PANEL_BUTTON_FONT_HEIGHT, false, ""});
    const auto style = [](bool held) {
        return held ? platform::StatusStyle::sunken : platform::StatusStyle::raised;
    };
    platform::canvas_draw_status_text(c, s.layout.back_button, "\t<<\t",
                                      style(s.repeat_direction == -1));
    platform::canvas_draw_status_text(c, s.layout.forward_button, "\t>>\t",
                                      style(s.repeat_direction == 1));
}

// Draws straight on the window's surface, not through WM_PAINT, because on_paint draws nothing
// while a button is held.
void draw_arrow_buttons(WindowId panel) {
    platform::Surface* surface = platform::window_surface(panel);
    if (!surface) return;
    platform::Canvas c;
    platform::init_canvas(c, surface);
    draw_arrow_buttons_on(c);
    platform::present_window(panel, nullptr);
}

void stop_repeat(WindowId panel) {
    ToolPanelState& s = tool_panel_state;
    // Runs on every release of the left button, so an idle panel must leave here without a redraw.
    if (s.repeat_direction == 0) return;
    platform::kill_timer(panel, TOOL_PANEL_REPEAT_TIMER);
    // Cleared before the drawing below, which reads it to decide which button looks pressed.
    s.repeat_direction = 0;
    s.repeat_counter = 0;
    draw_arrow_buttons(panel);
}

// The direction is set first so that the button is drawn sunken. The strip then moves one slot at
// once, so a short click is a single step and the timer only matters when the button stays down.
void start_repeat(WindowId panel, int direction) {
    tool_panel_state.repeat_direction = direction;
    tool_panel_state.repeat_counter = 0;
    draw_arrow_buttons(panel);
    step_tool_strip(direction);
    platform::set_timer(panel, TOOL_PANEL_REPEAT_TIMER, REPEAT_FIRST_INTERVAL_MS);
}

// Gives a delay before the repetition. The ticks that find the counter at 0 to 4 only count at the
// 10 ms interval, the one that finds 5 changes the timer to 50 ms, and each later one moves a
// slot. The first repeated step therefore comes roughly 110 ms after the press.
void on_repeat_tick(WindowId panel) {
    ToolPanelState& s = tool_panel_state;
    if (s.repeat_counter == REPEAT_RESTART_TICK) {
        platform::set_timer(panel, TOOL_PANEL_REPEAT_TIMER, REPEAT_INTERVAL_MS);
    } else if (s.repeat_counter > REPEAT_RESTART_TICK) {
        step_tool_strip(s.repeat_direction);
    }
    // Goes back to 200 and not to 0, as a counter at 5 or below would bring the starting delay
    // back in the middle of a repeat.
    if (++s.repeat_counter >= REPEAT_COUNTER_WRAP) s.repeat_counter = REPEAT_COUNTER_AFTER_WRAP;
}

void redraw_tool_in_view() {
    run_shell::tool_selected();
}

void pick_waiting_tool() {
    ToolTable& t = tool_table;
    const int n = t.shown_tool_number;
    if (run_state.paused || n == t.current_tool_number) return;
    // The slot number is tested before it indexes tool_shapes, so the order of the two conditions
    // matters. An empty slot can be shown in the strip but not made current.
    if (!is_tool_slot(n) || !t.tool_shapes[n].defined) return;
    t.current_tool_number = n;
    select_tool(n, 1, 0.0);
    select_tool(n, 0, grid_config.work_pitch);
    play_work_sound("toolchg.wav");
    draw_tool_strip(STRIP_PICTURE_AND_STRIP);
    redraw_tool_in_view();
}

void on_left_button_down(WindowId panel, int x, int y) {
    if (tool_from_nc_program()) return;
    const ToolPanelState& s = tool_panel_state;
    const ToolPanelLayout& l = s.layout;
    if (strictly_inside(l.picture, x, y)) {
        tool_panel_view.picture_mode = (tool_panel_view.picture_mode + 1) % PICTURE_MODE_COUNT;
        draw_tool_strip(STRIP_PICTURE_AND_STRIP);
    } else if (strictly_inside(l.slot_rects[STRIP_MIDDLE_SLOT], x, y)) {
        pick_waiting_tool();
    } else if (strictly_inside(l.forward_button, x, y)) {
        start_repeat(panel, 1);
    } else if (strictly_inside(l.back_button, x, y)) {
        start_repeat(panel, -1);
    } else {
        const int k = panel_column_at(l, x);
        // Covers both -1, a point in no column, and column 0, whose middle slot was tested above.
        if (k < 1) return;
        // Above d is the upper row and steps back, below e is the lower row and steps forward. The
        // band between them gives 0, and the loop then does nothing.
        const int direction = y < l.d ? -1 : (y > l.e ? 1 : 0);
        // The column number is the distance from the middle slot. With tool 8 shown, a click on
        // the upper row in column 3 makes three steps, 7, 6 and 5, each visible for a moment.
        for (int i = 0; direction != 0 && i < k; ++i) {
            step_tool_strip(direction);
            visible_pause_ms(ROW_STEP_PAUSE_MS);
        }
    }
}

void on_mouse_move(WindowId panel, platform::WParam keys, int x, int y) {
    const ToolPanelState& s = tool_panel_state;
    if (s.repeat_direction != 0) {
        const PixelRect& held =
            s.repeat_direction > 0 ? s.layout.forward_button : s.layout.back_button;
        // Leaving the button ends the repeat for good; moving back onto it with the mouse button
        // still down does not start it again.
        if (!strictly_inside(held, x, y)) stop_repeat(panel);
        return;
    }
    // Takes the focus on mere hovering, but not while a mouse button is down or the main view is
    // being dragged or zoomed, which the change of focus would disturb.
    if (keys != 0 || main_view_busy()) return;
    if (platform::get_foreground_window() != panel) platform::set_focus(panel);
}

void on_wheel(int amount) {
    if (tool_from_nc_program() || main_view_busy()) return;
    int step = amount > 0 ? 1 : -1;
    const int notch = platform::WHEEL_DELTA;
    // Up to one notch counts as one step, so small movements are not lost in the division. With a
    // notch of 120, an amount of 360 gives 3 steps and -240 gives -2.
    if (amount > notch || amount < -notch) step = amount / notch;
    show_slot(wrap_slot(tool_table.shown_tool_number + step));
}

void first_slot() {
    if (tool_from_nc_program() || tool_table.shown_tool_number < 2) return;
    while (tool_table.shown_tool_number != 1) {
        const int n = tool_table.shown_tool_number;
        tool_table.shown_tool_number =
            tool_table.highest_tool_number - n >= n ? n - 1 : wrap_slot(n + 1);
        draw_tool_strip(STRIP_ONLY);
        visible_pause_ms(FIRST_STEP_PAUSE_MS);
    }
    // Set once at the end, so the slots passed on the way never become the tool to change.
    nc_modal_state.tool_to_change = 1;
}

void open_tool_files_in_editor() {
    if (tool_from_nc_program()) return;
    if (definition_files.arbor.watch_state == WATCH_READ) {
        run_pending::open_in_editor(definition_files.arbor.name);
    }
    run_pending::open_in_editor(definition_files.tool.name);
}

// Has no test for a tool supplied by the NC program, unlike the other buttons. Cancelling the
// dialog returns before the name is replaced, so the present tool file stays in use.
void change_tool_file(WindowId panel) {
    std::string folder = platform::folder_of_path(definition_files.tool.name), chosen;
    if (!choose_definition_file(panel, OPEN_TOOL_FILE, folder, chosen)) return;
    definition_files.tool.name = chosen;
    read_ttl_file();
    update_main_title(main_window_state.main_window);
    play_work_sound("toolchg.wav");
    repaint_tool_panel(TOOL_PANEL_PLAIN);
    redraw_tool_in_view();
}

void close_panel(WindowId panel) {
    // Cleared before the menu marks are updated, so that they are set from the new value.
    settings.save.view_t = 0;
    update_menu_marks(main_window_state.main_menu);
    platform::destroy_window(panel);
}

void on_command(WindowId panel, int id) {
    switch (id) {
        case TOOL_PANEL_FIRST_BUTTON:
            first_slot();
            break;
        case TOOL_PANEL_EDITOR_BUTTON:
            open_tool_files_in_editor();
            break;
        case TOOL_PANEL_CHANGE_BUTTON:
            change_tool_file(panel);
            break;
        case platform::IDCANCEL:
            close_panel(panel);
            break;
        default:
            break;
    }
}

void on_paint(WindowId panel) {
    platform::PaintInfo paint = platform::begin_paint(panel);
    ToolPanelState& s = tool_panel_state;
    // While an arrow button is held the paint is skipped but still ended properly, and
    // pending_redraw keeps its kind for a later paint.
    if (paint.surface && s.repeat_direction == 0) {
        // A request that is used once: the flag is cleared as the picture returns to the whole
        // holder, so later clicks on the picture keep their mode.
        if (tool_display_requests.reset_tool_panel_picture) {
            tool_display_requests.reset_tool_panel_picture = 0;
            tool_panel_view.picture_mode = PICTURE_WHOLE_HOLDER;
        }
        platform::Canvas c;
        platform::init_canvas(c, paint.surface);
        switch (s.pending_redraw) {
            case TOOL_PANEL_TOOL_CHANGED:
                draw_tool_strip_on(c, STRIP_PICTURE_AND_STRIP);
                break;
            case TOOL_PANEL_PRESELECTED:
                draw_tool_strip_on(c, STRIP_ONLY);
                break;
            default:
                draw_tool_strip_on(c, STRIP_EVERYTHING);
                draw_arrow_buttons_on(c);
                break;
        }
        // Back to plain, so that a paint nobody asked for, such as after the panel was covered,
        // draws everything including the buttons.
        s.pending_redraw = TOOL_PANEL_PLAIN;
        paint.area = platform::get_client_rect(panel);
    }
    platform::end_paint(panel, paint);
}

void on_init(WindowId panel) {
    const platform::Rect client = platform::get_client_rect(panel);
    ToolPanelState& s = tool_panel_state;
    // Drops any repeat or redraw request left by an earlier panel before the new layout is stored.
    s = ToolPanelState{};
    s.layout = tool_panel_layout(platform::rect_width(client), platform::rect_height(client));
    tool_panel_view.window = panel;
    tool_panel_view.picture = s.layout.picture;
    for (int i = 0; i < STRIP_SLOT_COUNT; ++i)
        tool_panel_view.slot_rects[i] = s.layout.slot_rects[i];
    tool_panel_view.picture_mode = PICTURE_WHOLE_HOLDER;
}

// Message words are unsigned, but coordinates and wheel amounts can be negative: 0xFFFF becomes -1
// and 0xFF88 becomes -120.
int signed_word(unsigned w) {
    return static_cast<short>(static_cast<unsigned short>(w));
}

}  // namespace

void reset_tool_panel_state() {
    tool_panel_state = ToolPanelState{};
}

void step_tool_strip(int direction) {
    show_slot(wrap_slot(tool_table.shown_tool_number + direction));
}

WindowId create_tool_panel(WindowId owner) {
    if (batch_mode) return 0;
    return platform::create_dialog(owner, TOOL_PANEL_DIALOG, tool_panel_proc, 0);
}

void repaint_tool_panel(int kind) {
    const WindowId panel = tool_panel_view.window;
    if (batch_mode || !platform::is_window(panel)) return;
    // Holds one kind only: a second request made before the paint replaces the first.
    tool_panel_state.pending_redraw = kind;
    platform::invalidate_rect(panel, nullptr);
    platform::update_window(panel);
}

void tool_panel_command(WindowId window, platform::WParam, platform::LParam) {
    MainWindowState& m = main_window_state;
    if (settings.save.view_t && platform::is_window(m.tool_panel)) {
        platform::destroy_window(m.tool_panel);
        settings.save.view_t = 0;
    } else {
        // A window that exists while VIEW_T is 0 is used again, not created twice.
        if (!platform::is_window(m.tool_panel)) m.tool_panel = create_tool_panel(window);
        // A width of 0 means the size has not been measured yet; it is taken from the first panel
        // and kept for later ones.
        if (m.tool_panel && m.tool_panel_width == 0) {
            const platform::Rect r = platform::get_window_rect(m.tool_panel);
            m.tool_panel_width = platform::rect_width(r);
            m.tool_panel_height = platform::rect_height(r);
        }
        // Follows the result of the creation: in batch mode no panel is made and VIEW_T stays 0.
        settings.save.view_t = m.tool_panel ? 1 : 0;
        if (m.tool_panel) place_companions(window, true);
    }
    update_menu_marks(m.main_menu);
}

platform::LResult tool_panel_proc(WindowId panel, unsigned message, platform::WParam wparam,
                                  platform::LParam lparam) {
    const unsigned x_word = platform::lo_word(static_cast<std::uintptr_t>(lparam));
    const unsigned y_word = platform::hi_word(static_cast<std::uintptr_t>(lparam));
    switch (message) {
        case platform::WM_INITDIALOG:
            on_init(panel);
            return 1;
        case platform::WM_PAINT:
            on_paint(panel);
            return 1;
        case platform::WM_LBUTTONDOWN:
            on_left_button_down(panel, signed_word(x_word), signed_word(y_word));
            return 1;
        case platform::WM_LBUTTONUP:
            stop_repeat(panel);
            return 1;
        case platform::WM_MOUSEMOVE:
            // Only the two mouse buttons are kept, so a held Shift or Ctrl does not count as a
            // pressed button.
            on_mouse_move(panel, wparam & (platform::MK_LBUTTON | platform::MK_RBUTTON),
                          signed_word(x_word), signed_word(y_word));
            return 1;
        case platform::WM_MOUSEWHEEL:
            on_wheel(signed_word(platform::hi_word(wparam)));
            return 1;
        case platform::WM_TIMER:
            if (wparam == TOOL_PANEL_REPEAT_TIMER) on_repeat_tick(panel);
            return 1;
        case platform::WM_COMMAND:
            on_command(panel, static_cast<int>(platform::lo_word(wparam)));
            return 1;
        case platform::WM_DESTROY:
            platform::kill_timer(panel, TOOL_PANEL_REPEAT_TIMER);
            // The stored windows are cleared only if they still name this panel, so the end of an
            // old panel cannot wipe out the entry of a newer one.
            if (tool_panel_view.window == panel) tool_panel_view.window = 0;
            if (main_window_state.tool_panel == panel) main_window_state.tool_panel = 0;
            tool_panel_state.repeat_direction = 0;
            return 1;
        default:
            return 0;
    }
}
