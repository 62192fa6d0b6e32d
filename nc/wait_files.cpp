// Creating and probing the wait files; see wait_files.h.
#include "nc/wait_files.h"

#include <cstdio>

#include "definitions/controller_definition.h"

// Ties M codes to marker files: a code is looked up as an entry index, and that index then serves
// to create the entry's file or to test, by opening it, whether it still exists.
int wait_entry_of_m_code(int m) {
    const RunStopOptions& w = run_stop_options;
    for (int k = 0; k < w.wait_count && k < MAX_WAIT_ENTRIES; ++k)
        if (w.wait_m_codes[k] == m) return k;
    return -1;
}

void create_wait_file(int index) {
    if (index < 0 || index >= MAX_WAIT_ENTRIES) return;
    if (std::FILE* f = std::fopen(run_stop_options.wait_file_names[index].c_str(), "wb"))
        std::fclose(f);
}

int wait_file_gone(int index) {
    // An index outside the table counts as gone, so a wait on it can end.
    if (index < 0 || index >= MAX_WAIT_ENTRIES) return 1;
    std::FILE* f = std::fopen(run_stop_options.wait_file_names[index].c_str(), "rb");
    if (!f) return 1;
    std::fclose(f);
    return 0;
}
