// The native backend behind the message, window, menu, dialog, shell and sound services:
// one table of hooks, chosen once at start-up. An empty hook means the headless behaviour
// (nothing is shown, dialogs and message boxes take scripted answers, shell calls and
// sounds are recorded). The Qt backend fills the table in use_qt_backend.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/shell/shell_types.h"

namespace platform {

struct Surface;
struct PrintSetup;

struct WindowRecord;
struct DialogControl;
struct FileDialogRequest;
struct FileDialogResult;

struct ShellBackend {
    const char* name = "headless";
    bool native = false;  // a real desktop: outside programs are always started
    // Takes pending native events in (turning them into posted messages) without waiting.
    void (*poll_events)() = nullptr;
    // Waits until a native event arrives or timeout_ms pass (-1: no limit).
    void (*wait_events)(std::int32_t timeout_ms) = nullptr;

    void (*window_created)(WindowRecord& w) = nullptr;
    void (*window_destroyed)(WindowRecord& w) = nullptr;
    void (*window_title_changed)(WindowRecord& w) = nullptr;
    void (*window_show_changed)(WindowRecord& w, int show_command) = nullptr;
    void (*window_geometry_changed)(WindowRecord& w) = nullptr;
    // Refreshes the record's minimised and maximised flags and restored frame from the
    // native window (the desktop may have maximised it).
    void (*window_placement_query)(WindowRecord& w) = nullptr;
    void (*window_present)(WindowRecord& w, const Rect& area) = nullptr;
    void (*window_foreground)(WindowRecord& w) = nullptr;
    void (*window_focus)(WindowRecord& w) = nullptr;
    void (*window_enabled_changed)(WindowRecord& w) = nullptr;
    void (*window_cursor_changed)(WindowRecord& w) = nullptr;
    void (*window_menu_changed)(WindowRecord& w) = nullptr;  // a menu bar set or removed
    void (*capture_changed)(WindowId window) = nullptr;
    void (*cursor_clip_changed)() = nullptr;

    // The menu's items changed (texts, marks, insertions).
    void (*menu_changed)(MenuId menu) = nullptr;
    // Shows a popup menu at a screen point; a chosen item posts WM_COMMAND to owner.
    void (*popup_menu)(MenuId menu, WindowId owner, Point screen) = nullptr;

    // Shows a message box and returns the button id (IDOK, IDYES ...).
    int (*message_box)(WindowId owner, const std::string& text, const std::string& caption,
                       unsigned style) = nullptr;
    // Shows an open or save dialog; returns 1 on OK with the result filled.
    int (*file_dialog)(const FileDialogRequest& request, FileDialogResult& result) = nullptr;

    // Shows the colour chooser (colours 0x00BBGGRR) with the 16 custom colours, which it
    // updates; returns 1 on acceptance with chosen filled.
    int (*choose_color)(WindowId owner, std::uint32_t initial, std::uint32_t* custom,
                        std::uint32_t& chosen) = nullptr;

    // A dialog window's controls were built (the native widgets are made here).
    void (*dialog_created)(WindowRecord& dialog) = nullptr;
    // A control's text, value, range, state or tabs were changed by the program.
    void (*control_changed)(WindowRecord& dialog, DialogControl& control) = nullptr;

    // Puts the top-left width x height pixels on the clipboard; returns 1 on success.
    int (*clipboard_set_image)(const Surface& picture, int width, int height) = nullptr;

    // The print dialog (1 OK, setup filled) and a picture printed once per copy (1 done).
    int (*print_dialog)(WindowId owner, PrintSetup& setup) = nullptr;
    int (*print_picture)(const PrintSetup& setup, const Surface& picture, int width, int height,
                         const std::string& document) = nullptr;

    // Plays a complete WAV image (mode: sound.h); stops whatever plays.
    void (*play_sound)(const std::uint8_t* data, std::size_t size, int mode) = nullptr;
    void (*stop_sound)() = nullptr;
    void (*system_alarm)() = nullptr;
};
extern ShellBackend shell_backend;

struct HeadlessOptions {
    bool virtual_clock = true;  // tests: a virtual clock; batch runs: the real one
    int screen_width = 1920;    // pixels
    int screen_height = 1080;
    int monitor_count = 1;
    bool spawn_processes = false;  // start outside programs for real (batch runs)
};

// Selects the headless backend: clears the hook table and sets the clock and screen.
void use_headless_backend(const HeadlessOptions& options = HeadlessOptions{});

}  // namespace platform
