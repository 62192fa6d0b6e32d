// The window table: creation and destruction with their messages, show states, placement,
// the region that needs painting, the window surface, activation, focus and the mouse.
#include "platform/shell/windows.h"

#include <algorithm>
#include <vector>

#include "platform/shell/backend.h"
#include "platform/shell/menus.h"
#include "platform/shell/message_ids.h"
#include "platform/shell/messages.h"
#include "platform/shell/timers.h"

namespace platform {

// Keeps every window as a record in window_state.windows and turns requests into changes of that
// record, backend calls and messages. Calls from the program change the record, tell the backend
// if it has the matching function, then send messages directly; the native_ functions take reports
// from the window system and post messages instead. A sent message runs a window procedure that
// may destroy any window, so records are looked up again by id afterwards. Painting collects one
// invalid rectangle per window, which begin_paint hands out and end_paint presents.
WindowState window_state;

namespace {

LParam size_lparam(const WindowRecord& w) {
    if (w.minimised) return 0;
    return make_lparam(w.client_width, w.client_height);
}

WParam size_kind(const WindowRecord& w) {
    if (w.minimised) return SIZE_MINIMIZED;
    return w.maximised ? SIZE_MAXIMIZED : SIZE_RESTORED;
}

// A new frame; in the normal state it is also the place a restore returns to.
void set_frame(WindowRecord& w, const Rect& frame) {
    w.frame = frame;
    // Moves made while maximised or minimised leave restored_frame alone, so the normal place is
    // not lost.
    if (!w.maximised && !w.minimised) w.restored_frame = frame;
}

// Client size and origin from the frame, with the headless frame measures.
void layout_client(WindowRecord& w) {
    int fw = window_state.frame_width;
    int top = w.has_caption ? window_state.caption_height : 0;
    // A tool window's caption has two thirds of the height, rounded down: 20 becomes 13.
    if (w.tool_window && w.has_caption) top = top * 2 / 3;
    if (w.menu) top += window_state.menu_height;
    // With frame_width 4, caption 18 and no menu, a 200x100 frame at 0,0 gives the origin 4,22 and
    // a client area of 192x74: the frame counts on both sides, the caption only at the top.
    w.client_origin = Point{w.frame.left + fw, w.frame.top + fw + top};
    w.client_width = std::max(0, rect_width(w.frame) - 2 * fw);
    w.client_height = std::max(0, rect_height(w.frame) - 2 * fw - top);
}

void fit_surface(WindowRecord& w) {
    // At least one pixel is asked for even when the client area is empty, because a surface width
    // of 0 stands for not yet allocated here and in refit_surface.
    int sw = std::max(1, w.client_width);
    int sh = std::max(1, w.client_height);
    bool fresh = w.surface.width == 0;
    int grown = w.surface.ensure_size(sw, sh);
    // Dialogs that paint nothing themselves show the face colour; the main window's
    // procedure paints all of its client area.
    if (fresh || (grown == 1 && w.kind == WindowKind::dialog)) {
        w.surface.fill(window_state.surface_fill);
    }
}

// Grows an allocated surface with its window; the first allocation waits for the first
// paint or read of the surface, so a window that is never painted (the hidden main window
// of a batch run) costs no pixels.
void refit_surface(WindowRecord& w) {
    if (w.surface.width != 0) fit_surface(w);
}

// Takes an id rather than a record because it runs after other messages, whose handlers may have
// destroyed the window; then nothing is sent.
void send_size(WindowId id) {
    WindowRecord* w = find_window(id);
    if (!w) return;
    send_message(id, WM_SIZE, size_kind(*w), size_lparam(*w));
}

void send_move(WindowId id) {
    WindowRecord* w = find_window(id);
    if (!w) return;
    send_message(id, WM_MOVE, 0, make_lparam(w->client_origin.x, w->client_origin.y));
}

void forget_window(WindowId id) {
    if (window_state.focus == id) window_state.focus = 0;
    if (window_state.capture == id) window_state.capture = 0;
    // Messages still queued for the window are removed, so none is delivered to an id that no
    // longer exists. The foreground is left to destroy_window, which may pass it to the owner.
    auto& q = message_state.queue;
    q.erase(std::remove_if(q.begin(), q.end(), [&](const Message& m) { return m.window == id; }),
            q.end());
}

}  // namespace

// The pointer is valid only while the window stays in the table; code that sends a message must
// look the window up again before using it.
WindowRecord* find_window(WindowId window) {
    auto it = window_state.windows.find(window);
    return it == window_state.windows.end() ? nullptr : &it->second;
}

int is_window(WindowId window) {
    return find_window(window) ? 1 : 0;
}

WindowId create_window(const WindowCreate& c) {
    WindowId id = window_state.next_id++;
    // The record is in the table before any message goes out, so the window procedure can already
    // use the id while it handles WM_CREATE.
    WindowRecord& w = window_state.windows[id];
    w.id = id;
    w.kind = c.kind;
    w.proc = c.proc;
    w.owner = c.owner;
    w.title = c.title;
    w.accepts_files = c.accepts_files;
    w.topmost = c.topmost;
    w.has_caption = c.has_caption;
    w.tool_window = c.tool_window;
    w.create_param = c.create_param;
    int width = c.width == CW_USEDEFAULT ? window_state.default_width : c.width;
    int height = c.height == CW_USEDEFAULT ? window_state.default_height : c.height;
    int x = c.x == CW_USEDEFAULT ? 40 : c.x;
    int y = c.y == CW_USEDEFAULT ? 40 : c.y;
    // Negative sizes become 0, so right and bottom never lie before left and top.
    set_frame(w, Rect{x, y, x + std::max(0, width), y + std::max(0, height)});
    // The menu is attached before layout_client, which takes its height from the client area. An
    // unknown menu is ignored. The link runs both ways, and destroy_window clears the menu's side.
    if (c.menu && find_menu(c.menu)) {
        w.menu = c.menu;
        find_menu(c.menu)->window = id;
    }
    layout_client(w);
    if (shell_backend.window_created) shell_backend.window_created(w);
    LResult r = send_message(id, WM_CREATE, 0, reinterpret_cast<LParam>(&c));
    // The window procedure refuses the window by returning -1. It is then destroyed in the regular
    // way, so it still gets WM_DESTROY, and the caller gets 0.
    if (r == -1) {
        destroy_window(id);
        return 0;
    }
    // The procedure may have destroyed the window during WM_CREATE without returning -1.
    WindowRecord* after = find_window(id);
    if (!after) return 0;
    after->created = true;
    send_size(id);
    send_move(id);
    // The size and move messages can also end in destruction, so the id is returned only if it
    // still exists.
    return is_window(id) ? id : 0;
}

int destroy_window(WindowId window) {
    WindowRecord* w = find_window(window);
    if (!w || w->destroying) return 0;
    // Marks the window so that a nested destroy_window call, for instance from its WM_DESTROY
    // handler, returns 0 instead of starting over.
    w->destroying = true;
    // Owned windows are listed first, because destroying them erases entries from the table this
    // loop walks.
    std::vector<WindowId> owned;
    for (auto& [id, other] : window_state.windows) {
        if (other.owner == window) owned.push_back(id);
    }
    for (WindowId o : owned) destroy_window(o);
    // Sent while the record still exists, so the handler can read the title, size and surface.
    // Owned windows are gone by then.
    send_message(window, WM_DESTROY, 0, 0);
    // Runs after WM_DESTROY so that timers set by its handler go as well.
    kill_window_timers(window);
    w = find_window(window);
    if (!w) return 1;
    if (MenuRecord* m = find_menu(w->menu)) m->window = 0;
    if (shell_backend.window_destroyed) shell_backend.window_destroyed(*w);
    // Copied before the erase, which ends the record that w points to.
    WindowId owner = w->owner;
    window_state.windows.erase(window);
    forget_window(window);
    // If the window was in front, its owner comes to the front. The foreground is cleared first,
    // so set_foreground_window sends no deactivation to the destroyed window.
    if (window_state.foreground == window) {
        window_state.foreground = 0;
        if (is_window(owner)) set_foreground_window(owner);
    }
    return 1;
}

int show_window(WindowId window, int cmd) {
    WindowRecord* w = find_window(window);
    if (!w) return 0;
    bool was_visible = w->visible;
    bool was_min = w->minimised;
    // The three flags sort the commands. SW_SHOW only makes the window visible and activates it,
    // leaving minimised and maximised as they are; SW_SHOWNOACTIVATE restores without activating;
    // SW_MINIMIZE leaves maximised set.
    bool minimise = cmd == SW_SHOWMINIMIZED || cmd == SW_MINIMIZE || cmd == SW_SHOWMINNOACTIVE;
    bool restore = cmd == SW_SHOWNORMAL || cmd == SW_RESTORE || cmd == SW_SHOWNOACTIVATE;
    bool activate =
        cmd == SW_SHOWNORMAL || cmd == SW_SHOW || cmd == SW_RESTORE || cmd == SW_SHOWMAXIMIZED;
    w->visible = cmd != SW_HIDE;
    if (minimise) w->minimised = true;
    if (restore || cmd == SW_SHOWMAXIMIZED) w->minimised = false;
    if (cmd == SW_SHOWMAXIMIZED) w->maximised = true;
    if (restore) w->maximised = false;
    if (shell_backend.window_show_changed) shell_backend.window_show_changed(*w, cmd);
    bool min_changed = w->minimised != was_min;
    // A window that appears, or changes between minimised and not, needs a full repaint. A
    // repeated SW_SHOW on a visible window invalidates nothing.
    if (w->visible && (!was_visible || min_changed)) invalidate_rect(window, nullptr);
    if (w->visible != was_visible || min_changed) {
        send_message(window, WM_WINDOWPOSCHANGED, 0, 0);
    }
    if (min_changed) send_size(window);
    // The messages above may have destroyed the window. The result is the visibility from before
    // the call, so it can still be given.
    w = find_window(window);
    if (!w) return was_visible ? 1 : 0;
    if (!w->visible && window_state.foreground == window) window_state.foreground = 0;
    // Activation comes last, so WM_ACTIVATE arrives after the size message and the window already
    // has its new state.
    if (activate && w->visible && !w->minimised) set_foreground_window(window);
    return was_visible ? 1 : 0;
}

int is_iconic(WindowId window) {
    WindowRecord* w = find_window(window);
    return w && w->minimised ? 1 : 0;
}

int is_window_visible(WindowId window) {
    WindowRecord* w = find_window(window);
    return w && w->visible ? 1 : 0;
}

int move_window(WindowId window, int x, int y, int width, int height) {
    WindowRecord* w = find_window(window);
    if (!w) return 0;
    // The old client geometry is saved because layout_client overwrites it; the comparison below
    // decides which messages are due. A pure move sends WM_MOVE but no WM_SIZE and invalidates
    // nothing.
    Point old_origin = w->client_origin;
    int old_w = w->client_width;
    int old_h = w->client_height;
    set_frame(*w, Rect{x, y, x + std::max(0, width), y + std::max(0, height)});
    layout_client(*w);
    if (shell_backend.window_geometry_changed) shell_backend.window_geometry_changed(*w);
    // The surface is fitted before any message, so handlers that draw find it matching the new
    // client size.
    refit_surface(*w);
    bool moved = old_origin.x != w->client_origin.x || old_origin.y != w->client_origin.y;
    bool sized = old_w != w->client_width || old_h != w->client_height;
    if (sized) invalidate_rect(window, nullptr);
    send_message(window, WM_WINDOWPOSCHANGED, 0, 0);
    if (moved) send_move(window);
    // Checked by id, as the earlier handlers may have changed the window. A minimised window gets
    // its size message from show_window when it is restored.
    if (sized && !is_iconic(window)) send_size(window);
    return 1;
}

int set_window_position(WindowId window, int x, int y) {
    WindowRecord* w = find_window(window);
    if (!w) return 0;
    return move_window(window, x, y, rect_width(w->frame), rect_height(w->frame));
}

void native_client_resized(WindowId window, int client_width, int client_height) {
    WindowRecord* w = find_window(window);
    // A report of the size already recorded ends here, without a repaint or another WM_SIZE.
    if (!w || (w->client_width == client_width && w->client_height == client_height)) return;
    w->client_width = std::max(0, client_width);
    w->client_height = std::max(0, client_height);
    refit_surface(*w);
    invalidate_rect(window, nullptr);
    // Posted, not sent, so the window procedure does not run inside the window system's callback.
    // The size in the message is the one at posting time.
    post_message(window, WM_SIZE, size_kind(*w), size_lparam(*w));
}

void native_frame_moved(WindowId window, const Rect& frame, Point client_origin) {
    WindowRecord* w = find_window(window);
    if (!w) return;
    bool moved = w->client_origin.x != client_origin.x || w->client_origin.y != client_origin.y;
    set_frame(*w, frame);
    // The origin is taken as reported, not computed from the headless frame measures as
    // layout_client does.
    w->client_origin = client_origin;
    if (moved) post_message(window, WM_MOVE, 0, make_lparam(client_origin.x, client_origin.y));
}

void native_activation_changed(WindowId window, bool active) {
    if (!is_window(window)) return;
    // set_foreground_window records the new foreground before it calls the backend, so an
    // activation report caused by that call finds nothing changed and posts no second WM_ACTIVATE.
    if (active && window_state.foreground != window) {
        WindowId old = window_state.foreground;
        window_state.foreground = window;
        if (is_window(old)) post_message(old, WM_ACTIVATE, WA_INACTIVE, window);
        post_message(window, WM_ACTIVATE, WA_CLICKACTIVE, old);
    } else if (!active && window_state.foreground == window) {
        window_state.foreground = 0;
        post_message(window, WM_ACTIVATE, WA_INACTIVE, 0);
    }
}

int set_window_text(WindowId window, const std::string& text) {
    WindowRecord* w = find_window(window);
    if (!w) return 0;
    w->title = text;
    if (shell_backend.window_title_changed) shell_backend.window_title_changed(*w);
    return 1;
}

std::string get_window_text(WindowId window) {
    WindowRecord* w = find_window(window);
    return w ? w->title : std::string();
}

Rect get_client_rect(WindowId window) {
    WindowRecord* w = find_window(window);
    // A minimised window reports an empty area, although its record keeps the client size for the
    // restore.
    if (!w || w->minimised) return Rect{};
    return Rect{0, 0, w->client_width, w->client_height};
}

WindowPlacement get_window_placement(WindowId window) {
    WindowPlacement p;
    WindowRecord* w = find_window(window);
    if (!w) return p;
    // Gives the backend a chance to act on the record before the state is read from it.
    if (shell_backend.window_placement_query) shell_backend.window_placement_query(*w);
    p.show_state = w->minimised   ? SW_SHOWMINIMIZED
                   : w->maximised ? SW_SHOWMAXIMIZED
                                  : SW_SHOWNORMAL;
    // The normal place is the remembered frame while minimised or maximised, so a saved placement
    // does not hold the maximised size.
    p.normal = (w->minimised || w->maximised) ? w->restored_frame : w->frame;
    return p;
}

Rect get_window_rect(WindowId window) {
    WindowRecord* w = find_window(window);
    return w ? w->frame : Rect{};
}

Point client_to_screen(WindowId window, Point p) {
    WindowRecord* w = find_window(window);
    if (!w) return p;
    return Point{p.x + w->client_origin.x, p.y + w->client_origin.y};
}

Point screen_to_client(WindowId window, Point p) {
    WindowRecord* w = find_window(window);
    if (!w) return p;
    return Point{p.x - w->client_origin.x, p.y - w->client_origin.y};
}

int invalidate_rect(WindowId window, const Rect* r) {
    WindowRecord* w = find_window(window);
    if (!w) return 0;
    Rect client{0, 0, w->client_width, w->client_height};
    Rect add = r ? rect_intersect(*r, client) : client;
    // The invalid region is a single bounding box: marking 0,0,10,10 and then 90,90,100,100 leaves
    // 0,0,100,100 to paint. A rectangle wholly outside the client area adds nothing.
    w->invalid = rect_union(w->invalid, add);
    return 1;
}

int validate_rect(WindowId window, const Rect* r) {
    WindowRecord* w = find_window(window);
    if (!w) return 0;
    // The region is kept as one rectangle: validating a part that covers it clears it.
    if (!r || (r->left <= w->invalid.left && r->top <= w->invalid.top &&
               r->right >= w->invalid.right && r->bottom >= w->invalid.bottom)) {
        w->invalid = Rect{};
    }
    return 1;
}

int update_window(WindowId window) {
    WindowRecord* w = find_window(window);
    // Nothing to paint still counts as success; 0 is returned only for an unknown window. The
    // region is not cleared here but by begin_paint or validate_rect.
    if (!w || !w->visible || rect_empty(w->invalid)) return w ? 1 : 0;
    send_message(window, WM_PAINT, 0, 0);
    return 1;
}

PaintInfo begin_paint(WindowId window) {
    PaintInfo p;
    WindowRecord* w = find_window(window);
    if (!w) return p;
    // A minimised window shows no client area: it paints nothing and needs no pixels (the
    // main window of a batch run is never restored).
    if (!w->minimised) {
        fit_surface(*w);
        p.area = rect_intersect(w->invalid, Rect{0, 0, w->client_width, w->client_height});
    }
    p.surface = &w->surface;
    // Cleared when painting begins, not when it ends, so an invalidation made during the paint is
    // kept for the next one.
    w->invalid = Rect{};
    return p;
}

void end_paint(WindowId window, const PaintInfo& paint) {
    // An empty area, as for a minimised window, presents nothing.
    present_window(window, &paint.area);
}

Surface* window_surface(WindowId window) {
    WindowRecord* w = find_window(window);
    if (!w) return nullptr;
    // Allocates or grows the surface on demand, so drawing outside WM_PAINT works before the first
    // paint. Such drawing reaches the screen only through present_window.
    fit_surface(*w);
    return &w->surface;
}

void present_window(WindowId window, const Rect* r) {
    WindowRecord* w = find_window(window);
    if (!w || !w->visible || w->minimised || !shell_backend.window_present) return;
    Rect client{0, 0, w->client_width, w->client_height};
    // Clipped to the client area, so the backend is never given an empty rectangle or one outside
    // it.
    Rect area = r ? rect_intersect(*r, client) : client;
    if (!rect_empty(area)) shell_backend.window_present(*w, area);
}

int set_foreground_window(WindowId window) {
    WindowRecord* w = find_window(window);
    if (!w) return 0;
    if (window_state.foreground == window) return 1;
    WindowId old = window_state.foreground;
    // Recorded before the backend and the handlers run, so get_foreground_window already names the
    // new window, and a nested call for the same window returns at once. The old window is told
    // first, then the new one.
    window_state.foreground = window;
    if (shell_backend.window_foreground) shell_backend.window_foreground(*w);
    if (is_window(old)) send_message(old, WM_ACTIVATE, WA_INACTIVE, window);
    send_message(window, WM_ACTIVATE, WA_ACTIVE, old);
    return 1;
}

WindowId get_foreground_window() {
    return window_state.foreground;
}

WindowId set_focus(WindowId window) {
    WindowId old = window_state.focus;
    WindowRecord* w = find_window(window);
    // An unknown window, including 0, leaves the focus where it is; the return value is the
    // current holder.
    if (!w) return old;
    window_state.focus = window;
    if (shell_backend.window_focus) shell_backend.window_focus(*w);
    return old;
}

WindowId get_focus() {
    return window_state.focus;
}

int enable_window(WindowId window, bool enable) {
    WindowRecord* w = find_window(window);
    if (!w) return 0;
    int was_disabled = w->enabled ? 0 : 1;
    w->enabled = enable;
    if (shell_backend.window_enabled_changed) shell_backend.window_enabled_changed(*w);
    // Reports the state before the call: 1 if the window was disabled, 0 if it was enabled.
    return was_disabled;
}

WindowId set_capture(WindowId window) {
    WindowId old = window_state.capture;
    // An unknown window releases the capture instead of failing, which is how release_capture
    // works by passing 0.
    window_state.capture = is_window(window) ? window : 0;
    if (shell_backend.capture_changed) shell_backend.capture_changed(window_state.capture);
    return old;
}

void release_capture() {
    set_capture(0);
}

WindowId get_capture() {
    return window_state.capture;
}

void clip_cursor(const Rect* screen_rect) {
    // A null rectangle lifts the limit. The flag is kept apart from the rectangle, so an empty
    // rectangle still counts as a limit.
    window_state.cursor_clipped = screen_rect != nullptr;
    window_state.cursor_clip = screen_rect ? *screen_rect : Rect{};
    if (shell_backend.cursor_clip_changed) shell_backend.cursor_clip_changed();
}

Point get_cursor_pos() {
    return window_state.cursor;
}

void set_window_cursor(WindowId window, CursorShape shape, const Surface* picture, Point hotspot) {
    WindowRecord* w = find_window(window);
    if (!w) return;
    w->cursor = shape;
    w->custom_cursor = picture;
    w->cursor_hotspot = hotspot;
    if (shell_backend.window_cursor_changed) shell_backend.window_cursor_changed(*w);
}

int screen_width() {
    return window_state.screen_width;
}
int screen_height() {
    return window_state.screen_height;
}
int monitor_count() {
    return window_state.monitor_count;
}

void reset_windows() {
    // The backend is told about each window before the table is replaced. No WM_DESTROY is sent,
    // so window procedures do not run.
    if (shell_backend.window_destroyed) {
        for (auto& [id, w] : window_state.windows) shell_backend.window_destroyed(w);
    }
    window_state = WindowState{};
}

Rect rect_union(const Rect& a, const Rect& b) {
    // Empty inputs are skipped, not merged: joining an all-zero rectangle with 50,50,60,60 by
    // minimum and maximum would stretch the result to 0,0,60,60.
    if (rect_empty(a)) return rect_empty(b) ? Rect{} : b;
    if (rect_empty(b)) return a;
    return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

Rect rect_intersect(const Rect& a, const Rect& b) {
    Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    // Separate inputs give crossed edges: 0,0,10,10 and 20,0,30,10 yield left 20 and right 10.
    // These become all zero, so callers never see a negative width.
    return rect_empty(r) ? Rect{} : r;
}

}  // namespace platform
