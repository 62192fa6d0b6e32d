// Holder (arbor) profiles: the value lists of the ARBOR, ARBOR2 and ARBOR3 keywords, which
// the tool file and the arbor file write alike, and the arbor file reader. An arbor file
// describes one holder on its first line that begins with a keyword; everything after it
// is ignored. A profile that could not be read is left cleared (defined 0).
#pragma once

#include <string>

#include "workpiece/tool_records.h"

// Reads the values of a holder of kind ARBOR_KIND_* from the line, starting with the first
// diameter at the first number start at or after pos; every further value follows a ",".
// Sets kind, count, diameters, lengths and flags (flags 0 for ARBOR and ARBOR2); does not
// touch `defined`. At most 10 sections are taken.
void read_arbor_values(int kind, int& pos, const char* line, ArborProfile& profile);

// Reads the arbor file `name` into `profile`. A name without a folder is first completed
// in place with the tool file's folder. When `profile` is the tool table's default holder,
// the file's time and watch state are recorded in the arbor entry of definition_files.
void read_atl_file(std::string& name, ArborProfile& profile);
