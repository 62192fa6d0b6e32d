// The system facts of the shell and the optional desktop services (absent on this system).
#include "app/os_info.h"

#include <sys/utsname.h>

#include "app/environment_info.h"

// Supplies fixed codes for the system, a name put together from uname and the os-release data, and
// theme and composition services that always count as absent. The theme state leaves "not tried"
// at the first load and stays absent until reset_os_info, so dialogs try to load it only once.
OsInfo os_info;
ThemeState theme_state;

void reset_os_info() {
    os_info = OsInfo{};
    theme_state = ThemeState{};
}

void get_os_name() {
    os_info.os_code = OS_CODE_CURRENT;
    os_info.build = OS_BUILD_CURRENT;
    utsname names{};
    // After a failure the fields are emptied, so the name is built from empty strings.
    if (uname(&names) != 0) names = utsname{};
    os_info.os_name = linux_os_name(read_os_release(), names.sysname, names.release, names.machine);
    os_info.sp_text.clear();
    os_info.wow64 = 0;
    os_info.update_code = 0;
}

int pointer_bits() {
    return 32;
}

void frame_offsets_for_os(int os_code, int frame_width, int& first, int& second) {
    int generation = os_code % 100;
    bool hundreds = os_code >= 0 && os_code < 300;
    // Codes 75, 175 and 275 all count as generation 75 here.
    if (hundreds && generation >= 70 && generation <= 99) {
        first = 2;
        second = 7;
    } else if (hundreds && generation >= 60 && generation <= 69) {
        // A frame 8 px wide gives -5 and -15; up to 4 px both are 0.
        first = frame_width > 4 ? 3 - frame_width : 0;
        second = frame_width > 4 ? 9 - 3 * frame_width : 0;
    } else {
        first = 4 - frame_width;
        second = 12 - 3 * frame_width;
    }
}

void query_dwm(int os_code, int& new_os, int& composition) {
    int generation = os_code % 100;
    new_os = (os_code >= 0 && os_code < 300 && generation >= 40 && generation <= 99) ? 1 : 0;
    composition = 0;
}

int load_uxtheme() {
    theme_state.state = THEME_ABSENT;
    return 0;
}

void unload_uxtheme() {
    if (theme_state.state == THEME_PRESENT) theme_state.state = THEME_NOT_TRIED;
}

void enable_dialog_theme(unsigned) {
    if (theme_state.state == THEME_NOT_TRIED) load_uxtheme();
}
