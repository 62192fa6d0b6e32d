// Test model saver module: records its calls and writes "kxsave" to the path, unless the
// switch "save_skip" is set.
#include "include/plugin_api/kxsave.h"
#include "plugin_test_module.h"

extern "C" {

// The declarations carry the export macros and the definitions below repeat only the plain
// signatures, so a changed parameter list has to be changed in both places.
KX_EXPORT void save_suffix(char suffix[KX_SUFFIX_SIZE]) KX_PROBE(KXSAVESUFFIX);
KX_EXPORT void save_init(int* ok) KX_ENTRY(KXSAVEINIT);
KX_EXPORT void save_kind(const int* english_ui, char name[KX_NAME_SIZE]) KX_ENTRY(KXSAVEKIND);
KX_EXPORT void save_parameter(int* ok) KX_ENTRY(KXSAVEPARAMETER);
KX_EXPORT void save_get_basic_model(float* reference_heights) KX_ENTRY(KXSAVEGETBASICMODEL);
KX_EXPORT void save_get_save_level(int* level) KX_ENTRY(KXSAVEGETSAVELEVEL);
KX_EXPORT void save_save_work(const char* path, double box_max[3], double origin[3], double* pitch,
                              int* nx, int* ny, float* heights, unsigned char* attributes,
                              int* line_tags) KX_ENTRY(KXSAVESAVEWORK);
KX_EXPORT void save_free(void) KX_ENTRY(KXSAVEFREE);

void save_suffix(char suffix[KX_SUFFIX_SIZE]) {
    log_call("KXSAVESUFFIX");
    // strcpy has no bound, so KX_SUFFIX_SIZE must be at least 4: three letters and the terminator.
    std::strcpy(suffix, "kxs");
}

void save_init(int* ok) {
    log_call("KXSAVEINIT");
    *ok = switch_value("init_ok");
}

void save_kind(const int* english_ui, char name[KX_NAME_SIZE]) {
    log_call("KXSAVEKIND english_ui=%d", *english_ui);
    // snprintf cuts an overlong name to KX_NAME_SIZE - 1 bytes and still terminates it.
    std::snprintf(name, KX_NAME_SIZE, "%s %s", KX_TEST_BASE, *english_ui ? "saver" : "保存");
}

void save_parameter(int* ok) {
    log_call("KXSAVEPARAMETER");
    *ok = switch_value("parameter_ok");
}

void save_get_basic_model(float* reference_heights) {
    // A null array is accepted and logged as first=0.000.
    log_call("KXSAVEGETBASICMODEL first=%.3f", reference_heights ? reference_heights[0] : 0.0f);
}

void save_get_save_level(int* level) {
    // The level is only recorded; the caller's value stays as it was.
    log_call("KXSAVEGETSAVELEVEL level=%d", *level);
}

void save_save_work(const char* path, double box_max[3], double origin[3], double* pitch, int* nx,
                    int* ny, float* heights, unsigned char* attributes, int* line_tags) {
    // Logged before the switch is read, so a skipped save still leaves its record. The box,
    // origin, pitch and counts are dereferenced and must not be null, while heights, attributes
    // and line_tags may be.
    log_call(
        "KXSAVESAVEWORK %s box=%.3f,%.3f,%.3f origin=%.3f,%.3f,%.3f pitch=%.3f nx=%d ny=%d "
        "first=%.3f attributes=%d line_tags=%d",
        path, box_max[0], box_max[1], box_max[2], origin[0], origin[1], origin[2], *pitch, *nx, *ny,
        heights ? heights[0] : 0.0f, attributes != nullptr, line_tags != nullptr);
    // Returning here leaves the path untouched: no file is created and an existing one keeps its
    // contents.
    if (switch_value("save_skip")) return;
    // Mode "w" empties an existing file. If the open fails nothing is written, and as the function
    // returns nothing, the caller can notice only by looking for the file.
    if (std::FILE* f = std::fopen(path, "w")) {
        std::fputs("kxsave\n", f);
        std::fclose(f);
    }
}

void save_free(void) {
    log_call("KXSAVEFREE");
}
}

KX_CHECK_FORM(save_suffix, KxSuffixFn);
KX_CHECK_FORM(save_init, KxOkFn);
KX_CHECK_FORM(save_kind, KxNameFn);
KX_CHECK_FORM(save_parameter, KxOkFn);
KX_CHECK_FORM(save_get_basic_model, KxBasicModelFn);
KX_CHECK_FORM(save_get_save_level, KxSaveGetSaveLevelFn);
KX_CHECK_FORM(save_save_work, KxSaveSaveWorkFn);
KX_CHECK_FORM(save_free, KxNoArgFn);
