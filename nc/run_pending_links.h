// The calls the machining run makes into modules that come later: the shell's editor link
// and the NC reader plug-in as a source of moves. Each function is the call the run
// makes, where the run makes it; until its module fills it in, it does nothing (and the
// queries answer "nothing happened").
#pragma once

#include <string>

namespace run_pending {

// The shell's editor link: a document opened in the editor (the optimised program and
// the cut data after an optimising run).
void open_in_editor(const std::string& path);

// The NC reader plug-in as the run's source: 1 when it opened the program.
int open_reader_plugin_source();
// The reader plug-in's CLOSE.
void close_reader_plugin_source();
// 1 when the reader plug-in's first block gives the start point (STARTPOINT).
int reader_gives_start_point();

}  // namespace run_pending
