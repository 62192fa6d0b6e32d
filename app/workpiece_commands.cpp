// The block-definition and removed-volume commands and the shared command steps; see
// workpiece_commands.h.
#include "app/workpiece_commands.h"

#include <cstdio>

#include "app/block_definition.h"
#include "app/main_title.h"
#include "app/dialogs/display_dialogs.h"
#include "app/dialogs/work_dialogs.h"
#include "app/main_window_state.h"
#include "app/menu_marks.h"
#include "app/pending_links.h"
#include "app/sound_bank.h"
#include "app/work_paths.h"
#include "definitions/define_settings.h"
#include "definitions/settings_records.h"
#include "nc/modal_state.h"
#include "platform/profile.h"
#include "platform/shell/message_box.h"
#include "platform/shell/message_ids.h"
#include "platform/shell/windows.h"
#include "platform/switches.h"
#include "view/drawing_resources.h"
#include "view/view_hooks.h"
#include "workpiece/grid_config.h"
#include "workpiece/height_grid.h"
#include "workpiece/machine_position.h"

namespace {

// The title shown on the box that refuses a reversed block.
constexpr const char* BLOCK_CAPTION = "KIRNEX2000";

struct TextPair {
    const char* english;
    const char* japanese;
};

// Ordered X, Y, Z so that axis number 1, 2 or 3 less one picks the entry.
constexpr TextPair REVERSED_AXIS[3] = {
    {"The maximum and the minimum of X value are reversed.", "X値の最大最小が逆転しています"},
    {"The maximum and the minimum of Y value are reversed.", "Y値の最大最小が逆転しています"},
    {"The maximum and the minimum of Z value are reversed.", "Z値の最大最小が逆転しています"},
};

// The part both block definitions share once the box is known: the layout, the backup,
// the control point by the dialog's choice (also written to the settings file), the
// emptied workpiece path and the remembered start. Returns 1, or 0 after the failure was
// reported.
int make_defined_block(platform::WindowId window) {
    // The wait cursor stays on after a successful return, and finish_defined_block takes it off.
    // The failure path below has to restore the cursor itself, because its callers then stop at
    // once.
    set_cursor(CURSOR_WAIT);
    enable_workpiece_menus(main_window_state.main_menu);
    const int laid_out = lay_out_new_block();
    if (laid_out != BLOCK_LAID_OUT) {
        report_memory_over(window);
        set_default_cursor(pending::mode_cursor_on(), main_window_state.mouse_tool);
        return 0;
    }
    // Taken after the layout, so the backup holds the new block and not the workpiece it replaces.
    backup_model();
    const int choice = define_settings.new_control_point;
    place_control_point(choice);
    // Without a settings file the choice still places the control point, but nothing is written.
    if (!settings.location.settings_path.empty()) {
        platform::profile_write_string("Define", "NEW CONTROL POINT", control_point_word(choice),
                                       settings.location.settings_path);
    }
    // The block was defined here and not read from a file, so the path, picture and model type of
    // an earlier workpiece must not stay attached to it.
    work_file_paths.workpiece_path.clear();
    work_file_paths.picture_name.clear();
    work_file_paths.model_type = MODEL_TYPE_NONE;
    remember_start_position();
    return 1;
}

// Last step of both definition commands, run only after make_defined_block returned 1. The view
// and sound steps do nothing in batch mode; the cursor is set back in either mode.
void finish_defined_block(platform::WindowId window) {
    show_new_workpiece(window);
    play_work_sound("workset.wav");
    set_default_cursor(pending::mode_cursor_on(), main_window_state.mouse_tool);
}

}  // namespace

int refuse_reversed_block(platform::WindowId window, const BlockBox& box) {
    // The axis number is 1 for X, 2 for Y and 3 for Z, with 0 for a proper box. A result of 2
    // therefore shows entry 1, the Y message. Returning 1 means refused, so callers stop on a
    // nonzero result.
    const int axis = reversed_block_axis(box);
    if (axis == 0) return 0;
    const TextPair& t = REVERSED_AXIS[axis - 1];
    show_work_message(window, ui_text(t.english, t.japanese), BLOCK_CAPTION);
    return 1;
}

int workpiece_exists() {
    // Both tests are needed: a grid can be allocated while its state still says that no model is
    // held.
    return height_grid.allocated && height_grid.state != MODEL_STATE_NONE ? 1 : 0;
}

