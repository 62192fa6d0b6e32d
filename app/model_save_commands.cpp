// The save command; see model_save_commands.h.
#include "app/model_save_commands.h"

#include "app/dropped_files.h"
#include "app/file_commands.h"
#include "app/main_window_state.h"
#include "app/model_plugins.h"
#include "app/pending_links.h"
#include "app/work_paths.h"
#include "app/workpiece_commands.h"
#include "definitions/batch_request.h"
#include "definitions/color_table.h"
#include "definitions/data_file.h"
#include "definitions/settings_records.h"
#include "platform/switches.h"
#include "view/drawing_resources.h"
#include "workpiece/dmf_file.h"
#include "workpiece/dmf_writer.h"
#include "workpiece/file_utils.h"
#include "workpiece/model_export.h"

namespace {

constexpr const char* SAVE_CAPTION = "Save Work";

// The batch output name: a name without a folder goes to the workpiece folder.
std::string batch_output_path(const std::string& name) {
    // One slash is enough to count as a folder: "out/cut.dmf" is used as given, even though it is
    // relative, while "cut.dmf" is joined to the workpiece folder.
    if (to_slash_path(name).find('/') != std::string::npos) return to_slash_path(name);
    return join_path(settings.dmf.workpiece_dir, name);
}

// Shows what a failed save recorded (nothing in batch mode, where the driver logs it).
void report_save_failure(platform::WindowId window, int type, int result) {
    if (result == PLUGIN_MODEL_CANCELLED) return;  // the plug-in's own dialog was cancelled
    if (result == PLUGIN_MODEL_NO_REFERENCE) {
        show_work_message(window, "Please select!", "Basic Model");
        return;
    }
    if (result == SAVE_NO_SAVER_PLUGIN) {
        show_work_message(
            window,
            ui_text("The model-saver plug-in is not loaded.", "モデル保存プラグインがありません"),
            SAVE_CAPTION);
        return;
    }
    // The recorded message is used only for workpiece-file saves. For other types it could be left
    // over from an earlier save, so they get the general write error below.
    if (type == SAVE_TYPE_DMF && !dmf_stream.message.text.empty()) {
        show_work_message(window, dmf_stream.message.text, dmf_stream.message.caption);
        return;
    }
    show_work_message(window, "Write Error", "Disk Over?");
}

}  // namespace

// The suffix outranks the parameter. "a.STL" with 3 stays 3 but with 8 falls back to the text
// form, whereas "a.dmf" with 8 selects a saver plug-in and with 5 an ordinary workpiece file.
int batch_save_type(const std::string& path, platform::LParam lparam) {
    if (has_suffix_nocase(path, ".STL")) {
        return lparam >= EXPORT_STL_ASCII && lparam <= EXPORT_STL_BINARY_BIG
                   ? static_cast<int>(lparam)
                   : EXPORT_STL_ASCII;
    }
    if (has_suffix_nocase(path, ".WRL"))
        return lparam == EXPORT_VRML_GRID ? EXPORT_VRML_GRID : EXPORT_VRML_FACES;
    // There is no upper limit here; save_model_with_plugin refuses an index at or past its saver
    // count.
    if (lparam >= SAVE_TYPE_SAVER_PLUGIN_FIRST) return static_cast<int>(lparam);
    return SAVE_TYPE_DMF;
}

// Brings the results of three writers onto one scale, on which DMF_SAVE_OK is the only success.
// The caller relies on this when it compares the result and stores it for the batch driver.
int write_workpiece_as(int type, const std::string& path) {
    if (!workpiece_exists()) return DMF_SAVE_WRITE_ERROR;
    if (type >= SAVE_TYPE_SAVER_PLUGIN_FIRST) {
        // Types count from 7 and plug-in indices from 0, so type 7 uses saver 0 and type 9 uses
        // saver 2.
        const int result = save_model_with_plugin(type - SAVE_TYPE_SAVER_PLUGIN_FIRST, path);
        return result == PLUGIN_MODEL_MISSING ? SAVE_NO_SAVER_PLUGIN : result;
    }
    if (type >= EXPORT_STL_ASCII && type <= EXPORT_VRML_GRID)
        return export_model(type, path, color_table.colors[COLOR_WORK]) == 1 ? DMF_SAVE_OK
                                                                             : DMF_SAVE_WRITE_ERROR;
    // save_dmf_workpiece receives only the path, so the level and height type must be in
    // dmf_stream before the call. Copying them on each save lets a changed setting take effect at
    // the next one.
    dmf_stream.save_level = settings.dmf.save_level;
    dmf_stream.value_type_int = settings.dmf.value_type;
    return save_dmf_workpiece(path);
}

void save_work_command(platform::WindowId window, platform::WParam, platform::LParam lparam) {
    if (!workpiece_exists()) {
        show_work_message(window,
                          ui_text("There is no workpiece to save.", "保存する被切削材がありません"),
                          SAVE_CAPTION);
        batch_request.command_result = DMF_SAVE_WRITE_ERROR;
        return;
    }
    std::string path;
    int type = SAVE_TYPE_DMF;
    // lparam serves both as the batch switch and as the requested type, which is why 0 can mean an
    // interactive save.
    if (lparam != 0) {
        if (work_file_paths.output_path.empty()) {
            batch_request.command_result = DMF_SAVE_WRITE_ERROR;
            return;
        }
        path = batch_output_path(work_file_paths.output_path);
        // Uses the completed path, whose suffix may override the type asked for in lparam.
        type = batch_save_type(path, lparam);
    } else {
        const std::string offered = work_file_paths.workpiece_path.empty()
                                        ? std::string()
                                        : file_name_of(work_file_paths.workpiece_path, 1);
        // A cancelled dialog ends the command before output_path is replaced.
        if (!choose_workpiece_save_file(window, offered, path, type)) return;
        work_file_paths.output_path = path;
    }
    // No return lies between here and set_default_cursor, so a failed write also gets the normal
    // cursor back. The cursor is restored before the failure message opens.
    set_cursor(CURSOR_WAIT);
    const int result = write_workpiece_as(type, path);
    set_default_cursor(pending::mode_cursor_on(), main_window_state.mouse_tool);
    if (result != DMF_SAVE_OK) report_save_failure(window, type, result);
    batch_request.command_result = result;
}
