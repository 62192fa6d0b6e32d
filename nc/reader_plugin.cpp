// Calls into the NC reader plug-in. Until the plug-in host binds a reader, every call
// reports the end of the path, so a run with an active reader ends at once.
#include "nc/reader_plugin.h"

ReaderRegisters reader_registers;

void read_reader_path(int& more) {
    reader_registers.more = 0;
    more = 0;
}

void read_reader_path2(int& more, double end[3], int& type) {
    (void)end;
    (void)type;
    more = 0;
}
