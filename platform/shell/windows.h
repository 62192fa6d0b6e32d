// Windows: the main window and the dialog windows, each a record in one table with its
// procedure, title, placement, show state, the region that needs painting and its window
// surface (client-sized pixels that painting draws into and the backend copies to the
// screen). Creation, showing and moving send the messages a window procedure expects
// (WM_CREATE, WM_SIZE, WM_MOVE, WM_WINDOWPOSCHANGED, WM_ACTIVATE, WM_DESTROY) synchronously.
// Without a native backend the screen is a configurable size and nothing is shown.
#pragma once

#include <climits>
#include <cstdint>
#include <map>
#include <string>

#include "platform/drawing/surface.h"
#include "platform/shell/shell_types.h"

namespace platform {

// Show commands (the numbers the settings file keeps for the window).
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;

// "Choose the place yourself" for a window's position or size.
constexpr int CW_USEDEFAULT = INT_MIN;

enum class WindowKind { top_level, dialog };

// Cursor shapes a window can show.
enum class CursorShape { arrow, wait, cross, size_all, hand, custom };

struct WindowCreate {
    std::string title;
    int x = CW_USEDEFAULT;  // screen pixels of the outer frame
    int y = CW_USEDEFAULT;
    int width = CW_USEDEFAULT;  // outer size in pixels
    int height = CW_USEDEFAULT;
    WindowProc proc = nullptr;
    WindowId owner = 0;  // owned windows are destroyed before their owner
    MenuId menu = 0;     // the menu bar
    bool accepts_files = false;
    bool topmost = false;
    bool has_caption = true;
    bool tool_window = false;  // small caption bar
    WindowKind kind = WindowKind::top_level;
    LParam create_param = 0;  // handed on in WM_CREATE's lParam (a pointer to this record)
};

struct WindowRecord {
    WindowId id = 0;
    WindowKind kind = WindowKind::top_level;
    WindowProc proc = nullptr;
    WindowId owner = 0;
    std::string title;
    Rect frame;             // outer rectangle in screen pixels (Qt: the window without the
                            // desktop's decorations, menu bar included)
    Point client_origin;    // screen pixels of the client area's top-left corner
    int client_width = 0;   // pixels
    int client_height = 0;  // pixels
    bool visible = false;
    bool minimised = false;
    bool maximised = false;
    Rect restored_frame;  // the frame in the normal state, kept while maximised or minimised
    bool enabled = true;
    bool accepts_files = false;
    bool topmost = false;
    bool has_caption = true;
    bool tool_window = false;
    bool destroying = false;
    bool created = false;  // WM_CREATE has returned
    MenuId menu = 0;
    Rect invalid;  // client pixels that need painting; empty when none
    CursorShape cursor = CursorShape::arrow;
    const Surface* custom_cursor = nullptr;  // CursorShape::custom: the picture
    Point cursor_hotspot;
    Surface surface;  // client-sized (or larger) pixels the window shows
    LParam create_param = 0;
    std::intptr_t user_data = 0;  // free for the owner of the window
    void* native = nullptr;       // the backend's object
};

struct WindowState {
    std::map<WindowId, WindowRecord> windows;
    WindowId next_id = 1;
    WindowId foreground = 0;  // the active top-level window
    WindowId focus = 0;       // the window with the keyboard focus
    WindowId capture = 0;     // the window that captured the mouse
    bool cursor_clipped = false;
    Rect cursor_clip;         // screen pixels, when clipped
    Point cursor;             // last mouse position in screen pixels
    int screen_width = 1920;  // the desktop in pixels (headless: configurable)
    int screen_height = 1080;
    int monitor_count = 1;
    int frame_width = 8;       // headless frame: border on each side, pixels
    int caption_height = 23;   // headless caption bar above the client area
    int menu_height = 20;      // headless menu bar height when a menu is set
    int default_width = 1024;  // CW_USEDEFAULT size
    int default_height = 768;
    std::uint32_t surface_fill = 0xF0F0F0;  // colour a new dialog surface starts with
};
extern WindowState window_state;

// Creates a window: sends WM_CREATE (lParam: a pointer to c); a result of -1 destroys it
// again and returns 0. Then sends WM_SIZE and WM_MOVE with the first placement. The
// window starts hidden. Returns the new window's id.
WindowId create_window(const WindowCreate& c);

// Destroys owned windows first, then sends WM_DESTROY, kills the window's timers and
// removes it. Returns 1, or 0 when there is no such window.
int destroy_window(WindowId window);

int is_window(WindowId window);
WindowRecord* find_window(WindowId window);

// Shows, hides, minimises or restores the window (SW_ numbers). A change of the minimised
// state or of the size sends WM_WINDOWPOSCHANGED and WM_SIZE (SIZE_MINIMIZED with 0 x 0
// for a minimised window); becoming visible marks the whole client for painting; an
// activating command brings the window to the front. Returns 1 when it was visible before.
int show_window(WindowId window, int show_command);

int is_iconic(WindowId window);
int is_window_visible(WindowId window);

// Moves and sizes the outer frame (screen pixels); sends WM_WINDOWPOSCHANGED, then WM_MOVE
// and WM_SIZE when position or size changed. Returns 1, or 0 without the window.
int move_window(WindowId window, int x, int y, int width, int height);

// The window's show state (SW_SHOWNORMAL, SW_SHOWMAXIMIZED or SW_SHOWMINIMIZED) and the
// frame it has in the normal state, also while it is maximised or minimised.
struct WindowPlacement {
    int show_state = SW_SHOWNORMAL;
    Rect normal;
};
WindowPlacement get_window_placement(WindowId window);

// Places the frame without changing its size.
int set_window_position(WindowId window, int x, int y);

// What the native window reports (backends, from inside their event handling, so the
// messages are posted, not sent): a new client size (WM_SIZE, the client marked for
// painting), a new frame and client origin (WM_MOVE), a change of activation (WM_ACTIVATE).
void native_client_resized(WindowId window, int client_width, int client_height);
void native_frame_moved(WindowId window, const Rect& frame, Point client_origin);
void native_activation_changed(WindowId window, bool active);

int set_window_text(WindowId window, const std::string& text);
std::string get_window_text(WindowId window);

// The client rectangle (0, 0, width, height); empty for a minimised or unknown window.
Rect get_client_rect(WindowId window);
// The outer frame in screen pixels.
Rect get_window_rect(WindowId window);
Point client_to_screen(WindowId window, Point p);
Point screen_to_client(WindowId window, Point p);

// Adds the rectangle (client pixels; null: the whole client) to what needs painting.
int invalidate_rect(WindowId window, const Rect* r);
// Removes the rectangle (null: all) from what needs painting.
int validate_rect(WindowId window, const Rect* r);
// Sends WM_PAINT at once when the window is visible and needs painting.
int update_window(WindowId window);

struct PaintInfo {
    Rect area;                   // client pixels to paint (the invalid region's bounds)
    Surface* surface = nullptr;  // the window surface to draw into
};
// Starts painting: the area that needed painting, now validated, and the surface.
PaintInfo begin_paint(WindowId window);
// Ends painting: the area is copied to the screen.
void end_paint(WindowId window, const PaintInfo& paint);

// The window surface for drawing outside WM_PAINT (at least the client size), or null.
Surface* window_surface(WindowId window);
// Copies the rectangle (client pixels; null: all) of the surface to the screen.
void present_window(WindowId window, const Rect* r);

// Brings the window to the front and activates it: WM_ACTIVATE to the window losing and
// the one gaining the activation, when it changes. Returns 1.
int set_foreground_window(WindowId window);
WindowId get_foreground_window();
// Gives the keyboard focus to the window; returns the window that had it.
WindowId set_focus(WindowId window);
WindowId get_focus();
int enable_window(WindowId window, bool enable);

// Mouse capture and the cursor confinement (screen pixels; null releases it).
WindowId set_capture(WindowId window);
void release_capture();
WindowId get_capture();
void clip_cursor(const Rect* screen_rect);
Point get_cursor_pos();
// The shape of the cursor over the window; a custom picture with its hot spot.
void set_window_cursor(WindowId window, CursorShape shape, const Surface* picture = nullptr,
                       Point hotspot = {});

int screen_width();
int screen_height();
int monitor_count();

// Destroys every window without messages, and sets the headless screen defaults.
void reset_windows();

}  // namespace platform
