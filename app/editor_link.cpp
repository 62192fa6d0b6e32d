// The external editor link; see editor_link.h.
#include "app/editor_link.h"

#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "app/progress_box.h"
#include "app/workpiece_commands.h"
#include "definitions/plugin_host.h"
#include "definitions/plugin_table.h"
#include "definitions/settings_records.h"
#include "nc/nc_source.h"
#include "nc/run_hooks.h"
#include "nc/run_shell_hooks.h"
#include "platform/shell/file_dialogs.h"
#include "platform/shell/shell_open.h"
#include "platform/switches.h"
#include "workpiece/file_utils.h"

// Starts the user's editor on the NC program and keeps in editor_link what later calls need to
// know about it. open_nc_in_editor settles the editor's kind, builds the arguments, starts the
// process and then lets the plug-in look for the window. The flags it leaves, window_found and
// line_jump_supported, gate the two hooks that install_editor_link_hooks gives to the run, and
// these pass lines and progress positions on to the plug-in's entries. Other documents take the
// shorter way through open_document_in_editor, which leaves editor_link alone.
EditorLink editor_link;

namespace {

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// 1 when program ends in word, or in word and four more characters (an extension).
bool names_editor(const std::string& program, const std::string& word) {
    // For "Maruo.exe" and "maruo" the first round compares "o.exe" and fails; the second skips the
    // last four characters and matches. What these four are is not checked, and folders before the
    // name do no harm.
    const std::string p = lower(program);
    for (std::size_t extra : {std::size_t{0}, std::size_t{4}}) {
        if (p.size() >= word.size() + extra &&
            p.compare(p.size() - word.size() - extra, word.size(), word) == 0)
            return true;
    }
    return false;
}

// 1 when program can be started: an executable file at its path, or on the PATH.
bool program_exists(const std::string& program) {
    // An empty name must stop here: joined to a folder it would leave just the folder, which
    // passes the X_OK test.
    if (program.empty()) return false;
    if (program.find('/') != std::string::npos) return access(program.c_str(), X_OK) == 0;
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    // The <= lets an empty last entry be visited: with "/bin:" the second round starts at 5, the
    // size, and searches the current folder, as an empty PATH entry means.
    while (start <= folders.size()) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        std::string folder = folders.substr(start, end - start);
        if (folder.empty()) folder = ".";
        if (access((folder + "/" + program).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

bool still_running(pid_t process) {
    if (process <= 0) return false;
    // Ended children are reaped first, so that the list searched below is up to date.
    platform::reap_children();
    const auto& c = platform::shell_exec_state.children;
    return std::find(c.begin(), c.end(), process) != c.end();
}

// The argument template of the kind: the default "%1" (any two-character template) gets
// the kind's line-jump option.
std::string option_template(int kind, const std::string& option) {
    if (option.size() != 2) return option;
    if (kind == EDITOR_KIND_HIDEMARU || kind == EDITOR_KIND_K2EDITOR) return "/j%2 %1";
    if (kind == EDITOR_KIND_TERAPAD) return "/j=%2 %1";
    return option;
}

void replace_all(std::string& text, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text, so a path that itself contains "%1" is not
    // replaced again and the loop ends.
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

int reading_position() {
    return static_cast<int>(progress_done());
}

bool cursor_linked() {
    return editor_link.window_found && editor_link.line_jump_supported;
}

void run_editor_line(int line, int, int jump) {
    if (!cursor_linked()) return;
    // A nonzero jump moves straight to the line; otherwise the cursor just follows the reading.
    if (jump)
        editor_goto_line(editor_link.editor_kind, line, reading_position());
    else
        editor_follow_line(editor_link.editor_kind, line, reading_position());
}

void run_editor_goto_line(int line) {
    editor_jump_to_line(line, reading_position());
}

// Opens path with the desktop's program after the editor was not found; `what` names the
// file for the user (English, Japanese).
int open_with_desktop(platform::WindowId owner, const std::string& program, const std::string& path,
                      const char* what_en, const char* what_ja) {
    // Opened before the message is built, because the text says whether that worked.
    const bool opened = platform::shell_open(path) != 0;
    const std::string text =
        english_ui
            ? "The editor \"" + program + "\" was not found." +
                  (opened ? std::string(" ") + what_en + " is opened with the desktop's program."
                          : "")
            : "エディター「" + program + "」が見つかりません。" +
                  (opened ? std::string(what_ja) + "を既定のプログラムで開きます" : "");
    show_work_message(owner, text, ui_text("Editor", "エディター"));
    return opened ? 1 : 0;
}

}  // namespace

void reset_editor_link_state() {
    // Forgets the process and the started flag as well, so an editor still open no longer counts
    // as running.
    editor_link = EditorLink{};
    editor_link.editor_kind = settings.exec_editor.editor_kind;
}

int classify_editor_program(const std::string& program, int current) {
    if (names_editor(program, "maruo") || names_editor(program, "hidemaru"))
        return EDITOR_KIND_HIDEMARU;
    if (names_editor(program, "terapad")) return EDITOR_KIND_TERAPAD;
    if (names_editor(program, "k2editor")) return EDITOR_KIND_K2EDITOR;
    if (names_editor(program, "notepad")) return EDITOR_KIND_OTHER;
    return current;
}

int editor_supports_line_jump(int kind) {
    if (plugin_table.editor_entries.jump) return 1;
    // Relies on the three listed kinds having consecutive numbers.
    return kind >= EDITOR_KIND_HIDEMARU && kind <= EDITOR_KIND_K2EDITOR ? 1 : 0;
}

// The ranges do not join up: 0..15 give 145..160, 16..30 give 205..219 and 31..80 give 234..283,
// so -1 gives the same command as 80.
int editor_macro_command_id(int n, int previous) {
    if (n == -1) return 283;
    if (n < -1) return previous;
    if (n <= 15) return n + 145;
    if (n <= 30) return n + 189;
    if (n <= 80) return n + 203;
    return previous;
}

std::string jump_macro_path(const std::string& program, const std::string& macro_name) {
    const std::string name = to_slash_path(macro_name);
    if (name.find('/') != std::string::npos) return name;
    // The name is appended without a separator, so folder_of_path has to keep the closing slash.
    return platform::folder_of_path(to_slash_path(program)) + name;
}

int write_jump_macro(int kind, int line) {
    if (kind != EDITOR_KIND_HIDEMARU) return 0;
    const ExecEditorSettings& s = settings.exec_editor;
    const std::string path = jump_macro_path(s.exec_program, s.exec_macro_name);
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (f == nullptr) return 0;
    const int written = std::fprintf(f, "moveto 0,%d;\n", std::max(line, 1) - 1);
    // The result of fclose counts because buffered text may fail to reach the disk only then.
    return std::fclose(f) == 0 && written > 0 ? 1 : 0;
}

std::vector<std::string> editor_arguments(const std::string& option_template,
                                          const std::string& nc_path, int line) {
    std::vector<std::string> args;
    std::size_t start = 0;
    while (start < option_template.size()) {
        const std::size_t end = std::min(option_template.find(' ', start), option_template.size());
        std::string piece = option_template.substr(start, end - start);
        // Several blanks in a row give empty pieces, which are not passed on as arguments.
        if (!piece.empty()) {
            replace_all(piece, "%2", std::to_string(line));
            replace_all(piece, "%1", nc_path);
            args.push_back(piece);
        }
        start = end + 1;
    }
    return args;
}

int open_nc_in_editor(platform::WindowId owner) {
    const std::string path = nc_source.nc_path;
    EditorLink& e = editor_link;
    if (path.empty()) return 0;
    if (still_running(e.editor_process) &&
        strncasecmp(e.opened_file.c_str(), path.c_str(), path.size()) == 0)
        return 0;
    const ExecEditorSettings& s = settings.exec_editor;
    // With -1 as the current kind, a program that is not recognised shows as negative, and the
    // kind already set, such as the plug-in's 99, is kept.
    const int named = classify_editor_program(s.exec_program, -1);
    if (named >= 0) {
        e.editor_kind = named;
        if (plugin_table.editor_module) reset_editor_link();
    }
    if (e.editor_kind == EDITOR_KIND_HIDEMARU) {
        e.macro_command_id = editor_macro_command_id(s.exec_macro_no, e.macro_command_id);
        // Written before the start, so the macro file is in place when the editor comes up; it
        // points at the first line.
        write_jump_macro(e.editor_kind, 1);
    }
    const int line = std::max(nc_source.main_line, 1);
    const std::vector<std::string> args =
        editor_arguments(option_template(e.editor_kind, s.exec_option), path, line);
    // The old link is cleared before the start, so a failed one leaves no process and an unlinked
    // cursor.
    e.editor_process = 0;
    e.window_found = 0;
    e.line_jump_supported = editor_supports_line_jump(e.editor_kind);
    if (!program_exists(s.exec_program) ||
        !platform::start_program(s.exec_program, args, std::string(), &e.editor_process)) {
        // When the program is not found, editor_process stays 0, so the running check above does
        // not hold back a repeated command.
        if (!open_with_desktop(owner, s.exec_program, path, "The NC data", "NCデータ")) return 0;
    }
    // Reached after the desktop's program has opened the file too, so that also counts as started.
    e.started = 1;
    e.opened_file = path;
    if (plugin_table.editor_entries.find_window)
        plugin_table.editor_entries.find_window(path.c_str(), &e.window_found);
    return 1;
}

int open_document_in_editor(platform::WindowId owner, const std::string& program,
                            const std::string& document) {
    if (program_exists(program) && platform::start_program(program, {document})) return 1;
    return open_with_desktop(owner, program, document, "The file", "ファイル");
}

void editor_goto_line(int, int line, int position) {
    const EditorEntries& p = plugin_table.editor_entries;
    // The jump2 entry is preferred and gets the progress position; jump gets the line number. Both
    // receive the address of a parameter, valid only during the call.
    if (p.jump2)
        p.jump2(&position);
    else if (p.jump)
        p.jump(&line);
}

void editor_jump_to_line(int line, int position) {
    if (cursor_linked()) editor_goto_line(editor_link.editor_kind, line, position);
}

void editor_follow_line(int, int line, int position) {
    const EditorEntries& p = plugin_table.editor_entries;
    if (line == 1 && p.top)
        p.top();
    else if (p.down2)
        p.down2(&position);
    else if (p.down)
        p.down(&line);
}

void close_editor_window(int) {
    if (plugin_table.editor_entries.exit) plugin_table.editor_entries.exit();
    // Cleared even without an exit entry; from here on cursor_linked fails and the run's hooks do
    // nothing.
    editor_link.window_found = 0;
}

int editor_was_started() {
    return editor_link.started;
}

void install_editor_link_hooks() {
    editor_link.editor_kind = settings.exec_editor.editor_kind;
    nc_run_hooks.editor_line = run_editor_line;
    run_shell_hooks.editor_goto_line = run_editor_goto_line;
}

void edit_nc_command(platform::WindowId window, platform::WParam, platform::LParam) {
    // The reader is checked only here; open_nc_in_editor itself refuses just an empty path.
    if (nc_source.nc_path.empty() || plugin_table.active_reader != ACTIVE_READER_BUILT_IN) return;
    open_nc_in_editor(window);
}
