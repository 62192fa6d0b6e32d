// The four definition files that the program watches for changes: the tool file, the
// arbor file of its default holder, the controller and the machine definition. Each entry
// holds the file's full name, the last-write time recorded when its reader (or the offset
// write-back) last touched it, and its watch state. The readers set the entries; the
// definition-file watcher compares the times and reads changed files again.
#pragma once

#include <cstdint>
#include <string>

#include "platform/text_file.h"

constexpr int WATCH_NOT_WATCHED = 0;   // reader not run yet, or a vanished file announced
constexpr int WATCH_READ = 1;          // read and watched
constexpr int WATCH_NOT_FOUND = -1;    // not found or not readable at the last reading

// A file's last-write time; two times are equal when both words are.
struct FileTime {
    std::int64_t seconds = 0;      // since the epoch
    std::int64_t nanoseconds = 0;  // 0..999999999
};

inline bool operator==(const FileTime& a, const FileTime& b) {
    return a.seconds == b.seconds && a.nanoseconds == b.nanoseconds;
}

struct DefinitionFileEntry {
    std::string name;                // full name of the file ("" when none)
    FileTime time;                   // last-write time recorded by its reader
    int watch_state = WATCH_NOT_WATCHED;  // WATCH_*
};

struct DefinitionFiles {
    DefinitionFileEntry tool;        // TTL, from [Table] TOOL_TABLE or the command line
    DefinitionFileEntry arbor;       // ATL of the tool file's top-level ATL line
    DefinitionFileEntry controller;  // CTL, from [Table] CONTROLLER_TABLE
    DefinitionFileEntry machine;     // MTL, from [Table] MACHINE_TABLE
    int watch_ready = 0;             // 0 before the main window exists, 1 ready, 2 checking
};

extern DefinitionFiles definition_files;

// Returns every entry to no name, time zero and not watched, and watch_ready to 0.
void reset_definition_files();

// Reads the last-write time of `path` into `time` without opening the file's contents.
// Returns 1, or 0 (time set to zero) when the file's attributes cannot be read.
int read_file_write_time(const std::string& path, FileTime& time);

// Opens a definition file for line reading. A missing or unreadable file, and a folder in
// place of a file, do not open. Returns 1 when the file is open, else 0.
int open_definition_file(platform::TextReader& reader, const std::string& path);
