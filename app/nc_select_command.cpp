// The NC selection commands; see nc_select_command.h.
#include "app/nc_select_command.h"

#include <string>

#include "app/block_definition.h"
#include "app/definition_file_commands.h"
#include "app/file_commands.h"
#include "app/file_dialog_kinds.h"
#include "app/main_title.h"
#include "app/main_window.h"
#include "app/main_window_state.h"
#include "app/menu_command.h"
#include "app/menu_marks.h"
#include "app/pending_links.h"
#include "app/work_paths.h"
#include "app/workpiece_commands.h"
#include "definitions/batch_request.h"
#include "definitions/define_settings.h"
#include "definitions/plugin_table.h"
#include "definitions/plugin_tool_state.h"
#include "definitions/run_log.h"
#include "definitions/settings_records.h"
#include "definitions/settings_values.h"
#include "definitions/tool_table.h"
#include "definitions/ttl_reader.h"
#include "nc/modal_state.h"
#include "nc/nc_source.h"
#include "nc/plugin_tool_loaders.h"
#include "nc/program_prescan.h"
#include "nc/program_statistics.h"
#include "nc/reader_plugin.h"
#include "nc/run_messages.h"
#include "nc/run_state.h"
#include "nc/subprogram_scan.h"
#include "platform/diagnostics.h"
#include "platform/shell/menus.h"
#include "platform/shell/message_ids.h"
#include "platform/shell/messages.h"
#include "platform/shell/windows.h"
#include "platform/switches.h"
#include "view/drawing_resources.h"
#include "view/nc_panel.h"
#include "workpiece/height_grid.h"
#include "workpiece/machine_position.h"

// Makes an NC program the current one and, where wanted, lays out a block around it. A selection
// takes a stored name or asks with the dialog, sets the path and its reader, renews the tools,
// enables the program commands and builds the sub-program index; the workpiece comes last, because
// its size is taken from a pre-scan of that program. Failures travel through
// nc_modal_state.error_code, which a found or chosen program sets back to 0 and the block
// definition tests after the pre-scan.
NcSelection nc_selection;

