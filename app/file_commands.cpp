// The load command and the shared file lookup and file dialogs; see file_commands.h.
#include "app/file_commands.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "app/block_definition.h"
#include "app/dropped_files.h"
#include "app/dialogs/work_dialogs.h"
#include "app/main_window_state.h"
#include "app/menu_command.h"
#include "app/menu_marks.h"
#include "app/model_import.h"
#include "app/model_plugins.h"
#include "app/pending_links.h"
#include "app/work_paths.h"
#include "app/workpiece_commands.h"
#include "definitions/batch_request.h"
#include "definitions/data_file.h"
#include "definitions/define_settings.h"
#include "definitions/plugin_table.h"
#include "definitions/run_log.h"
#include "definitions/settings_records.h"
#include "definitions/tool_selection.h"
#include "definitions/tool_table.h"
#include "nc/modal_state.h"
#include "platform/diagnostics.h"
#include "platform/shell/menus.h"
#include "platform/shell/message_ids.h"
#include "platform/switches.h"
#include "platform/system.h"
#include "view/drawing_resources.h"
#include "workpiece/dmf_file.h"
#include "workpiece/dmf_reader.h"
#include "workpiece/file_utils.h"
#include "workpiece/grid_config.h"
#include "workpiece/grid_edits.h"
#include "workpiece/height_grid.h"
#include "workpiece/model_rotation.h"
#include "workpiece/stl_import.h"

