// Do-nothing bodies of the run's calls into modules that come later; see
// run_pending_links.h.
#include "nc/run_pending_links.h"

namespace run_pending {

void open_in_editor(const std::string&) {}

int open_reader_plugin_source() {
    return 0;
}
void close_reader_plugin_source() {}
int reader_gives_start_point() {
    return 0;
}

}  // namespace run_pending
