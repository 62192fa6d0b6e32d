// The calls the machining run makes into modules that come later: the shell's editor link. Each
// function is the call the run makes, where the run makes it; until its module fills it in, it does
// nothing (and the queries answer "nothing happened").
#pragma once

#include <string>

namespace run_pending {

// The shell's editor link: a document opened in the editor (the optimised program and
// the cut data after an optimising run).
void open_in_editor(const std::string& path);

}  // namespace run_pending
