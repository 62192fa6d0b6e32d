// Test NC-comment tool-data module. A block text (or, for the F forms, the first matching
// line of the file at the path) describes a tool in comments:
//   (KXTOOL code D R h pen name)   (KXLEN kind v0 v1 v2 x0 x1 x2)   (KXARBOR kind d0 l0)
// A found comment answers the "status" switch (default 1; for a tool "tool_status" when
// that is not 0), none answers 0. Records its calls.
#include <cstdlib>

#include "include/plugin_api/kxnccom.h"
#include "plugin_test_module.h"

namespace {

// The text after "(" + keyword + " " in text, or null.
const char* comment(const char* text, const char* keyword) {
    // The opening bracket and the trailing space are part of the key, so KXTOOL does not match
    // inside a longer word such as (KXTOOLX. The longest keyword used here, KXARBOR, needs ten
    // bytes with bracket, space and terminator.
    char key[32];
    std::snprintf(key, sizeof key, "(%s ", keyword);
    const char* at = std::strstr(text, key);
    // Points into the caller's text just past the space, at the first value; nothing is copied.
    return at ? at + std::strlen(key) : nullptr;
}

// The first line of the file at path holding the comment, copied into line; null if none.
const char* comment_in_file(const char* path, const char* keyword, char* line, int size) {
    std::FILE* file = std::fopen(path, "r");
    // A file that cannot be opened gives the same answer as a file without the comment, so the
    // entry reports status 0 in both cases.
    if (!file) return nullptr;
    const char* found = nullptr;
    while (!found && std::fgets(line, size, file)) found = comment(line, keyword);
    // Closing the file does not affect the result: found points into the caller's line buffer,
    // which must stay alive and unchanged until the values are parsed.
    std::fclose(file);
    return found;
}

// Shared by the text and the file form of the tool entry. Only the first radius is written;
// radii[1] keeps what the caller put there.
void tool_from(const char* at, int* type_code, float* diameter, float radii[2], float* length,
               char name[KX_TOOL_NAME_SIZE], int* pen, int* status) {
    if (!at) {
        *status = 0;
        // With no comment only status is written, so the caller's tool values stay as they were.
        return;
    }
    // %n stores how many characters were read up to the start of the name. It is not reached when
    // one of the five numbers fails to parse, so used starts at 0 to keep the offset defined.
    int used = 0;
    std::sscanf(at, "%d %f %f %f %d %n", type_code, diameter, &radii[0], length, pen, &used);
    // The name runs from there to the closing bracket and may contain spaces. For "1 10 2 50 3
    // endmill)" used is 12 and n is 7, giving "endmill". Without a bracket n is 0 and the name is
    // empty.
    const char* end = std::strchr(at + used, ')');
    const int n = end ? static_cast<int>(end - (at + used)) : 0;
    std::snprintf(name, KX_TOOL_NAME_SIZE, "%.*s", n, at + used);
    // Lets a test give the tool a different answer from the other records: with status 1 and
    // tool_status 2 a found tool answers 2, while a found length or arbor still answers 1.
    const int tool_status = switch_value("tool_status");
    *status = tool_status != 0 ? tool_status : switch_value("status");
}

void length_from(const char* at, int* kind, float* v0, float* v1, float* v2, float extra[3],
                 int* status) {
    if (!at) {
        *status = 0;
        return;
    }
    // sscanf stops at the first value it cannot read and leaves the remaining outputs untouched,
    // yet the status still says found. A comment with only a kind and one value therefore changes
    // just kind and v0.
    std::sscanf(at, "%d %f %f %f %f %f %f", kind, v0, v1, v2, &extra[0], &extra[1], &extra[2]);
    *status = switch_value("status");
}

void arbor_from(const char* at, int* defined, int* kind, int* count, float diameters[11],
                float lengths[10], int flags[10], int* status) {
    if (!at) {
        *status = 0;
        return;
    }
    // Describes a holder of a single section: "0 40 60" gives kind 0, diameter 40 and length 60
    // with count 1. The other elements of the three arrays are not written.
    std::sscanf(at, "%d %f %f", kind, &diameters[0], &lengths[0]);
    *defined = 1;
    *count = 1;
    flags[0] = 0;
    *status = switch_value("status");
}

}  // namespace

