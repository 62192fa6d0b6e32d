// The move record that an NC reader plug-in fills through its KXREADPATH entry, used in
// place of NC text while a reader plug-in supplies the program, and the choice of that
// plug-in. The text buffers have the fixed sizes of the plug-in interface and are always
// zero-terminated after a call.
#pragma once

#include "definitions/plugin_table.h"

constexpr int READER_TEXT_SIZE = 800;
constexpr int READER_TEXT2_SIZE = 32;

struct ReaderRegisters {
    int active = 0;                    // 1 while a reader plug-in delivers the current program
    int has_total_block = 0;           // 1 when the plug-in exports KXREADTOTALBLOCK
    int line = 0;                      // NC line the plug-in reported, 0 when none
    int type = 0;                      // move type; 1000 + n is a change to tool n
    double start[3] = {};              // mm, not used by the interpreter
    double end[3] = {};                // mm
    double centre[3] = {};             // mm
    int plane = 17;                    // plane code of an arc
    double feed = 0.0;                 // mm/min
    char text[READER_TEXT_SIZE] = {};  // shown by the run drivers
    char text2[READER_TEXT2_SIZE] = {};
    int more = 0;  // 0 at the end of the path
};

extern ReaderRegisters reader_registers;

// Makes reader module index (0..2) the source of the current NC program, or the built-in
// text reader for ACTIVE_READER_BUILT_IN (also for an index with no module loaded): sets
// plugin_table.active_reader and the registers' active and has_total_block flags.
void use_reader_plugin(int index);

// The entries of the reader plug-in in use; null while the built-in reader is in use.
const ReaderEntries* active_reader_entries();

// One KXREADPATH call of the active reader plug-in into reader_registers (the reported
// line is 0 unless the plug-in gives one); more := its "more" flag (0 at the end of the
// path, and whenever no plug-in with KXREADPATH is in use).
void read_reader_path(int& more);

// The same call with other destinations for the end point and the type (NC line search
// and NC panel); the other values still go to reader_registers.
void read_reader_path2(int& more, double end[3], int& type);
