// Writing the verification report: its path, the template walk and the fixed summary.
// Template lines are copied byte for byte except for the keywords; the output is UTF-8
// (a template line that is not UTF-8 is read as CP932 and converted).
#include "nc/verification_report.h"

#include "definitions/data_file.h"
#include "definitions/settings_records.h"
#include "definitions/text_output.h"
#include "nc/nc_source.h"
#include "nc/program_statistics.h"
#include "nc/report_keywords.h"
#include "platform/shell/shell_open.h"
#include "platform/switches.h"
#include "platform/text_file.h"
#include "workpiece/height_grid.h"

namespace {

// Produces the report by opening the output file, then either walking the template line by line or
// writing the fixed summary. write_verification_report drives the rest: it asks for the path,
// chooses between the two sources, and shows the file only after it has been closed without an
// error. The figures come from program_statistics, and the extremes pass through the grid's axis
// map.
constexpr int NAMING_FIXED = 1;

// The machine axis serving grid axis k (0 u, 1 v, 2 w); the usual one for a bad map.
int machine_axis_of(int k) {
    int axis = grid_axis_map.axis[k];
    return axis >= 0 && axis < 3 ? axis : k;
}

// The format must hold exactly three floating-point conversions. With an axis map of 0, 2, 1 the
// columns show values[0], values[2] and values[1].
void write_extreme_line(std::FILE* out, const char* format, const double values[3]) {
    std::fprintf(out, format, values[machine_axis_of(0)], values[machine_axis_of(1)],
                 values[machine_axis_of(2)]);
}

// The template in the current folder, else in the program folder.
bool open_report_template(platform::TextReader& reader) {
    if (platform::text_open(reader, REPORT_TEMPLATE_NAME)) return true;
    const std::string& folder = settings.location.program_folder;
    if (folder.empty()) return false;
    return platform::text_open(reader, join_path(folder, REPORT_TEMPLATE_NAME));
}

void write_from_template(std::FILE* out, platform::TextReader& reader) {
    std::string line;
    while (platform::text_read_line(reader, line, REPORT_TEMPLATE_LINE_CHARS)) {
        write_template_line(out, line);
    }
}

}  // namespace

std::string replace_program_extension(const std::string& nc_path, const std::string& ending) {
    // Searching for the dot and both separators at once finds whichever comes last. "jobs/part.nc"
    // with "_verify.txt" becomes "jobs/part_verify.txt", while in "jobs.old/part" the slash is
    // found and the ending is appended.
    std::size_t cut = nc_path.find_last_of("./\\");
    if (cut != std::string::npos && nc_path[cut] == '.') return nc_path.substr(0, cut) + ending;
    return nc_path + ending;
}

std::string verification_report_path() {
    const std::string ending = "verify." + settings.output.verify_suffix;
    if (settings.output.naming_mode_verify == NAMING_FIXED) {
        return join_path(settings.folders.verify_dir, ending);
    }
    return replace_program_extension(nc_source.nc_path, "_" + ending);
}

void write_template_line(std::FILE* out, const std::string& line) {
    const std::size_t length = line.size();
    std::size_t pos = 0;
    for (;;) {
        std::size_t dollar = line.find('$', pos);
        if (dollar == std::string::npos) {
            std::fwrite(line.data() + pos, 1, length - pos, out);
            return;
        }
        std::fwrite(line.data() + pos, 1, dollar - pos, out);
        // write_report_keyword returns how many characters it used up, counted from the "$". It
        // must be at least 1, or the same "$" would be found again without end.
        pos = dollar + static_cast<std::size_t>(write_report_keyword(out, line.c_str() + dollar));
        // This test also catches a position beyond the end. Going round again with one would make
        // the unsigned length - pos wrap to a huge count.
        if (pos >= length) {
            std::fputc('\n', out);
            return;
        }
    }
}

void write_fixed_summary(std::FILE* out) {
    const ProgramStatistics& s = program_statistics;
    // Each time is rounded before the addition, so the total agrees with the rounded parts:
    // rounding to the nearest, 10.4 and 10.4 give 20, not 21.
    const long long time = report_rounded(s.TIME1) + report_rounded(s.TIME2);
    if (english_ui) {
        std::fprintf(out, "<<< \"%s\" Cutting Information >>>\n", nc_source.nc_path.c_str());
        std::fputs("※:\"verify_form.def\" is not found.\n", out);
        std::fprintf(out, "Length of Rapid Path:%7lld\n", report_rounded(s.LEN1));
        std::fprintf(out, "Length of Feed Path:%7lld\n", report_rounded(s.LEN2));
        std::fprintf(out, "Time:%7lld\n", time);
        write_extreme_line(out, "Maximum X:%9.3f ,Y:%9.3f ,Z:%9.3f\n", s.max_all);
        write_extreme_line(out, "Minimum X:%9.3f ,Y:%9.3f ,Z:%9.3f\n", s.min_all);
        return;
    }
    std::fprintf(out, "<<< \"%s\" の加工情報出力 >>>\n", nc_source.nc_path.c_str());
    std::fputs("※:\"verify_form.def\"が見つかりません。一部適当に出力しておきます。\n", out);
    std::fprintf(out, "早送り長さ:%7lld\n", report_rounded(s.LEN1));
    std::fprintf(out, "切削送り長さ:%7lld\n", report_rounded(s.LEN2));
    std::fprintf(out, "全加工時間:%7lld\n", time);
    write_extreme_line(out, "最大 X:%9.3f ,Y:%9.3f ,Z:%9.3f\n", s.max_all);
    write_extreme_line(out, "最小 X:%9.3f ,Y:%9.3f ,Z:%9.3f\n", s.min_all);
}

int write_verification_report(platform::WindowId, int quiet) {
    const std::string path = verification_report_path();
    std::FILE* out =
        open_text_file(settings.output.create_mode_verify, path, settings.folders.verify_dir, 1);
    if (!out) return 0;
    platform::TextReader reader;
    if (open_report_template(reader)) {
        write_from_template(out, reader);
        platform::text_close(reader);
    } else {
        write_fixed_summary(out);
    }
    // The error flag has to be read while the stream is still open. In the next line fclose stands
    // first so that it runs even when a write has failed; the other way round, the short circuit
    // would leave the file open.
    const bool failed = std::ferror(out) != 0;
    if (std::fclose(out) != 0 || failed) return 0;  // a short write is no report
    if (!quiet) platform::shell_open(path);
    return 1;
}
