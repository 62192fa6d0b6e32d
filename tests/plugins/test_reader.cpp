// Test NC reader module. KXREADOPEN reads a small program file of lines (blank lines and
// lines starting with "#" are skipped):
//   START x y z                                     start point (KXREADSTARTPOINT)
//   TOOL code D R R2 e f A Alimit B Blimit W W2 h shift pen [name]   (KXREADTOOL)
//   LENGTH kind v0 v1 v2 x0 x1 x2                   length record (KXREADTOOLLEN)
//   ARBOR kind count d0 l0 d1 l1 ... [d_last]       holder profile (KXREADARBOR)
//   MOVE line type x y z cx cy cz plane feed [text] one move (KXREADPATH), start := the
//                                                   previous end (or the start point)
// Without a TOOL line KXREADTOOL reports no tool (code -1). Variants: KX_NO_PATH leaves
// out KXREADPATH; KX_OVERFILL fills every text buffer to its end without a terminator and
// claims 99 path colours; KX_NO_TOOLLEN leaves out KXREADTOOLLEN.
#include <cstdlib>

#include "include/plugin_api/kxread.h"
#include "plugin_test_module.h"

namespace {

constexpr int MAX_LINES = 512;
constexpr int LINE_SIZE = 1024;

char g_lines[MAX_LINES][LINE_SIZE];  // the program's lines, read at KXREADOPEN
int g_line_count = 0;
int g_next = 0;             // next line KXREADPATH looks at
double g_position[3] = {};  // end of the last move, mm

const char* find_line(const char* keyword) {
    const std::size_t n = std::strlen(keyword);
    for (int i = 0; i < g_line_count; ++i)
        if (std::strncmp(g_lines[i], keyword, n) == 0 && g_lines[i][n] == ' ') return g_lines[i];
    return nullptr;
}

// Reads the program's lines into g_lines (lines = nullptr: only counts); returns the
// number of MOVE lines.
int read_program(const char* path, char (*lines)[LINE_SIZE], int& count) {
    count = 0;
    std::FILE* file = std::fopen(path, "r");
    if (!file) return 0;
    int moves = 0;
    char line[LINE_SIZE];
    while (count < MAX_LINES && std::fgets(line, sizeof line, file)) {
        line[std::strcspn(line, "\r\n")] = '\0';
        if (line[0] == '\0' || line[0] == '#') continue;
        if (lines) std::memcpy(lines[count], line, sizeof line);
        ++count;
        if (std::strncmp(line, "MOVE ", 5) == 0) ++moves;
    }
    std::fclose(file);
    return moves;
}

[[maybe_unused]] void fill(char* text, char c, int size) {
    std::memset(text, c, static_cast<std::size_t>(size));
}

}  // namespace