namespace {

constexpr const char* CAPTION = "KIRNEX2000";

// The commands a selected program makes available.
constexpr MenuCommand PROGRAM_COMMANDS[] = {
    CMD_REPORT,   CMD_EDIT_NC,      CMD_RUN_REAL,  CMD_RUN_SKIP,    CMD_RUN_RESULT,
    CMD_TIP_PATH, CMD_COMMAND_PATH, CMD_FAST_SKIP, CMD_FAST_RESULT, CMD_RUN_OPTIMIZE,
};

// The first reader plug-in whose suffixes end the name reads the program, else the
// built-in reader.
void choose_reader_for(const std::string& path) {
    const PluginTable& t = plugin_table;
    int reader = ACTIVE_READER_BUILT_IN;
    // The search goes on only while reader is negative, so the built-in value has to be negative
    // and the first match wins: with matching suffixes at 1 and 3, the loop ends with reader 1.
    for (int i = 0; i < t.reader_count && i < PLUGIN_MAX_MODULES && reader < 0; ++i) {
        if (file_has_suffix(t.reader_modules[i] != nullptr, path, t.reader_suffixes[i])) reader = i;
    }
    use_reader_plugin(reader);
}

// A stored name that is found nowhere (or whose program-folder copy was declined): the NC
// error, the report, and the end of a batch run that cannot go on without it.
void fail_missing_program(platform::WindowId window, const std::string& name, bool report) {
    BatchRequest& r = batch_request;
    nc_modal_state.error_code = NC_ERROR_PROGRAM_MISSING;
    if (report) {
        // Runs of mode 5 or more have nobody to answer a message box, so the error goes to the run
        // log and the diagnostics, and the window is asked to close.
        if (r.run_mode >= 5 || r.report_variant >= 5) {
            write_run_log_entry(
                name, ui_text(" - The NC data does not exist.", " - NCデータが存在しません"));
            write_diagnostic_line(name,
                                  ui_text("The NC data does not exist.", "NCデータが存在しません"));
            request_main_window_close(window);
        } else {
            show_work_message(
                window, ui_text("The NC data does not exist.", "NCデータが存在しません"), name);
        }
    }
    // With file_given cleared, the next selection opens the dialog instead of looking for the same
    // name again, unless the batch request supplies a name.
    main_window_state.file_given = 0;
    r.run_mode = -1;
}

// Looks up the stored name; returns 1 with nc_source.nc_path set.
int take_stored_program(platform::WindowId window, const std::string& name) {
    std::string found;
    const int where = locate_data_file(settings.folders.nc_dir, name, ".NC", found);
    if (where == DATA_FILE_MISSING) {
        fail_missing_program(window, name, true);
        return 0;
    }
    // The user has just declined this copy, so no message follows, but the error code and the end
    // of the run mode are set as for a missing file.
    if (where == DATA_FILE_PROGRAM_SIDE && !accept_program_side_file(window)) {
        fail_missing_program(window, name, false);
        return 0;
    }
    set_nc_path(found);
    choose_reader_for(found);
    nc_modal_state.error_code = 0;
    // file_given is still set at this point; select_nc_command clears it only after this lookup
    // has succeeded.
    if (main_window_state.file_given && !batch_mode) platform::set_foreground_window(window);
    return 1;
}

// Tools that the previous program brought through plug-ins give way to the tool file; the
// new program's own tool, when the NC-comment plug-in finds one in it, comes next.
void renew_program_tools() {
    PluginToolState& p = plugin_tool_state;
    p.file_tool_loaded = 0;
    if (p.plugin_tool_active) {
        p.plugin_tool_active = 0;
        // Slot 0 is emptied before the tool file is read, so that the arbor and length of the
        // previous program's tool cannot remain where the file supplies none.
        if (is_tool_slot(0)) {
            tool_table.tool_arbors[0] = ArborProfile{};
            tool_table.tool_lengths[0] = ToolLength{};
        }
        read_ttl_file();
    }
    if (plugin_table.nccom_module && p.nccom_enabled) load_nccom_file_tool_data();
    show_tools_in_use();
}

void enable_program_commands() {
    for (MenuCommand id : PROGRAM_COMMANDS) {
        platform::enable_menu_item(main_window_state.main_menu, id, platform::MenuBy::command,
                                   true);
    }
}

// Steps 9 and 10 of the selection: whether the workpiece is defined from the program.
bool should_define_workpiece(platform::WindowId window, MenuCommand id) {
    const BatchRequest& r = batch_request;
    // Questions are asked only without a run mode of 1 or more and without a report variant. In
    // the other cases define stays false unless one of the two batch conditions at the end sets
    // it.
    const bool interactive = r.run_mode < 1 && r.report_variant == 0;
    bool define = false;
    if (interactive) {
        const bool has_work = workpiece_exists() != 0;
        if (id == CMD_SELECT_NC) {
            if (!has_work) {
                define = ask_work_question(window,
                                           ui_text("Is the most suitable work set?",
                                                   "最適な被切削材をセットしますか？"),
                                           CAPTION) != 0;
                if (!define)
                    show_work_message(
                        window, ui_text("Please Load Work.", "被切削材をLOADして下さい"), CAPTION);
            } else if (nc_selection.nc_ready == NC_SELECTED_AGAIN) {
                // The kept workpiece still carries line tags of the program selected before; left
                // in place, they would be taken for lines of the new one. The test relies on
                // nc_ready having been advanced before this call.
                clear_line_number_layer();
            }
        } else if (has_work) {
            define =
                ask_work_question(
                    window, ui_text("Do you update the work?", "被切削材を更新してよいですね？"),
                    CAPTION) != 0;
            // The block from the program replaces the loaded workpiece, so the path of the old
            // file must no longer stand for it.
            if (define) work_file_paths.workpiece_path.clear();
        } else {
            define = true;
        }
    }
    if (batch_mode && r.nc_given && r.block_given) define = true;
    // A run mode of 1 or more needs a workpiece and gets one without a question, even if one
    // exists already.
    if (r.run_mode >= 1) define = true;
    return define;
}

}  // namespace

void reset_nc_selection() {
    nc_selection = NcSelection{};
}

int run_data_check_prescan() {
    // Kind 1 holds only for this one pre-scan and is taken back at once, so that later scans do
    // not run in data-check mode.
    program_statistics.prescan_kind = 1;
    prescan_nc_program(main_window_state.main_window);
    program_statistics.prescan_kind = 0;
    // The block is laid out around the program, with the tool back at its start.
    for (int a = 0; a < 3; ++a) {
        machine_position.program_position[a] = run_state.start_position[a];
        machine_position.work_offset[a] = run_state.start_work_offset[a];
    }
    const int error = nc_modal_state.error_code;
    if (error > 0) {
        const BatchRequest& r = batch_request;
        const std::string& path = nc_source.nc_path;
        // For example, NC error 5 is reported as message 105.
        const int code = 100 + error;  // NC errors are reported as message 100 + code
        if (r.run_mode >= 5 || r.report_variant >= 5) {
            open_run_log();
            write_run_log_line(path);
            report_nc_error(main_window_state.main_window, 1, path, code);
            append_run_log("\n");
            close_run_log();
        } else {
            report_nc_error(main_window_state.main_window, 0, path, code);
        }
    }
    // The result is 1 after an NC error too, so a caller has to test nc_modal_state.error_code
    // before it uses the extents.
    return 1;
}

