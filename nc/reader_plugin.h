// The move record that an NC reader plug-in fills through its KXREADPATH entry, used in
// place of NC text while a reader plug-in supplies the program. The text buffers have
// the fixed sizes of the plug-in interface.
#pragma once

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

// One KXREADPATH call of the active reader plug-in into reader_registers; more := its
// "more" flag (0 at the end of the path, and whenever no plug-in is bound).
void read_reader_path(int& more);

// The same call with other destinations for the end point and the type (NC line search
// and NC panel).
void read_reader_path2(int& more, double end[3], int& type);
