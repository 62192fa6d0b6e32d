// The strokes written as NC; see strokes_nc.h.
#include "workpiece/strokes_nc.h"

#include <cstdio>

#include "platform/replace_file.h"
#include "workpiece/stroke_list.h"

namespace {

// Turns the recorded strokes into NC text and writes it to a file. The text is built completely in
// memory from the shared stroke list, one formatted line at a time, before the file is touched.
// Each formatted piece must fit the 96-byte buffer, because the length appended is the one
// snprintf reports; three long values with their letters do.
void append(std::string& out, const char* format, long a, long b = 0, long c = 0) {
    char line[96];
    const int n = std::snprintf(line, sizeof line, format, a, b, c);
    if (n > 0) out.append(line, static_cast<std::size_t>(n));
}

// A coordinate in least increments: the product in single precision, then truncated.
long increments(float mm, int unit) {
    return static_cast<long>(mm * static_cast<float>(unit));
}

}  // namespace

std::string strokes_nc_text(int unit, double program_z, char start_code) {
    const StrokeList& s = stroke_list;
    // Without buffers the capacity is 0, so no point is read whatever the count says.
    const int count = s.count < stroke_capacity() ? s.count : stroke_capacity();
    const long retract = static_cast<long>(unit * program_z);
    const long above = 5L * unit;
    std::string out;
    if (start_code != ' ') out += std::string(1, start_code) + "\n";
    append(out, "G92X0Y0Z%ld\n", retract);
    for (int i = 0; i < count; ++i) {
        const long x = increments(s.points[i].x, unit);
        const long y = increments(s.points[i].y, unit);
        const long z = increments(s.points[i].z, unit);
        if (i == 0) {
            append(out, "G00X%ldY%ld\n", x, y);
            // G01 is left without a newline so that the coordinates appended below complete its
            // line. With unit 1000 a point at Z -0.5 gives Z4500, then G01 with Z-500.
            append(out, "Z%ld\nG01", z + above);
        } else if (s.pen_down[i - 1] == 0) {
            // The tool rises before it moves sideways, so the rapid crosses at the retract height.
            append(out, "G00Z%ld\n", retract);
            append(out, "X%ldY%ld\n", x, y);
            append(out, "Z%ld\nG01", z + above);
        }
        // Later points of a run carry coordinates only, as G01 stays in force.
        append(out, "X%ldY%ldZ%ld\n", x, y, z);
    }
    append(out, "G00Z%ld\n", retract);
    append(out, "X%ldY%ld\n", 0, 0);
    if (start_code != ' ') out += std::string(1, start_code) + "\n";
    return out;
}

int write_strokes_nc(const std::string& path, int unit, double program_z, char start_code) {
    // Returns before any file access, so an existing file stays as it is.
    if (stroke_list.count <= 0 || stroke_capacity() == 0) return STROKES_NC_EMPTY;
    const std::string text = strokes_nc_text(unit, program_z, start_code);
    return replace_file_contents(path, text.data(), text.size(), nullptr) ? STROKES_NC_WRITTEN
                                                                          : STROKES_NC_WRITE_FAILED;
}
