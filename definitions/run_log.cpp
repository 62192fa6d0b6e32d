// The run log; see run_log.h. Texts are written as they are given (UTF-8), the full-width
// colon included.
#include "definitions/run_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "definitions/data_file.h"
#include "definitions/settings_records.h"
#include "definitions/text_output.h"
#include "platform/abnormal_end.h"
#include "platform/switches.h"

RunLog run_log;

namespace {

void now_local(std::tm& now) {
    if (run_log.local_time) {
        run_log.local_time(now);
        return;
    }
    const std::time_t seconds = std::time(nullptr);
    localtime_r(&seconds, &now);
}

// Whether the log file ends in the middle of a line (a run was killed while writing). The
// log is open for appending only, so its last byte is read through a reading descriptor.
bool ends_mid_line(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || info.st_size <= 0) return false;
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    const int reader = ::open(self.c_str(), O_RDONLY | O_CLOEXEC);
    if (reader < 0) return false;
    char last = '\n';
    const bool mid_line = ::pread(reader, &last, 1, info.st_size - 1) == 1 && last != '\n';
    ::close(reader);
    return mid_line;
}

void write_all(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

// Writes one whole line (text ends with its line feed) at the end of the log, holding the
// file's write lock so that no other process appends in between.
void put_line(const std::string& text) {
    const int fd = ::fileno(run_log.stream);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    while (::fcntl(fd, F_SETLKW, &lock) != 0 && errno == EINTR) {
    }
    const std::string line = ends_mid_line(fd) ? "\n" + text : text;
    write_all(fd, line.data(), line.size());
    lock.l_type = F_UNLCK;
    ::fcntl(fd, F_SETLK, &lock);
}

void end_entry() {
    put_line(run_log.entry + "\n");
    run_log.composing = 1;
    run_log.entry.clear();
    run_log.entry_open = 0;
    run_log.composing = 0;
}

// Appends the decimal digits of value (>= 0) at out; returns the end.
char* put_number(char* out, int value) {
    char digits[12];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0 && count < 12);
    while (count > 0) *out++ = digits[--count];
    return out;
}

char* put_text(char* out, const char* text) {
    while (*text) *out++ = *text++;
    return out;
}

// The abnormal-end hook: the open entry, the message and the line feed, in the way an
// entry is always written (under the lock, one write each). Only async-signal-safe calls;
// an entry caught in the middle of a change is left alone.
void end_entry_on_signal(int signal) {
    RunLog& log = run_log;
    if (log.fd < 0 || !log.entry_open || log.composing) return;
    char message[96];
    char* end = put_text(message, english_ui ? " - Ended by signal " : " - シグナル ");
    end = put_number(end, signal);
    end = put_text(end, english_ui ? ".\n" : " で終了しました\n");
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    ::fcntl(log.fd, F_SETLKW, &lock);
    write_all(log.fd, log.entry.data(), log.entry.size());
    write_all(log.fd, message, static_cast<std::size_t>(end - message));
    log.entry_open = 0;
}

}  // namespace

void reset_run_log() {
    if (run_log.stream) std::fclose(run_log.stream);
    run_log = RunLog{};
}

std::string run_log_path() {
    return join_path(settings.folders.log_dir, RUN_LOG_FILE_NAME);
}

int open_run_log() {
    if (run_log.stream) return 1;
    run_log.stream = open_text_file(1, run_log_path(), settings.folders.log_dir, 0);
    run_log.entry_open = 0;
    if (!run_log.stream) return 0;
    run_log.fd = ::fileno(run_log.stream);
    platform::abnormal_end_state.hook = end_entry_on_signal;
    return 1;
}

std::string format_run_log_line(const std::tm& now, const std::string& text) {
    static constexpr const char* FORMAT = "%04d/%02d/%02d %02d:%02d:%02d：%s";
    const int year = now.tm_year + 1900, month = now.tm_mon + 1;
    const int size = std::snprintf(nullptr, 0, FORMAT, year, month, now.tm_mday, now.tm_hour,
                                   now.tm_min, now.tm_sec, text.c_str());
    if (size < 0) return std::string();
    std::string line(static_cast<std::size_t>(size), '\0');
    std::snprintf(line.data(), line.size() + 1, FORMAT, year, month, now.tm_mday, now.tm_hour,
                  now.tm_min, now.tm_sec, text.c_str());
    return line;
}

void write_run_log_line(const std::string& text) {
    if (!run_log.stream) return;
    if (run_log.entry_open) end_entry();
    std::tm now{};
    now_local(now);
    std::string line = format_run_log_line(now, text);
    run_log.composing = 1;
    run_log.entry.swap(line);
    run_log.entry_open = 1;
    run_log.composing = 0;
    ++run_log.entries_started;
}

void append_run_log(const std::string& text) {
    if (!run_log.stream || text.empty()) return;
    const bool ends = text.back() == '\n';
    if (!run_log.entry_open) {
        put_line(ends ? text : text + "\n");
        return;
    }
    run_log.composing = 1;
    run_log.entry.append(text, 0, ends ? text.size() - 1 : text.size());
    run_log.composing = 0;
    if (ends) end_entry();
}

void close_run_log() {
    if (!run_log.stream) return;
    if (run_log.entry_open) end_entry();
    run_log.fd = -1;
    std::fclose(run_log.stream);
    run_log.stream = nullptr;
}

int write_run_log_entry(const std::string& subject, const std::string& message) {
    if (!open_run_log()) return 0;
    write_run_log_line(subject);
    append_run_log(message + "\n");
    close_run_log();
    return 1;
}
