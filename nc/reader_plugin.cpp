// Calls into the NC reader plug-in in use. The plug-in writes straight into the move
// record; its texts are terminated again afterwards, so a plug-in that fills a buffer to
// its end cannot make a reader run past it.
#include "nc/reader_plugin.h"

#include "definitions/plugin_host.h"

ReaderRegisters reader_registers;

void use_reader_plugin(int index) {
    PluginTable& t = plugin_table;
    const bool usable = index >= 0 && index < t.reader_count && index < PLUGIN_MAX_MODULES &&
                        t.reader_modules[index] != nullptr;
    t.active_reader = usable ? index : ACTIVE_READER_BUILT_IN;
    reader_registers.active = usable ? 1 : 0;
    reader_registers.has_total_block =
        (usable && t.reader_entries[index].total_block != nullptr) ? 1 : 0;
}

const ReaderEntries* active_reader_entries() {
    const PluginTable& t = plugin_table;
    const int i = t.active_reader;
    if (!reader_registers.active || i < 0 || i >= PLUGIN_MAX_MODULES || !t.reader_modules[i])
        return nullptr;
    return &t.reader_entries[i];
}

namespace {

void call_reader_path(int& more, double end[3], int& type) {
    ReaderRegisters& r = reader_registers;
    const ReaderEntries* e = active_reader_entries();
    more = 0;
    r.more = 0;
    if (!e || !e->path) return;
    r.line = 0;
    e->path(&r.line, &type, r.start, end, r.centre, &r.plane, &r.feed, r.text, r.text2, &r.more);
    end_plugin_text(r.text, READER_TEXT_SIZE);
    end_plugin_text(r.text2, READER_TEXT2_SIZE);
    more = r.more;
}

}  // namespace

void read_reader_path(int& more) {
    call_reader_path(more, reader_registers.end, reader_registers.type);
}

void read_reader_path2(int& more, double end[3], int& type) {
    call_reader_path(more, end, type);
}
