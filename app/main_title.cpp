// Building the main window's title from the shell's and the run's state.
#include "app/main_title.h"

#include <cstdio>

#include "app/main_window_state.h"
#include "app/work_paths.h"
#include "definitions/controller_definition.h"
#include "definitions/define_settings.h"
#include "definitions/definition_files.h"
#include "definitions/machine_definition.h"
#include "definitions/settings_records.h"
#include "nc/nc_source.h"
#include "nc/run_state.h"
#include "platform/shell/windows.h"
#include "platform/switches.h"
#include "view/projected_grid.h"
#include "workpiece/check_modes.h"
#include "workpiece/file_utils.h"
#include "workpiece/height_grid.h"

namespace {

// Assembles the window title from shared state that it only reads: the machine name, then either
// the M code of a pending wait or the files with the workpiece state, then the check letters. The
// letters come from indexing a short string with the mode, and a mode outside the string gives a
// question mark. update_main_title puts the result on the window, and repeated calls from the run
// watch make the paused texts blink as blink_phase changes.
char letter_of(const char* letters, int mode) {
    int n = 0;
    while (letters[n]) ++n;
    return (mode >= 0 && mode < n) ? letters[mode] : '?';
}

bool blink_visible() {
    return main_window_state.blink_phase == 0;
}

// A run stopped by one of the interference checks (reasons 1..10) or paused by one.
bool run_had_interference() {
    return run_state.interference_pause != 0 ||
           (run_state.stop_reason >= 1 && run_state.stop_reason <= 10);
}

// The order sets the priority: a compensation alarm hides an interference, and an interference
// hides the plain stop text.
std::string paused_run_text() {
    std::string t = " --- ";
    if (controller_definition.compensation_alarm) {
        t += "OFFSET ALARM";
    } else if (run_had_interference()) {
        t += ui_text("INTERFERENCE", "干渉");
    } else {
        t += ui_text("STOP", "停止中");
    }
    return t + "! (G or ESC)";
}

std::string workpiece_state_text() {
    std::string t = define_settings.color_mode == 0 ? ui_text(" Pen Color", " ペン色")
                                                    : ui_text(" Cut Color", " 方向色");
    int step = projected_grid.step;
    // Shows the number of nodes passed over, not the step itself: step 3 gives 2, and step 1 adds
    // nothing.
    if (step > 1) {
        char number[16];
        std::snprintf(number, sizeof number, "%d", step - 1);
        t += ui_text("/Skip:", "/粗さ:");
        t += number;
    }
    if (run_state.paused && blink_visible()) t += paused_run_text();
    return t;
}

std::string files_text() {
    std::string t = " - ";
    if (nc_source.nc_path.empty()) {
        t += ui_text("Not Selected", "NCデータ未選択");
    } else {
        t += file_name_of(nc_source.nc_path, 1);
    }
    // Appended piece by piece: a literal + a temporary string trips a false -Wrestrict of
    // GCC 12 in optimised builds.
    if (!work_file_paths.workpiece_path.empty()) {
        t += '/';
        t += file_name_of(work_file_paths.workpiece_path, 1);
    }
    t += '(';
    t += file_name_of(definition_files.tool.name, 0);
    t += ',';
    t += file_name_of(definition_files.controller.name, 0);
    t += ',';
    t += file_name_of(definition_files.machine.name, 0);
    t += ')';
    // Colour mode, skip and the paused text appear only when a workpiece model exists, so a run
    // paused without one shows no stop text here.
    if (height_grid.state != MODEL_STATE_NONE) t += workpiece_state_text();
    return t;
}

}  // namespace

// Each mode indexes its own string, so the same number can mean different letters: rapid 1, arbor
// 0, length 2 and tip 3 give YNYS.
std::string check_mode_letters() {
    std::string t;
    t += letter_of("NYS", check_modes.rapid_check);
    t += letter_of("NOCYS", check_modes.arbor_check);
    t += letter_of("NOYS", check_modes.length_check);
    t += letter_of("NOYS", check_modes.tip_check);
    return t;
}

std::string build_main_title() {
    std::string title = machine_definition.machine_name;
    // A pending wait replaces the file names altogether. In the hidden half of the blink only the
    // machine name and the check letters remain.
    if (run_state.paused && run_state.wait_pending) {
        if (blink_visible()) {
            int index = run_state.wait_index;
            // An index outside the table is shown as M0 instead of reading past the array.
            int code =
                (index >= 0 && index < MAX_WAIT_ENTRIES) ? run_stop_options.wait_m_codes[index] : 0;
            char text[24];
            std::snprintf(text, sizeof text, " - M%d", code);
            title += text;
        }
    } else {
        title += files_text();
    }
    title += ui_text("Check-", " 干渉チェック-");
    return title + check_mode_letters();
}

void update_main_title(platform::WindowId window) {
    // Both conditions are needed: without a synchronisation mode the title must still be rebuilt
    // during a wait, or the M code would not blink.
    if (run_state.wait_pending && settings.sync.sync_mode != SYNC_MODE_NONE) return;
    platform::set_window_text(window, build_main_title());
}
