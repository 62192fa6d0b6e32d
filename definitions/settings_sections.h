// Readers of the settings file's sections other than [Define] and [Table], each filling
// its part of the settings records from settings.location.settings_path. read_settings
// calls them in its fixed order; tests call them one by one.
#pragma once

// [DMFdata]: workpiece folder, save and data levels, STL and bottom filters, value type,
// the initial block (not when the command line gave one), the basic model, share mode.
void read_dmfdata_section();

// [NCdata]: the NC folder.
void read_ncdata_section();

// [OUTPUTdata]: log, check-log and report folders, suffix, create and naming modes.
void read_outputdata_section();

// [Optimize]: the optimised NC and cut-data settings.
void read_optimize_section();

// [ExecEditor]: the editor command and its options; the editor plug-in may rewrite the
// command and the argument template.
void read_exec_editor_section();

// [ExecSelf]: the arguments for starting another instance.
void read_exec_self_section();

// [Mouse]: the view-moving button and the wheel direction.
void read_mouse_section();

// [Save]: the exit-write switches, the window place (not when the command line gave one),
// the show state and the companion switches, as profile integers.
void read_save_section();

// [Sync]: instance synchronisation.
void read_sync_section();
