// The check and grey marks of the main menu. update_menu_marks shows the settings as check
// marks and can be called at any time (it is idempotent). The greying during a run and the
// enabling once a workpiece exists address items by command id, and whole menus by the
// command they hold, so plug-in items inserted at run time never shift a mark onto the
// wrong item.
#pragma once

#include "platform/shell/shell_types.h"

// Sets every mark that depends on settings, and the run's pause-on-check flag; greys the
// commands that wait for their dialog.
void update_menu_marks(platform::MenuId menu);

// Greys what must not run while a run is paused: NC selection and report, the workpiece
// loads, definitions and edits (with the model-modification plug-ins), the tool radius
// offsets and the whole setting-files menu; then redraws the menu bar.
void disable_menus_during_run(platform::WindowId window, platform::MenuId menu);
// Enables the same items again (a model-modification plug-in only when it can modify, a
// command that waits for its dialog never).
void enable_menus_after_run(platform::WindowId window, platform::MenuId menu);

// Enables the commands that need a workpiece, by the current colour mode, retention level
// and reference model.
void enable_workpiece_menus(platform::MenuId menu);

// The popup item (parent menu and position) whose submenu holds the command; returns 1
// when found.
int find_popup_holding(platform::MenuId menu, int command, platform::MenuId& parent, int& position);
