// Reading one numbered line of an NC program.
#include "nc/program_line.h"

#include "nc/nc_source.h"
#include "platform/text_file.h"

// Counts lines by their newlines and adds up chunk sizes, so position ends just past the wanted
// line. An overlong line counts once but gives only its first chunk as text. A last line without a
// newline is found; a number past the end returns 0.
int read_program_line(const std::string& path, int number, ProgramLine& line) {
    line = ProgramLine{};
    platform::TextReader reader;
    if (number < 1 || !platform::text_open(reader, path)) return 0;
    int current = 1;
    bool line_start = true;
    std::string chunk;
    while (platform::text_read_line(reader, chunk, NC_BLOCK_MAX_CHARS)) {
        line.position += static_cast<int>(chunk.size());
        if (current == number && line_start) line.text = chunk;
        const bool ends_line = !chunk.empty() && chunk.back() == '\n';
        line_start = ends_line;
        if (!ends_line) continue;
        if (current == number) break;
        ++current;
    }
    platform::text_close(reader);
    if (current < number || (line.text.empty() && line_start)) {
        line = ProgramLine{};
        return 0;
    }
    return 1;
}
