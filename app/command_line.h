// The command line: the input files of a run and the work to do without the user. It is
// parsed once at start-up, before the settings file is read, into batch_request and a few
// start-up values of other records (block_box, model_rotation, the control point and the
// difference-painting keys of define_settings, the window place of settings.save).
// Options start with "-"; "/" starts one too, but only where the argument holds no further
// "/", so "/data/part.nc" is always a file name. Nothing is reported while parsing except
// a refused shortcut: a missing file is found missing by the command that uses it. The
// ".INI" that -I appends takes the spelling of an existing file whose suffix differs only
// in case ("-Iother" finds "other.ini").
#pragma once

#include <string>

// The loaded plug-ins whose names the command line recognises, by plug-in number 1..3
// (index 0..2); an empty text means the plug-in is not loaded. The plug-in loader fills
// it before the command line is parsed.
struct CommandLinePlugins {
    std::string loader_suffixes[3];   // model loaders: ";"-separated suffixes (".ABC;.DEF")
    std::string saver_suffixes[3];    // model savers: ";"-separated suffixes
    std::string modifier_modules[3];  // model modifiers: module base names ("kxmod1")
};

extern CommandLinePlugins command_line_plugins;

// Forgets every loaded plug-in name.
void reset_command_line_plugins();

// Parses the command-line text (everything after the program's own name) into
// batch_request and the start-up values named above, then applies the final rules (an
// operation excludes a run, conversions, report variants, batch_pending) and sets the
// process-wide batch switch from batch_request.batch_mode. No result.
void parse_command_line(const std::string& text);

// The command-line text for parse_command_line from the process arguments argv[1..argc-1],
// joined by blanks. An argument that holds a blank and does not start an option is put in
// double quotes so it stays one file name; option arguments are passed as they are.
std::string command_line_text(int argc, const char* const* argv);

// 1 when name ends, compared without case, in one of the ";"-separated suffixes of list;
// 0 for an empty list or name.
int file_has_suffix_in_list(const std::string& name, const std::string& list);
