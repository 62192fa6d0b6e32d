// The external editor link: the NC program opened in the user's text editor, and, where
// the editor plug-in (kxeditor) finds the editor's window, the editor's cursor following
// the line a run reads and jumping to the line where it stopped. Editors start by argument
// vector: the argument template ([ExecEditor] EXEC_OPTION) is split at blanks before "%1"
// (the NC path) and "%2" (the line) are put in, so a path is always one argument and
// nothing in it is ever interpreted. When the configured editor cannot be started, the
// file opens with the desktop's program for it and the user is told which editor was not
// found. The editor families driven by their own window messages (Hidemaru/Maruo, TeraPad,
// K2Editor) are started with their line-jump argument and jump macro; their windows are
// never searched for and no message is sent to them, so without the plug-in the cursor
// does not follow a run.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/shell/shell_types.h"

constexpr int EDITOR_KIND_OTHER = 0;     // Notepad and every editor not listed below
constexpr int EDITOR_KIND_HIDEMARU = 1;  // Hidemaru or Maruo
constexpr int EDITOR_KIND_TERAPAD = 2;
constexpr int EDITOR_KIND_K2EDITOR = 3;
// EDITOR_KIND_PLUGIN (99, settings_records.h): the editor plug-in drives the editor.

struct EditorLink {
    int editor_kind = EDITOR_KIND_OTHER;
    int window_found = 0;         // the plug-in found the editor's window after the start
    int line_jump_supported = 0;  // the kind or the plug-in can move to a line
    int macro_command_id = 283;   // kind 1: the editor command that runs the jump macro
    std::string opened_file;      // the NC path the editor was started for
    pid_t editor_process = 0;     // the editor started last (0: none, or the desktop's)
    int started = 0;              // an editor was started since the program began
};

extern EditorLink editor_link;

// Starts from the settings' kind (99 with the plug-in's rewrite).
void reset_editor_link_state();

// The kind EXEC_PROGRAM names by its end (compared without case, each name also with a
// four-character extension after it): "maruo" and "hidemaru" 1, "terapad" 2, "k2editor" 3,
// "notepad" 0; any other program keeps current.
int classify_editor_program(const std::string& program, int current);

// 1 when the editor plug-in has KXEDITORJUMP, or kind is 1, 2 or 3.
int editor_supports_line_jump(int kind);

// The macro command for EXEC_MACRO_NO n: -1 gives 283, up to 15 n + 145, 16..30 n + 189,
// 31..80 n + 203; any other n keeps previous.
int editor_macro_command_id(int n, int previous);

// Where the jump macro goes: EXEC_MACRO_NAME when it names a folder, else beside the
// editor program.
std::string jump_macro_path(const std::string& program, const std::string& macro_name);

// Kind 1 only: writes the jump macro "moveto 0,<line - 1>;" and a line feed (line 0 taken
// as 1). Returns 1 when written; a file that cannot be written is skipped (0).
int write_jump_macro(int kind, int line);

// The editor's arguments: template split at blanks, then "%1" := nc_path, "%2" := line in
// each piece.
std::vector<std::string> editor_arguments(const std::string& option_template,
                                          const std::string& nc_path, int line);

// Opens the current NC program in the configured editor (command 32813). Does nothing when
// the editor started for this program is still running. Returns 1 when an editor or the
// desktop's program was started.
int open_nc_in_editor(platform::WindowId owner);

// Opens document (a definition file, a log) in program as its one argument, so a blank or
// a quote in the name needs no quoting. A program that cannot be started leaves the
// document to the desktop's program and tells the user which editor was missing. Returns
// 1 when a program was started.
int open_document_in_editor(platform::WindowId owner, const std::string& program,
                            const std::string& document);

// Makes the editor show line (position: the progress counter of the reading) through the
// plug-in's KXEDITORJUMP2 or KXEDITORJUMP.
void editor_goto_line(int kind, int line, int position);

// editor_goto_line while the editor's cursor is linked (the plug-in found the window and
// the kind can jump); does nothing otherwise.
void editor_jump_to_line(int line, int position);

// Moves the editor's cursor along while lines are read: KXEDITORTOP for line 1, else
// KXEDITORDOWN2 with the progress counter or KXEDITORDOWN with the line.
void editor_follow_line(int kind, int line, int position);

// KXEDITOREXIT of the plug-in (at exit with [ExecEditor] CLOSE END). Editors the program
// started itself are left open: they may hold unsaved work.
void close_editor_window(int kind);

// 1 when an editor was started since the program began.
int editor_was_started();

// Fills the run's editor hooks: the cursor follows and jumps only while window_found and
// line_jump_supported are set.
void install_editor_link_hooks();

// 32813: only with an NC program selected and the built-in reader in use.
void edit_nc_command(platform::WindowId window, platform::WParam wparam, platform::LParam lparam);
