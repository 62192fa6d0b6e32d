// Reader of the machine definition (MTL) file named in definition_files.machine. It fills
// machine_definition, marks the current tool's attachment as none and records the file's
// time and watch state. Kept values (tool-change time, rapid speeds, accelerations, maximum
// feeds, attachment records, T format numbers, machine name) stay when the file does not
// give them; the ATC type, T format, initial attachment and attachment list are reset.
#pragma once

#include <string>

// Reads the machine definition. A file that does not open sets watch state -1 and keeps
// every value except the ATC type and T format, which are reset.
void read_mtl_file();

// Reads one line into machine_definition. Returns false when the line ends the reading
// (an eleventh ATTACHMENT line).
bool read_mtl_line(const std::string& line);