extern "C" {

KX_EXPORT void read_suffix(char suffix[KX_SUFFIX_SIZE]) KX_PROBE(KXREADSUFFIX);
KX_EXPORT void read_init(int* ok) KX_ENTRY(KXREADINIT);
KX_EXPORT void read_kind(const int* english_ui, char name[KX_NAME_SIZE]) KX_ENTRY(KXREADKIND);
KX_EXPORT void read_path_color(int* count, int colours[KX_PATH_COLOUR_COUNT])
    KX_ENTRY(KXREADPATHCOLOR);
KX_EXPORT void read_total_block(const char* path, int* total) KX_ENTRY(KXREADTOTALBLOCK);
KX_EXPORT void read_open(const char* path) KX_ENTRY(KXREADOPEN);
KX_EXPORT void read_tool(int* type_code, float* diameter, float radii[2], float* corner_offset,
                         float* corner_height, float* bottom_angle, float taper[2], float widths[2],
                         float* length, char name[KX_TOOL_NAME_SIZE], float* shift, int* pen)
    KX_ENTRY(KXREADTOOL);
#ifndef KX_NO_TOOLLEN
KX_EXPORT void read_tool_len(int* kind, float* value0, float* value1, float* value2, float extra[3])
    KX_ENTRY(KXREADTOOLLEN);
#endif
KX_EXPORT void read_arbor(int* defined, int* kind, int* count, float diameters[11],
                          float lengths[10], int flags[10]) KX_ENTRY(KXREADARBOR);
KX_EXPORT void read_start_point(double point[3]) KX_ENTRY(KXREADSTARTPOINT);
#ifndef KX_NO_PATH
KX_EXPORT void read_path(int* line, int* type, double start[3], double end[3], double centre[3],
                         int* plane, double* feed, char text[KX_PATH_TEXT_SIZE],
                         char text2[KX_PATH_TEXT2_SIZE], int* more) KX_ENTRY(KXREADPATH);
#endif
KX_EXPORT void read_close(void) KX_ENTRY(KXREADCLOSE);
KX_EXPORT void read_free(void) KX_ENTRY(KXREADFREE);

void read_suffix(char suffix[KX_SUFFIX_SIZE]) {
    log_call("KXREADSUFFIX");
#ifdef KX_OVERFILL
    fill(suffix, 'S', KX_SUFFIX_SIZE);
#else
    std::strcpy(suffix, "kxr;kxp");
#endif
}

void read_init(int* ok) {
    log_call("KXREADINIT");
    *ok = switch_value("init_ok");
}

void read_kind(const int* english_ui, char name[KX_NAME_SIZE]) {
    log_call("KXREADKIND english_ui=%d", *english_ui);
#ifdef KX_OVERFILL
    fill(name, 'N', KX_NAME_SIZE);
#else
    std::snprintf(name, KX_NAME_SIZE, "%s %s", KX_TEST_BASE, *english_ui ? "reader" : "読込");
#endif
}

void read_path_color(int* count, int colours[KX_PATH_COLOUR_COUNT]) {
    log_call("KXREADPATHCOLOR");
#ifdef KX_OVERFILL
    for (int i = 0; i < KX_PATH_COLOUR_COUNT; ++i) colours[i] = i;
    *count = 99;
#else
    colours[0] = 0x0000FF;
    colours[1] = 0x00FF00;
    colours[2] = 0xFF0000;
    *count = 3;
#endif
}

void read_total_block(const char* path, int* total) {
    log_call("KXREADTOTALBLOCK %s", path);
    int lines = 0;
    *total = read_program(path, nullptr, lines);
}

void read_open(const char* path) {
    log_call("KXREADOPEN %s", path);
    read_program(path, g_lines, g_line_count);
    g_next = 0;
    g_position[0] = g_position[1] = g_position[2] = 0.0;
    if (const char* s = find_line("START"))
        std::sscanf(s, "START %lf %lf %lf", &g_position[0], &g_position[1], &g_position[2]);
}

void read_tool(int* type_code, float* diameter, float radii[2], float* corner_offset,
               float* corner_height, float* bottom_angle, float taper[2], float widths[2],
               float* length, char name[KX_TOOL_NAME_SIZE], float* shift, int* pen) {
    log_call("KXREADTOOL");
    const char* s = find_line("TOOL");
    if (!s) {
        *type_code = -1;
        return;
    }
    float bottom_limit = 0.0f;
    int used = 0;
    std::sscanf(s, "TOOL %d %f %f %f %f %f %f %f %f %f %f %f %f %f %d %n", type_code, diameter,
                &radii[0], &radii[1], corner_offset, corner_height, bottom_angle, &bottom_limit,
                &taper[0], &taper[1], &widths[0], &widths[1], length, shift, pen, &used);
    // the bottom-angle limit goes into the float after the bottom angle (codes 1000, 1100)
    if (*type_code >= KX_TOOL_CODE_BOTTOM_LIMIT) bottom_angle[1] = bottom_limit;
    if (used > 0) std::snprintf(name, KX_TOOL_NAME_SIZE, "%s", s + used);
}

#ifndef KX_NO_TOOLLEN
void read_tool_len(int* kind, float* value0, float* value1, float* value2, float extra[3]) {
    log_call("KXREADTOOLLEN");
    if (const char* s = find_line("LENGTH"))
        std::sscanf(s, "LENGTH %d %f %f %f %f %f %f", kind, value0, value1, value2, &extra[0],
                    &extra[1], &extra[2]);
}
#endif

void read_arbor(int* defined, int* kind, int* count, float diameters[11], float lengths[10],
                int flags[10]) {
    log_call("KXREADARBOR");
    const char* s = find_line("ARBOR");
    if (!s) return;
    int used = 0;
    if (std::sscanf(s, "ARBOR %d %d %n", kind, count, &used) < 2) return;
    *defined = 1;
    const char* at = s + used;
    for (int i = 0; i < *count && i < 10; ++i) {
        char* end = nullptr;
        diameters[i] = std::strtof(at, &end);
        lengths[i] = std::strtof(end, &end);
        flags[i] = 0;
        at = end;
    }
    if (*count >= 0 && *count <= 10) diameters[*count] = std::strtof(at, nullptr);
}

void read_start_point(double point[3]) {
    log_call("KXREADSTARTPOINT");
    const char* s = find_line("START");
    for (int k = 0; k < 3; ++k) point[k] = 0.0;
    if (s) std::sscanf(s, "START %lf %lf %lf", &point[0], &point[1], &point[2]);
}

#ifndef KX_NO_PATH
void read_path(int* line, int* type, double start[3], double end[3], double centre[3], int* plane,
               double* feed, char text[KX_PATH_TEXT_SIZE], char text2[KX_PATH_TEXT2_SIZE],
               int* more) {
    while (g_next < g_line_count && std::strncmp(g_lines[g_next], "MOVE ", 5) != 0) ++g_next;
    if (g_next >= g_line_count) {
        log_call("KXREADPATH end");
        *more = 0;
        return;
    }
    const char* s = g_lines[g_next++];
    int used = 0;
    std::sscanf(s, "MOVE %d %d %lf %lf %lf %lf %lf %lf %d %lf %n", line, type, &end[0], &end[1],
                &end[2], &centre[0], &centre[1], &centre[2], plane, feed, &used);
    for (int k = 0; k < 3; ++k) {
        start[k] = g_position[k];
        g_position[k] = end[k];
    }
#ifdef KX_OVERFILL
    fill(text, 'T', KX_PATH_TEXT_SIZE);
    fill(text2, 'U', KX_PATH_TEXT2_SIZE);
#else
    std::snprintf(text, KX_PATH_TEXT_SIZE, "%s", used > 0 ? s + used : "");
    std::snprintf(text2, KX_PATH_TEXT2_SIZE, "N%d", *line);
#endif
    *more = 1;
    log_call("KXREADPATH line=%d type=%d", *line, *type);
}
#endif

void read_close(void) {
    log_call("KXREADCLOSE");
}

void read_free(void) {
    log_call("KXREADFREE");
}
}

KX_CHECK_FORM(read_suffix, KxSuffixFn);
KX_CHECK_FORM(read_init, KxOkFn);
KX_CHECK_FORM(read_kind, KxNameFn);
KX_CHECK_FORM(read_path_color, KxReadPathColorFn);
KX_CHECK_FORM(read_total_block, KxReadTotalBlockFn);
KX_CHECK_FORM(read_open, KxReadOpenFn);
KX_CHECK_FORM(read_tool, KxToolFn);
#ifndef KX_NO_TOOLLEN
KX_CHECK_FORM(read_tool_len, KxToolLenFn);
#endif
KX_CHECK_FORM(read_arbor, KxArborFn);
KX_CHECK_FORM(read_start_point, KxReadStartPointFn);
#ifndef KX_NO_PATH
KX_CHECK_FORM(read_path, KxReadPathFn);
#endif
KX_CHECK_FORM(read_close, KxNoArgFn);
KX_CHECK_FORM(read_free, KxNoArgFn);
