// What the shell knows about the system it runs on, gathered once at start-up, and the
// optional desktop services it would use where they exist (visual styles, desktop
// composition). Other parts compare the operating-system code with fixed thresholds
// (up to 13 and 22: long-name conversion; 24 and above: messages are pumped during runs;
// 40-99: a newer generation) and the build number with 19041 (the pump dispatches); this
// system reports a code and a build of the newest generation, so all of them behave as on
// a current desktop. The name is the distribution's (/etc/os-release) with the kernel's.
#pragma once

#include <string>

constexpr int OS_CODE_CURRENT = 75;      // the code this system reports
constexpr int OS_BUILD_CURRENT = 19045;  // the build number it reports
constexpr int PUMP_MIN_OS_CODE = 24;     // pumping during runs from this code on
constexpr int PUMP_MIN_BUILD = 19041;    // the pump dispatches from this build on

struct OsInfo {
    int os_code = 0;          // 0 until get_os_name ran
    int build = 0;            // build number
    std::string os_name;      // the system's name and release
    std::string sp_text;      // service-pack text; always empty here
    int wow64 = 0;            // 32-bit program on a 64-bit system: never here
    int update_code = 0;      // update registry marker: never here
    int processor_count = 0;  // processors, read after the command line
};

extern OsInfo os_info;

void reset_os_info();

// Fills os_info's code, build, name and service-pack text.
void get_os_name();

// The program's pointer width as the version information reports it.
int pointer_bits();

// The two corrections of the companion places under desktop composition for an
// operating-system code and the main window's frame width (px).
void frame_offsets_for_os(int os_code, int frame_width, int& first, int& second);

// new_os := 1 for codes 40-99, 140-199 and 240-299; composition := 1 only when the
// desktop composition service reports it on (no such service here: 0).
void query_dwm(int os_code, int& new_os, int& composition);

// Visual styles of dialogs: not available on this system, so loading reports 0 and
// enabling the tab texture does nothing. The state is kept like the service's would be.
constexpr int THEME_NOT_TRIED = 0;
constexpr int THEME_ABSENT = 1;
constexpr int THEME_PRESENT = 2;
struct ThemeState {
    int state = THEME_NOT_TRIED;
};
extern ThemeState theme_state;

int load_uxtheme();  // 1 when the service was bound, 0 when it is missing
void unload_uxtheme();
void enable_dialog_theme(unsigned dialog_window);