namespace {

bool readable_file(const std::string& path) {
    if (path.empty()) return false;
    std::FILE* f = std::fopen(path.c_str(), "r");
    if (f == nullptr) return false;
    struct stat info {};
    const bool folder = fstat(fileno(f), &info) == 0 && S_ISDIR(info.st_mode);
    std::fclose(f);
    return !folder;
}

bool holds_folder(const std::string& name) {
    return to_slash_path(name).find('/') != std::string::npos;
}

// 1 when resolve_data_file's answer for name is the program folder's copy that it gives
// when neither the kind's folder nor the current folder holds the file.
bool only_program_fallback(const std::string& folder, const std::string& name,
                           const std::string& resolved) {
    if (holds_folder(name)) return false;
    const std::string file = to_slash_path(name);
    if (resolved != join_path(platform::program_folder(), file)) return false;
    std::error_code error;
    const std::string here = std::filesystem::absolute(file, error).lexically_normal().string();
    return !readable_file(join_path(to_slash_path(folder), file)) &&
           (error || !readable_file(here));
}

bool operation_pending() {
    const BatchRequest& r = batch_request;
    return r.offset_code || r.merge_mode || r.move_mode || r.rotate_mode || r.paint_mode ||
           r.pen_strip || r.modifier_command || r.difference_pending;
}

// A load that failed for the file `name`: a run-log line in batch runs and operations,
// where no box is shown, else a message box with the caption.
void report_load_failure(platform::WindowId window, const std::string& name,
                         const std::string& text, const std::string& caption) {
    const BatchRequest& r = batch_request;
    if (r.run_mode >= 5 || operation_pending()) {
        write_run_log_entry(name, " - " + text);
        write_diagnostic_line(name, text);
    } else {
        show_work_message(window, text, caption);
    }
}

// The failure of a stored name that is found nowhere.
void report_missing_workpiece(platform::WindowId window, const std::string& name) {
    report_load_failure(window, name,
                        ui_text("The Work data does not exist.", "被切削材データが存在しません"),
                        name);
}

// What the command ends with: the flags cleared and the outcome for the batch driver.
void end_load(int result) {
    main_window_state.file_given = 0;
    batch_request.command_result = result;
}

// The turn-over of the load in progress (32785, or -DPX / -DPY on the command line).
struct LoadFlip {
    int pending = 0;
};
LoadFlip load_flip;

// Turns the model just loaded over as the reverse choices say.
void flip_loaded_model() {
    const BatchRequest& r = batch_request;
    GridEditSettings& s = grid_edit_settings;
    s.flip_type = r.reverse_axis == REVERSE_AXIS_Y ? FLIP_ABOUT_X : FLIP_ABOUT_Y;
    s.flip_keep_paint = r.reverse_keep[0];
    s.flip_keep_pen = r.reverse_keep[1];
    s.flip_keep_direction = r.reverse_keep[2];
    flip_model_z();
}

// The reference shape that goes with a load chosen in the dialog: a tilted load forgets
// it; a plain load makes the loaded file the reference shape, unless the settings named
// their own.
void take_reference_for_load(int tilt) {
    if (tilt || load_flip.pending) {
        free_basic_model_grid();
        reference_models.reference_path.clear();
        platform::enable_menu_item(main_window_state.main_menu, CMD_DIFFERENCE_PAINT,
                                   platform::MenuBy::command, false);
        return;
    }
    if (settings.dmf.basic_model_named) return;
    reference_models.reference_path = work_file_paths.workpiece_path;
    free_basic_model_grid();
}

// Reads a workpiece file (plain or compressed) into the grid. Returns DMF_READ_OK, or a
// DMF_READ_* failure whose message has been shown.
int read_workpiece_file(platform::WindowId window, const std::string& path) {
    work_file_paths.read_path = path;
    if (has_suffix_nocase(path, ".DMFZ") && readable_file(path) && !is_compressed_dmf(path)) {
        report_load_failure(window, path, "Broken Data?", "Warning");
        model_rotation.tilt_on_load = 0;
        return DMF_READ_BROKEN;
    }
    const int result = load_dmf_workpiece(path);
    if (result == DMF_READ_OK) return result;
    report_load_failure(window, path, dmf_stream.message.text, dmf_stream.message.caption);
    if (height_grid.state == MODEL_STATE_NONE) repaint_main_window(window);
    return result;
}

// The values that follow a loaded file's pitch: the work pitch shown in the pitch dialog,
// a proportional move pitch, and the cutting geometry.
void take_loaded_pitch() {
    GridConfig& c = grid_config;
    c.work_pitch = height_grid.pitch;
    c.configured_pitch = height_grid.pitch;
    if (c.auto_move_pitch) c.move_pitch = height_grid.pitch * c.move_pitch_factor;
    select_tool(tool_table.current_tool_number, 0, c.work_pitch);
}

// After a model is in the grid: control point, backup, filters, offsets, the view.
void finish_model_load(platform::WindowId window, int type, const std::string& path) {
    if (type < MODEL_TYPE_LOADER_FIRST && !batch_request.control_point_given)
        place_control_point(define_settings.new_control_point);
    height_grid.allocated = 1;
    backup_model();
    if (type == MODEL_TYPE_DMF && settings.dmf.bottom_filter) clamp_grid_to_bottom();
    if (type != MODEL_TYPE_DMF && type != MODEL_TYPE_NONE && settings.dmf.stl_filter) peak_filter();
    reset_work_offset();
    enable_workpiece_menus(main_window_state.main_menu);
    show_new_workpiece(window);
    play_work_sound("workset.wav");
    refresh_marks_and_title(window);
    work_file_paths.model_type = type;
    work_file_paths.picture_name = path.empty() ? std::string() : file_name_of(path, 0);
}

// Finds the stored workpiece name; returns 1 with the path to read in work_file_paths.
int take_stored_workpiece_name(platform::WindowId window) {
    const std::string name = work_file_paths.workpiece_path;
    std::string found;
    const int where = locate_data_file(settings.dmf.workpiece_dir, name, nullptr, found);
    if (where == DATA_FILE_MISSING) {
        report_missing_workpiece(window, name);
        return 0;
    }
    if (where == DATA_FILE_PROGRAM_SIDE && !accept_program_side_file(window)) return 0;
    work_file_paths.workpiece_path = found;
    return 1;
}

// Reads a model through its loader plug-in (a tilt is refused: the plug-in's grid cannot
// be tilted yet). Returns 1, or the failure's code (0 or below).
int load_plugin_model(platform::WindowId window, int type, const std::string& path) {
    if (model_rotation.tilt_on_load) {
        report_load_failure(window, path,
                            ui_text("A model of a loader plug-in cannot be tilted.",
                                    "ローダープラグインのモデルは軸振りできません"),
                            "Data error");
        model_rotation.tilt_on_load = 0;
        return PLUGIN_MODEL_CANCELLED;
    }
    const int result = load_model_with_plugin(window, type - MODEL_TYPE_LOADER_FIRST, path);
    if (result != 1) return result;
    take_loaded_pitch();
    finish_model_load(window, type, path);
    return 1;
}

// Reads the model named in work_file_paths (or makes the block of block_box when the
// name is empty). Returns 1, or the failure's DMF_READ_* code (0 or below).
int load_named_model(platform::WindowId window) {
    const std::string path = work_file_paths.workpiece_path;
    if (path.empty()) {
        if (refuse_reversed_block(window, block_box)) return BLOCK_BAD_SIZE;
        // Every other refused block is reported as memory over, and its result says so too.
        if (lay_out_new_block() != BLOCK_LAID_OUT) {
            report_memory_over(window);
            return DMF_READ_NO_MEMORY;
        }
        finish_model_load(window, MODEL_TYPE_NONE, path);
        return 1;
    }
    const int type = model_type_of_name(path);
    if (type >= MODEL_TYPE_LOADER_FIRST && type < MODEL_TYPE_LOADER_FIRST + PLUGIN_MAX_MODULES)
        return load_plugin_model(window, type, path);
    if (type != MODEL_TYPE_DMF) {
        const int loaded = read_stl_model(window, path, type == MODEL_TYPE_DME);
        if (loaded == 0) {
            if (height_grid.state == MODEL_STATE_NONE) repaint_main_window(window);
            return STL_READ_UNKNOWN;
        }
        take_loaded_pitch();
        if (load_flip.pending) flip_loaded_model();
        finish_model_load(window, loaded, path);
        return 1;
    }
    const int result = read_workpiece_file(window, path);
    if (result != DMF_READ_OK) return result;
    take_loaded_pitch();
    if (load_flip.pending) flip_loaded_model();
    finish_model_load(window, type, path);
    return 1;
}

}  // namespace