void show_work_message(platform::WindowId window, const std::string& text,
                       const std::string& caption) {
    platform::message_box(window, text, caption,
                          platform::MB_OK | platform::MB_ICONEXCLAMATION | platform::MB_TOPMOST);
}

int ask_work_question(platform::WindowId window, const std::string& text,
                      const std::string& caption) {
    const int answer = platform::message_box(
        window, text, caption,
        platform::MB_YESNO | platform::MB_ICONQUESTION | platform::MB_TOPMOST);
    // Every answer other than IDYES counts as no.
    return answer == platform::IDYES ? 1 : 0;
}

void report_memory_over(platform::WindowId window) {
    show_work_message(window, "Memory over! Try again!", "Work Size");
    repaint_main_window(window);
}

void repaint_main_window(platform::WindowId window) {
    // A window of 0 is accepted and skipped, so commands may run before or without a main window.
    if (batch_mode || window == 0) return;
    platform::invalidate_rect(window, nullptr);
    platform::update_window(window);
}

void show_new_workpiece(platform::WindowId window) {
    if (batch_mode) return;
    view_fit_to_workpiece();
    repaint_main_window(window);
}

void play_work_sound(const char* wav_name) {
    if (define_settings.sound && !batch_mode) play_effect(wav_name);
}

void refresh_marks_and_title(platform::WindowId window) {
    if (batch_mode) return;
    update_menu_marks(main_window_state.main_menu);
    if (window != 0) update_main_title(window);
}

int ask_two_point_block(platform::WindowId window) {
    return batch_mode ? 1 : run_two_point_block_dialog(window);
}

int ask_block_by_origin(platform::WindowId window) {
    return batch_mode ? 1 : run_block_by_origin_dialog(window);
}

void show_removed_volume(platform::WindowId window, const std::string& text) {
    if (batch_mode) return;
    run_cutting_volume_dialog(window, text);
}

std::string removed_volume_text(double volume, int volume_unit) {
    char text[400];  // "%f" of the largest double needs over 300 characters
    // Unit 1 scales mm³ to m³: 2500000 mm³ gives "0.002500 (Cubic m)", while any other unit gives
    // "2500000.000 (Cubic mm)".
    if (volume_unit == 1) {
        std::snprintf(text, sizeof text, ui_text("%f (Cubic m)", "%f (立方m)"), volume * 1e-9);
    } else {
        std::snprintf(text, sizeof text, ui_text("%.3f (Cubic mm)", "%.3f (立法mm)"), volume);
    }
    return text;
}

void define_work_two_points_command(platform::WindowId window, platform::WParam, platform::LParam) {
    // A cancelled dialog ends the command before the box is checked, and a reversed box ends it
    // before the present grid is laid out anew.
    if (!ask_two_point_block(window) || refuse_reversed_block(window, block_box)) return;
    if (!make_defined_block(window)) return;
    // Done only once the block exists, and before the view is fitted and repainted.
    reset_work_offset();
    finish_defined_block(window);
    refresh_marks_and_title(window);
}

void define_work_by_origin_command(platform::WindowId window, platform::WParam, platform::LParam) {
    if (!ask_block_by_origin(window)) return;
    // The box is worked out in a local and copied to block_box only after the check, so a refused
    // placement leaves the held corners as they were.
    const BlockBox box =
        block_around_work_origin(settings.dmf.placement, machine_position.work_offset);
    if (refuse_reversed_block(window, box)) return;
    block_box = box;
    // The work offset is not reset here, unlike in the two-point command, because the box was just
    // placed from it.
    if (!make_defined_block(window)) return;
    finish_defined_block(window);
    if (!batch_mode && window != 0) update_main_title(window);
}

void removed_volume_command(platform::WindowId window, platform::WParam, platform::LParam) {
    // The volume is measured against the backup, so with backups disabled there is nothing to
    // compare and the command ends without a message.
    if (!workpiece_exists() || !grid_config.backup_enabled) return;
    // Leaves its figure in removed_volume_result, which the text below reads, so it has to run
    // first.
    removed_volume();
    show_removed_volume(window,
                        removed_volume_text(removed_volume_result, define_settings.volume_unit));
}
