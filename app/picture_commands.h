// The picture of the view saved, printed and put in a numbered quick picture. Each first
// offers the detailed display when the picture on screen was drawn coarser, then draws
// the tool and the axis triad into the memory picture, so what is saved or printed is the
// view as the user sees it. Printing asks for landscape on first use, refuses a printer
// that cannot print pictures, and prints one page per copy as document "KIRNEX2000".
#pragma once

#include "platform/drawing/surface.h"
#include "platform/shell/printing.h"
#include "platform/shell/shell_types.h"

struct PrintState {
    platform::PrintSetup setup;  // the printer choice, kept between prints
    platform::Surface picture;   // the view copied for printing; freed at exit
};

extern PrintState print_state;

void reset_picture_commands();

// 32889: the view rectangle of the memory picture into the chosen PNG file.
void save_image_command(platform::WindowId window, platform::WParam wparam,
                        platform::LParam lparam);
// 32815: the view rectangle printed.
void print_command(platform::WindowId window, platform::WParam wparam, platform::LParam lparam);

// The P key: the view as "tmp.png", or "tmp1.png".."tmp9.png" when that cannot be written,
// opened with the shell. Returns the number tried last (0 for "tmp.png"), -1 when none
// could be written (reported).
int save_quick_picture(platform::WindowId window);

// Frees the picture kept for printing (at exit).
void release_print_picture();
