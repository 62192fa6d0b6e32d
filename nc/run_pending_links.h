// The calls the machining run makes into modules that come later: the instance
// synchronisation (the meeting block and the run record), the shell's editor link, and
// the NC reader plug-in as a source of moves. Each function is the call the run
// makes, where the run makes it; until its module fills it in, it does nothing (and the
// queries answer "nothing happened").
#pragma once

#include <string>

namespace run_pending {

// Synchronisation mode 1: the 9-byte block zeroed at a fresh start.
void sync_clear_block();
// Synchronisation mode 1 meeting: 0 go on, 3 pause, 4 end the run.
int sync_rendezvous();
// Synchronisation mode 1 at the run's end: state and control byte := 2.
void sync_mark_ended();
// Synchronisation mode 2: the run record (state 1, line, position) before a pause.
void sync_write_run_record();
// Synchronisation mode 2 at the run's end: run-record state := 2.
void sync_record_ended();
// Synchronisation mode 1, the stop key on a paused run: control byte := 2, so that the
// run resumes and ends at its next meeting.
void sync_request_end();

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
