// The main window procedure: creation and destruction, painting, resizing and moving with
// the two docked companions, dropped files, activation (the definition watcher), menu
// selection, the timers, the wheel messages of old wheel drivers, and the hand-over of
// commands, keys and the mouse to their handlers.
// While long work pumps messages, a close becomes a stop request and is carried out once
// the outermost command has returned; the definition watcher and drops wait for the end of
// the work.
#pragma once

#include "platform/shell/shell_types.h"

platform::LResult main_window_proc(platform::WindowId window, unsigned message,
                                   platform::WParam wparam, platform::LParam lparam);

// Destroys the main window now (a paused run is ended first, as the stop key ends it), or,
// while long work is running (a message handed out by the pump), asks the work to stop at
// its next check (a run at its next stamp) and closes after the outermost command has
// returned. Either way the window's destruction writes the settings as at any exit.
void request_main_window_close(platform::WindowId window);

// Carries out a close that was asked for during long work, once no command is running.
void finish_pending_close();

// Where the companions' top-left corners go for the main window's outer frame, its frame
// width F and the two companion offsets A and B (screen px).
struct CompanionPlaces {
    platform::Point command_bar;
    platform::Point tool_panel;
};
CompanionPlaces companion_places(const platform::Rect& frame, int frame_width, int offset_a,
                                 int offset_b, int bar_width, int bar_height, int panel_width,
                                 int panel_height);

// Moves each shown companion to its place (hiding, moving and showing it when relayout
// is set, as a resize does).
void place_companions(platform::WindowId window, bool relayout);
