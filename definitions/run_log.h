// The run log: the text file "kirnex.log" in [OUTPUTdata] Target_LOGdir where batch runs
// leave one line per run. A line is a time stamp, "：", a subject (as a rule the NC
// program's path) and the messages the run and its checks append, each starting " - ",
// ended by a line feed. The file is only ever appended to. An entry is composed in memory
// and written whole, in one write under an advisory lock of the file, when its line feed
// comes (an entry still open when the log is closed or a new entry starts is ended then);
// so entries of runs writing at the same time never mix, and a line that a killed run left
// without its line feed is ended before the next entry.
#pragma once

#include <csignal>
#include <cstdio>
#include <ctime>
#include <string>

constexpr const char* RUN_LOG_FILE_NAME = "kirnex.log";

struct RunLog {
    std::FILE* stream = nullptr;  // the open run log, or none
    int entry_open = 0;           // 1 after a time stamp whose line feed is not yet written
    std::string entry;            // the open entry as composed so far
    int fd = -1;                  // the open log's descriptor
    volatile std::sig_atomic_t composing = 0;  // 1 while entry is being changed
    int entries_started = 0;      // time stamps written since the start (a caller can see
                                  // whether a command it sent wrote an entry)
    // Fills the local date and time of a time stamp; nullptr uses the system clock.
    // Tests set a fixed clock here.
    void (*local_time)(std::tm& now) = nullptr;
};

extern RunLog run_log;

// Closes an open log and returns the record to its start (system clock, counts 0).
void reset_run_log();

// The run log's path: "kirnex.log" joined to the log folder of the settings.
std::string run_log_path();

// Opens the run log for appending (its folder is made when missing, no message) into
// run_log.stream; an already open log is kept. Returns 1 when the log is open, else 0.
// While it is open, an abnormal end of the program writes the open entry with the message
// " - Ended by signal N." and its line feed.
int open_run_log();

// "%04d/%02d/%02d %02d:%02d:%02d：%s" for the given time and text (no line feed).
std::string format_run_log_line(const std::tm& now, const std::string& text);

// Starts an entry with the time stamp, "：" and text (nothing when the log is not open).
// An entry still open is ended and written first.
void write_run_log_line(const std::string& text);

// Appends text (a message " - ..."; a trailing "\n" ends the entry and writes it) to the
// open entry, or writes it as a line of its own when no entry is open; nothing when the
// log is not open.
void append_run_log(const std::string& text);

// Ends an open entry with its line feed, writes it and closes the log; nothing when the
// log is not open.
void close_run_log();

// A whole entry at once: opens the log when needed, writes the line for subject, the
// message (" - ..."), the line feed, and closes the log. Returns 1 when it was written.
int write_run_log_entry(const std::string& subject, const std::string& message);
