// Test model loader module: a 10 x 10 x 5 mm block at pitch 1 whose heights are all 5,
// with the control point (1, 2, 3). Records its calls. Its suffix is "kxm", or with
// KX_SUFFIX_LIST the list ".kx1;.kx2"; the switch "work_pitch_cancel" makes GETWORKSIZE
// answer a negative pitch.
#include "include/plugin_api/kxload.h"
#include "plugin_test_module.h"

extern "C" {

// The suffix entry is this kind's probe, so KX_UNDERSCORE_REST leaves its name plain and
// underscores the others.
KX_EXPORT void load_suffix(char suffix[KX_SUFFIX_SIZE]) KX_PROBE(KXLOADSUFFIX);
KX_EXPORT void load_init(int* ok) KX_ENTRY(KXLOADINIT);
KX_EXPORT void load_kind(const int* english_ui, char name[KX_NAME_SIZE]) KX_ENTRY(KXLOADKIND);
KX_EXPORT void load_parameter(int* ok) KX_ENTRY(KXLOADPARAMETER);
KX_EXPORT void load_start_point(int* has_point, double point[3]) KX_ENTRY(KXLOADSTARTPOINT);
KX_EXPORT void load_get_work_size(const char* path, double box_max[3], double origin[3],
                                  double* pitch) KX_ENTRY(KXLOADGETWORKSIZE);
KX_EXPORT void load_load_work(const char* path, double* pitch, int* nx, int* ny, float* heights,
                              unsigned char* attributes, int* line_tags) KX_ENTRY(KXLOADLOADWORK);
KX_EXPORT void load_free(void) KX_ENTRY(KXLOADFREE);

void load_suffix(char suffix[KX_SUFFIX_SIZE]) {
    log_call("KXLOADSUFFIX");
#if defined(KX_SUFFIX_LIST)
    // A list in one string: entries separated by semicolons, with leading dots, where the other
    // variant gives a single suffix without a dot. It takes ten bytes with the terminator.
    std::strcpy(suffix, ".kx1;.kx2");
#else
    std::strcpy(suffix, "kxm");
#endif
}

void load_init(int* ok) {
    log_call("KXLOADINIT");
    *ok = switch_value("init_ok");
}

void load_kind(const int* english_ui, char name[KX_NAME_SIZE]) {
    log_call("KXLOADKIND english_ui=%d", *english_ui);
    // A zero english_ui selects the Japanese word. snprintf cuts the name to the buffer and
    // terminates it.
    std::snprintf(name, KX_NAME_SIZE, "%s %s", KX_TEST_BASE, *english_ui ? "model" : "モデル");
}

void load_parameter(int* ok) {
    log_call("KXLOADPARAMETER");
    *ok = switch_value("parameter_ok");
}

void load_start_point(int* has_point, double point[3]) {
    log_call("KXLOADSTARTPOINT");
    *has_point = 1;
    point[0] = 1.0;
    point[1] = 2.0;
    point[2] = 3.0;
}

void load_get_work_size(const char* path, double box_max[3], double origin[3], double* pitch) {
    // Logs the pitch as the caller passed it in; the same variable is overwritten below with this
    // module's answer.
    log_call("KXLOADGETWORKSIZE %s pitch=%.3f", path, *pitch);
    // With the origin at zero the block spans (0, 0, 0) to (10, 10, 5). The box is filled in even
    // when the pitch comes back as -1, so a test of that case must look at the pitch.
    box_max[0] = box_max[1] = 10.0;
    box_max[2] = 5.0;
    origin[0] = origin[1] = origin[2] = 0.0;
    *pitch = switch_value("work_pitch_cancel") ? -1.0 : 1.0;
}

void load_load_work(const char* path, double* pitch, int* nx, int* ny, float* heights,
                    unsigned char* attributes, int* line_tags) {
    log_call("KXLOADLOADWORK %s pitch=%.3f nx=%d ny=%d", path, *pitch, *nx, *ny);
    // The grid size comes from the caller, whose heights array must hold nx * ny floats: nx=3 and
    // ny=4 writes indexes 0 to 11. A zero count writes nothing.
    for (int k = 0; k < *nx * *ny; ++k) {
        heights[k] = 5.0f;
        // The attribute and line tag arrays are optional, each on its own; a null pointer skips
        // that array while the heights are still filled.
        if (attributes) attributes[k] = 0;
        if (line_tags) line_tags[k] = 0;
    }
}

void load_free(void) {
    log_call("KXLOADFREE");
}
}

KX_CHECK_FORM(load_suffix, KxSuffixFn);
KX_CHECK_FORM(load_init, KxOkFn);
KX_CHECK_FORM(load_kind, KxNameFn);
KX_CHECK_FORM(load_parameter, KxOkFn);
KX_CHECK_FORM(load_start_point, KxLoadStartPointFn);
KX_CHECK_FORM(load_get_work_size, KxLoadGetWorkSizeFn);
KX_CHECK_FORM(load_load_work, KxLoadLoadWorkFn);
KX_CHECK_FORM(load_free, KxNoArgFn);
