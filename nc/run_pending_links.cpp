// Do-nothing bodies of the run's calls into modules that come later; see
// run_pending_links.h.
#include "nc/run_pending_links.h"

namespace run_pending {

void open_in_editor(const std::string&) {}

}  // namespace run_pending
