// The definition files in their editors; see definition_editing.h.
#include "app/definition_editing.h"

#include <filesystem>
#include <string>

#include "app/editor_link.h"
#include "app/menu_command.h"
#include "app/workpiece_commands.h"
#include "definitions/data_file.h"
#include "definitions/definition_files.h"
#include "definitions/settings_records.h"
#include "nc/verification_report.h"
#include "platform/shell/message_ids.h"
#include "platform/shell/messages.h"
#include "platform/shell/windows.h"
#include "platform/switches.h"
#include "platform/system.h"

namespace {

using platform::WindowId;

// Opens path in editor; a file the program has no name for is refused with a message.
void open_named(WindowId window, const std::string& editor, const std::string& path) {
    // An empty name means that no such file is in use. The user is told so, and no editor is
    // started with an empty path.
    if (path.empty()) {
        show_work_message(
            window,
            ui_text("No file of this kind is in use.", "この種類のファイルは使用されていません"),
            ui_text("Editor", "エディター"));
        return;
    }
    open_document_in_editor(window, editor, path);
}

// Ctrl+F1, only with the main window in front: the settings are read at start-up alone.
void edit_settings_file(WindowId window) {
    // In batch mode, or with another window in front, the key does nothing at all; even the note
    // below is left out.
    if (batch_mode || platform::get_foreground_window() != window) return;
    show_work_message(window,
                      ui_text("Please reboot KIRNEX for reflection of setting after edit",
                              "編集後、設定を反映するにはKIRNEXを再起動して下さい。"),
                      ui_text("Editing INI-FILE", "初期設定ファイルの編集"));
    open_named(window, settings.exec_editor.ini_editor, settings.location.settings_path);
}

// The report template where the report reads it: the current folder, else the program's.
std::string report_template_path() {
    // The error_code overloads report failure through this variable instead of throwing. If the
    // current folder cannot be examined, the test is simply false and the program folder is used.
    std::error_code error;
    if (std::filesystem::is_regular_file(REPORT_TEMPLATE_NAME, error))
        return std::filesystem::absolute(REPORT_TEMPLATE_NAME, error).string();
    // Returned without testing that the file exists there.
    return join_path(platform::program_folder(), REPORT_TEMPLATE_NAME);
}

// The arbor file is opened only while its watch state is WATCH_READ, and before the tool file. The
// tool file is then tried in either case, so one key press can open two documents in the same
// editor. An empty tool name brings up the message of open_named even if the arbor file was
// opened.
void edit_tool_files(WindowId window) {
    const std::string& editor = settings.exec_editor.ttl_editor;
    const DefinitionFileEntry& arbor = definition_files.arbor;
    if (arbor.watch_state == WATCH_READ) open_named(window, editor, arbor.name);
    open_named(window, editor, definition_files.tool.name);
}

}  // namespace

// Ctrl makes a difference for keys 1 and 2 only; keys 3 and 4 ignore it, and a number outside 1 to
// 4 does nothing. Each path is read from the shared records at the moment of the key press, so the
// file opened is the one in use then.
void open_definition_in_editor(WindowId window, int key, int ctrl) {
    const ExecEditorSettings& e = settings.exec_editor;
    switch (key) {
        case 1:
            // Help is posted as a menu command rather than called, so this function returns before
            // it opens and the request passes through the command dispatcher like a click in the
            // menu.
            if (ctrl)
                edit_settings_file(window);
            else
                platform::post_message(window, platform::WM_COMMAND,
                                       platform::make_wparam(CMD_HELP, 0), 0);
            break;
        case 2:
            if (ctrl)
                open_named(window, e.def_editor, report_template_path());
            else
                edit_tool_files(window);
            break;
        case 3:
            open_named(window, e.ctl_editor, definition_files.controller.name);
            break;
        case 4:
            open_named(window, e.mtl_editor, definition_files.machine.name);
            break;
        default:
            break;
    }
}