extern "C" {

KX_EXPORT void nccom_init(int* ok) KX_ENTRY(KXNCCOMINIT);
// Both tool entries, this one and the F form below, are declared as probes, so KX_UNDERSCORE_REST
// keeps both names plain.
KX_EXPORT void nccom_tool(const char* text, int* type_code, float* diameter, float radii[2],
                          float* corner_offset, float* corner_height, float* bottom_angle,
                          float taper[2], float widths[2], float* length,
                          char name[KX_TOOL_NAME_SIZE], float* shift, int* pen, int* status)
    KX_PROBE(KXNCCOMTOOL);
KX_EXPORT void nccom_tool_f(const char* path, int* type_code, float* diameter, float radii[2],
                            float* corner_offset, float* corner_height, float* bottom_angle,
                            float taper[2], float widths[2], float* length,
                            char name[KX_TOOL_NAME_SIZE], float* shift, int* pen, int* status)
    KX_PROBE(KXNCCOMTOOLF);
KX_EXPORT void nccom_tool_len(const char* text, int* kind, float* value0, float* value1,
                              float* value2, float extra[3], int* status) KX_ENTRY(KXNCCOMTOOLLEN);
KX_EXPORT void nccom_tool_len_f(const char* path, int* kind, float* value0, float* value1,
                                float* value2, float extra[3], int* status)
    KX_ENTRY(KXNCCOMTOOLLENF);
KX_EXPORT void nccom_arbor(const char* text, int* defined, int* kind, int* count,
                           float diameters[11], float lengths[10], int flags[10], int* status)
    KX_ENTRY(KXNCCOMARBOR);
KX_EXPORT void nccom_arbor_f(const char* path, int* defined, int* kind, int* count,
                             float diameters[11], float lengths[10], int flags[10], int* status)
    KX_ENTRY(KXNCCOMARBORF);
KX_EXPORT void nccom_free(void) KX_ENTRY(KXNCCOMFREE);

void nccom_init(int* ok) {
    log_call("KXNCCOMINIT");
    *ok = switch_value("init_ok");
}

// The unnamed parameters are corner offset, corner height, bottom angle, taper, widths and shift.
// The comment has no fields for them, so the caller's values stay.
void nccom_tool(const char* text, int* type_code, float* diameter, float radii[2], float*, float*,
                float*, float*, float*, float* length, char name[KX_TOOL_NAME_SIZE], float*,
                int* pen, int* status) {
    log_call("KXNCCOMTOOL %s", text);
    tool_from(comment(text, "KXTOOL"), type_code, diameter, radii, length, name, pen, status);
}

void nccom_tool_f(const char* path, int* type_code, float* diameter, float radii[2], float*, float*,
                  float*, float*, float*, float* length, char name[KX_TOOL_NAME_SIZE], float*,
                  int* pen, int* status) {
    log_call("KXNCCOMTOOLF %s", path);
    // The parsed position points into this buffer, so it has to live in this function and not
    // inside comment_in_file.
    char line[1024];
    tool_from(comment_in_file(path, "KXTOOL", line, sizeof line), type_code, diameter, radii,
              length, name, pen, status);
}

void nccom_tool_len(const char* text, int* kind, float* value0, float* value1, float* value2,
                    float extra[3], int* status) {
    log_call("KXNCCOMTOOLLEN %s", text);
    length_from(comment(text, "KXLEN"), kind, value0, value1, value2, extra, status);
}

void nccom_tool_len_f(const char* path, int* kind, float* value0, float* value1, float* value2,
                      float extra[3], int* status) {
    log_call("KXNCCOMTOOLLENF %s", path);
    char line[1024];
    // Same parser as the text form, so both forms read a comment alike and differ only in where
    // the text comes from. The log shows the path, not the line found.
    length_from(comment_in_file(path, "KXLEN", line, sizeof line), kind, value0, value1, value2,
                extra, status);
}

void nccom_arbor(const char* text, int* defined, int* kind, int* count, float diameters[11],
                 float lengths[10], int flags[10], int* status) {
    log_call("KXNCCOMARBOR %s", text);
    arbor_from(comment(text, "KXARBOR"), defined, kind, count, diameters, lengths, flags, status);
}

void nccom_arbor_f(const char* path, int* defined, int* kind, int* count, float diameters[11],
                   float lengths[10], int flags[10], int* status) {
    log_call("KXNCCOMARBORF %s", path);
    char line[1024];
    // comment_in_file runs first as an argument and its result, null included, goes straight to
    // arbor_from, which turns null into status 0.
    arbor_from(comment_in_file(path, "KXARBOR", line, sizeof line), defined, kind, count, diameters,
               lengths, flags, status);
}

void nccom_free(void) {
    log_call("KXNCCOMFREE");
}
}

// Each text form and its F form are checked against the same type: they differ in what the first
// string means, not in their arguments.
KX_CHECK_FORM(nccom_init, KxOkFn);
KX_CHECK_FORM(nccom_tool, KxNccomToolFn);
KX_CHECK_FORM(nccom_tool_f, KxNccomToolFn);
KX_CHECK_FORM(nccom_tool_len, KxNccomToolLenFn);
KX_CHECK_FORM(nccom_tool_len_f, KxNccomToolLenFn);
KX_CHECK_FORM(nccom_arbor, KxNccomArborFn);
KX_CHECK_FORM(nccom_arbor_f, KxNccomArborFn);
KX_CHECK_FORM(nccom_free, KxNoArgFn);
