// The run log; see run_log.h. Texts are written as they are given (UTF-8), the full-width
// colon included.
#include "definitions/run_log.h"

#include <cstdio>

#include "definitions/data_file.h"
#include "definitions/settings_records.h"
#include "definitions/text_output.h"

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

void put_text(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), run_log.stream);
    std::fflush(run_log.stream);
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
    return run_log.stream ? 1 : 0;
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
    if (run_log.entry_open) put_text("\n");
    std::tm now{};
    now_local(now);
    put_text(format_run_log_line(now, text));
    run_log.entry_open = 1;
    ++run_log.entries_started;
}

void append_run_log(const std::string& text) {
    if (!run_log.stream || text.empty()) return;
    put_text(text);
    if (text.back() == '\n') run_log.entry_open = 0;
}

void close_run_log() {
    if (!run_log.stream) return;
    if (run_log.entry_open) put_text("\n");
    std::fclose(run_log.stream);
    run_log.stream = nullptr;
    run_log.entry_open = 0;
}

int write_run_log_entry(const std::string& subject, const std::string& message) {
    if (!open_run_log()) return 0;
    write_run_log_line(subject);
    append_run_log(message + "\n");
    close_run_log();
    return 1;
}
