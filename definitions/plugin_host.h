// The plug-in host: binds the optional plug-in modules at start-up, initialises them and
// inserts their menu items when the main window is created, calls their FREE entries when
// it is destroyed and releases them at the end. Modules are loaded only by absolute path
// from the program folder (never by a bare name, so a module beside the NC data or in the
// current folder never runs). A module that does not load, lacks its probe or a required
// entry, or that its INIT refuses, is silently not used. User-interface thread only.
#pragma once

#include <string>

#include "platform/shell/shell_types.h"

// Binds the modules of every kind into plugin_table and asks the accepted readers, loaders
// and savers for their suffixes (and the readers for their path colours); fills the
// settings reader's editor rewrite hooks. Called once, before the settings file is read.
// Modules come from plugin_table.module_folder, or the program folder when that is empty;
// a folder that is not absolute loads nothing.
void load_plugins();

// Gives window the keyboard focus, calls every bound module's INIT (a refusal releases
// the module), asks for the display names and inserts the simulator, modifier and NC-
// comment menu items into the menu bar `menu`. english_ui: 1 English texts, 0 Japanese.
void init_plugins(platform::WindowId window, platform::MenuId menu, int english_ui);

// Calls FREE of every module still loaded that has one (the editor link has none).
void free_plugins();

// Releases every module still loaded; every entry is absent afterwards.
void unload_plugins();

// Releases the editor-link module, forgets its entries (and the rewrite hooks) and reads
// [ExecEditor] EXEC_OPTION (default "%1") from the settings file again into
// settings.exec_editor.exec_option, undoing what KXEDITOREXECOPTION wrote.
void reset_editor_link();

// Zero-terminates a text buffer of size bytes that a plug-in filled (keeps what fits).
void end_plugin_text(char* text, int size);

// count limited to 0..size: the number of table entries a plug-in's count may claim.
int clamp_plugin_count(int count, int size);

// The folder plug-in modules are loaded from: plugin_table.module_folder, else the program
// folder; "" when neither is an absolute path.
std::string plugin_module_folder();
