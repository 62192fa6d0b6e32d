// Reader of section [Define] of the settings file, in two passes that read_settings calls
// at fixed points: the first after [Optimize] (display, colours, control point, pitches,
// hand tools, checks, run keys, threads, keys, difference painting), the second after
// [ExecSelf] (view angles, expand rate, magazine size, thinning). The values go to
// DefineSettings and to the records that hold them for the lower layers.
#pragma once

// First pass. PITCH(WORK) and PITCH(MOVE) are read only when the command line gave no
// pitch; CONTROL POINT, OFFSET VALUE and the difference keys likewise.
void read_define_first_pass();

// Second pass; ends by allocating the tool table for MAX MAGAZINE.
void read_define_second_pass();

// The thread-count rule of threadnc and threadno: NO or OFF no threads; ON or YES one per
// processor (at least 1); else the number. Sets count and extra = count - 1, both 0 when
// the count is below 1; a count above MAX_WORKER_THREADS is taken as that.
constexpr int MAX_WORKER_THREADS = 256;
void parse_thread_count(const char* value, int processors, int& count, int& extra);
