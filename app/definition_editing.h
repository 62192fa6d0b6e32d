// The definition files opened in the editors that [ExecEditor] names for them, from the
// function keys and the controller pane: F1 the help (with Ctrl the settings file, after
// the note that edits take effect at the next start), F2 the tool file with its arbor file
// (with Ctrl the report template), F3 the controller definition, F4 the machine
// definition. Each file is handed to its editor as one argument.
#pragma once

#include "platform/shell/shell_types.h"

// Function key F<key> (1..4), Ctrl held or not.
void open_definition_in_editor(platform::WindowId window, int key, int ctrl);