int locate_data_file(const std::string& folder, const std::string& name, const char* extra_suffix,
                     std::string& found) {
    if (name.empty()) return DATA_FILE_MISSING;
    std::vector<std::string> names{name};
    if (extra_suffix != nullptr) names.push_back(name + extra_suffix);
    for (const std::string& n : names) {
        const std::string resolved = resolve_data_file(folder, n);
        if (readable_file(resolved) && !only_program_fallback(folder, n, resolved)) {
            found = resolved;
            return DATA_FILE_FOUND;
        }
    }
    if (holds_folder(name)) return DATA_FILE_MISSING;
    for (const std::string& n : names) {
        const std::string program_side = join_path(platform::program_folder(), to_slash_path(n));
        if (readable_file(program_side)) {
            found = program_side;
            return DATA_FILE_PROGRAM_SIDE;
        }
    }
    return DATA_FILE_MISSING;
}

int accept_program_side_file(platform::WindowId window) {
    return ask_work_question(window,
                             ui_text("Is the one of the program side folder acceptable?",
                                     "プログラム側ディレクトリのものでもよいですか？"),
                             "KIRNEX2000");
}

int choose_workpiece_file(platform::WindowId window, int tilt, std::string& path) {
    return choose_definition_file(window, OPEN_WORKPIECE, settings.dmf.dialog_dir, path,
                                  tilt ? LOAD_MODE_TILTED : LOAD_MODE_PLAIN);
}

int choose_workpiece_save_file(platform::WindowId window, const std::string& name,
                               std::string& path, int& type) {
    path = name;
    return choose_save_file(window, SAVE_WORKPIECE, settings.dmf.dialog_dir, path, &type);
}

int choose_nc_program_file(platform::WindowId window, const std::string& pattern,
                           std::string& path) {
    std::string folder =
        work_file_dialogs.nc_folder.empty() ? settings.folders.nc_dir : work_file_dialogs.nc_folder;
    if (!choose_nc_file(window, pattern, folder, path)) return 0;
    work_file_dialogs.nc_folder = folder;
    return 1;
}

int ask_load_tilt(platform::WindowId window) {
    return run_load_tilt_dialog(window);
}

int ask_load_flip(platform::WindowId window) {
    return run_load_reverse_dialog(window);
}

int model_type_of_name(const std::string& path) {
    if (has_suffix_nocase(path, ".DMF") || has_suffix_nocase(path, ".DMFZ")) return MODEL_TYPE_DMF;
    const int loader = loader_plugin_for(path);
    if (loader >= 0) return MODEL_TYPE_LOADER_FIRST + loader;
    if (has_suffix_nocase(path, ".DME")) return MODEL_TYPE_DME;
    return MODEL_TYPE_STL;
}

void load_work_command(platform::WindowId window, platform::WParam wparam, platform::LParam) {
    const int tilt = platform::lo_word(wparam) == static_cast<unsigned>(CMD_LOAD_WORK_ROTARY);
    if (tilt) model_rotation.tilt_on_load = 1;
    const bool stored = main_window_state.file_given || batch_request.model_given;
    const std::string previous = work_file_paths.workpiece_path;
    const int reverse = platform::lo_word(wparam) == static_cast<unsigned>(CMD_LOAD_WORK_REVERSE);
    load_flip.pending = reverse || batch_request.reverse_on_load;
    if (!stored) {
        std::string chosen;
        if (!choose_workpiece_file(window, tilt, chosen) || (tilt && !ask_load_tilt(window)) ||
            (reverse && !ask_load_flip(window))) {
            if (tilt) model_rotation.tilt_on_load = 0;
            load_flip.pending = 0;
            repaint_main_window(window);
            refresh_marks_and_title(window);
            return;
        }
        work_file_paths.workpiece_path = chosen;
        take_reference_for_load(tilt);
    } else if (!work_file_paths.workpiece_path.empty() && !take_stored_workpiece_name(window)) {
        model_rotation.tilt_on_load = 0;
        end_load(DMF_READ_CANNOT_OPEN);
        return;
    }
    set_cursor(CURSOR_WAIT);
    const int result = load_named_model(window);
    model_rotation.tilt_on_load = 0;
    load_flip.pending = 0;
    batch_request.reverse_on_load = 0;
    if (result != 1 && workpiece_exists()) work_file_paths.workpiece_path = previous;
    end_load(result);
    set_default_cursor(pending::mode_cursor_on(), main_window_state.mouse_tool);
}
