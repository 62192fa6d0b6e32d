// The cutter compensation's alarm log; see alarm_log.h.
#include "nc/alarm_log.h"

#include "definitions/controller_definition.h"
#include "platform/shell/shell_open.h"
#include "platform/switches.h"
#include "workpiece/file_utils.h"

// Keeps one alarm stream and its two flags in a single shared record. Raising an alarm opens the
// stream on demand and sets both flags; consuming the pause clears just one of them, and closing
// ends the cycle.
AlarmLog alarm_log;

namespace {

constexpr const char* ALARM_FILE = "alarm.txt";
constexpr int RADIUS_OFFSET_LIST = 1;
constexpr int RADIUS_OFFSET_OPEN = 2;

void close_file() {
    if (alarm_log.file) std::fclose(alarm_log.file);
    alarm_log.file = nullptr;
}

}  // namespace

void reset_alarm_log() {
    // Must come before the assignment, which overwrites the handle with null and would leak an
    // open stream.
    close_file();
    alarm_log = AlarmLog{};
}

void forget_alarm_log() {
    reset_alarm_log();
}

int open_alarm_log() {
    if (alarm_log.file) return 1;
    alarm_log.file = open_file(ALARM_FILE, "w");
    if (!alarm_log.file) return 0;
    // No line end after the dashes, because each entry starts with its own.
    std::fputs("<<< ALARM INFORMATION >>>\n--------------", alarm_log.file);
    return 1;
}

void write_alarm_entry(double comp_radius, int line, const std::string& block_text) {
    if (!alarm_log.file) return;
    std::fprintf(alarm_log.file, "\nINTERFERENCE IN RADIUS(%.3f) OFFSET\n", comp_radius);
    std::fprintf(alarm_log.file, "%d:%s", line, block_text.c_str());
}

void raise_compensation_alarm(double comp_radius, int line, const std::string& block_text) {
    const int list = controller_definition.radius_offset_list;
    if (list == RADIUS_OFFSET_LIST || list == RADIUS_OFFSET_OPEN) {
        // The result can be ignored: without a stream the entry is skipped, the flags are still
        // set, and the next alarm tries again.
        open_alarm_log();
        write_alarm_entry(comp_radius, line, block_text);
    }
    alarm_log.alarm = 1;
    alarm_log.pause_pending = 1;
}

int consume_alarm_pause() {
    if (!alarm_log.pause_pending) return 0;
    alarm_log.pause_pending = 0;
    return 1;
}

void close_alarm_log() {
    alarm_log.alarm = 0;
    alarm_log.pause_pending = 0;
    if (!alarm_log.file) return;
    // Closing first flushes buffered entries, so the shell opens a complete file.
    close_file();
    if (!batch_mode && controller_definition.radius_offset_list == RADIUS_OFFSET_OPEN) {
        platform::shell_open(ALARM_FILE);
    }
}