int define_work_from_program(platform::WindowId window) {
    // Run mode 1 is used up here; should_define_workpiece has read it by then when the call comes
    // from a selection.
    if (batch_request.run_mode == 1) batch_request.run_mode = -1;
    set_cursor(CURSOR_WAIT);
    enable_workpiece_menus(main_window_state.main_menu);
    BlockBox box;
    const bool scanned = run_data_check_prescan() != 0;
    if (scanned) {
        // The pre-scan has just put the program's start position and offset into machine_position,
        // so the start is remembered before the work offset is reset.
        remember_start_position();
        reset_work_offset();
    }
    // The tests run from left to right, so extents are turned into a box only after a pre-scan
    // without an error. The box is a local until all of them pass, which leaves block_box
    // unchanged on failure.
    if (!scanned || nc_modal_state.error_code > 0 ||
        !program_block_from_extents(program_statistics, define_settings.work_margin, box)) {
        // Each way out after the wait cursor was set has to restore the cursor of the current
        // mouse tool.
        set_default_cursor(pending::mode_cursor_on(), main_window_state.mouse_tool);
        return 0;
    }
    block_box = box;
    if (lay_out_new_block() != BLOCK_LAID_OUT) {
        report_memory_over(window);
        set_default_cursor(pending::mode_cursor_on(), main_window_state.mouse_tool);
        return 0;
    }
    // The backup is taken while the block is still uncut.
    backup_model();
    show_new_workpiece(window);
    play_work_sound("workset.wav");
    refresh_marks_and_title(window);
    set_default_cursor(pending::mode_cursor_on(), main_window_state.mouse_tool);
    return 1;
}

int refuse_without_program(platform::WindowId window) {
    if (!nc_source.nc_path.empty()) return 0;
    show_work_message(window, ui_text("No NC program is selected.", "NCデータが選択されていません"),
                      "KIRNEX");
    batch_request.command_result = 0;
    return 1;
}

void select_nc_command(platform::WindowId window, platform::WParam wparam, platform::LParam) {
    const MenuCommand id = static_cast<MenuCommand>(platform::lo_word(wparam));
    const BatchRequest& r = batch_request;
    bool chosen = true;
    if (r.nc_given || main_window_state.file_given) {
        // A name from the batch request goes before a dropped file's name when both are given.
        const std::string name = r.nc_given ? r.nc_file : nc_source.nc_path;
        // A failed lookup ends the command here, so nc_ready, the tools and the sub-program index
        // stay those of the previous selection.
        if (!take_stored_program(window, name)) return;
    } else {
        const std::string pattern = settings_text("NCdata", "Target_NCfile", "*.NC");
        std::string path;
        chosen = choose_nc_program_file(window, pattern, path) != 0;
        if (chosen) {
            set_nc_path(path);
            choose_reader_for(path);
            nc_modal_state.error_code = 0;
        }
    }
    reset_nc_line_counters();
    renew_program_tools();
    // A cancelled dialog leaves here with the path, the reader and nc_ready unchanged; the line
    // counters and the tools have been renewed by then.
    if (!chosen) return;

    enable_program_commands();
    nc_pane.mode = NC_PANE_SELECTED;
    // The first selection takes nc_ready from 0 to 1, the second from 1 to 2, and later ones keep
    // 2. This has to come before should_define_workpiece, which tells a repeated selection by it.
    nc_selection.nc_ready =
        nc_selection.nc_ready == NC_NOT_SELECTED ? NC_SELECTED_FIRST : NC_SELECTED_AGAIN;
    main_window_state.file_given = 0;
    if (!batch_mode && window != 0) update_main_title(window);
    build_subprogram_index();

    const bool workpiece_given =
        r.model_given || r.control_point_given || main_window_state.dropping;
    // When the workpiece comes from elsewhere, the left operand is already false and the user is
    // not asked about it.
    if (!workpiece_given && should_define_workpiece(window, id)) define_work_from_program(window);
    if (!batch_mode && settings.exec_editor.select_open && window != 0)
        platform::send_message(window, platform::WM_COMMAND,
                               static_cast<platform::WParam>(CMD_EDIT_NC), 0);
}
