// Test model modifier module: KXMODMODWORK lowers every node by 1 mm. Records its calls.
#include "include/plugin_api/kxmod.h"
#include "plugin_test_module.h"

extern "C" {

// Probe entry of the modifier kind. Its label, like those below, has to stand on the declaration,
// because the definition cannot carry one.
KX_EXPORT void mod_menu_item(const int* english_ui, char name[KX_NAME_SIZE])
    KX_PROBE(KXMODMENUITEM);
KX_EXPORT void mod_init(int* ok) KX_ENTRY(KXMODINIT);
KX_EXPORT void mod_parameter(int* ok) KX_ENTRY(KXMODPARAMETER);
KX_EXPORT void mod_get_basic_model(float* reference_heights) KX_ENTRY(KXMODGETBASICMODEL);
KX_EXPORT void mod_mod_work(double box_max[3], double origin[3], double* pitch, int* nx, int* ny,
                            float* heights, unsigned char* attributes, int* line_tags, int* ok)
    KX_ENTRY(KXMODMODWORK);
KX_EXPORT void mod_free(void) KX_ENTRY(KXMODFREE);

void mod_menu_item(const int* english_ui, char name[KX_NAME_SIZE]) {
    log_call("KXMODMENUITEM english_ui=%d", *english_ui);
    std::snprintf(name, KX_NAME_SIZE, "%s %s", KX_TEST_BASE, *english_ui ? "lower" : "下げる");
}

void mod_init(int* ok) {
    log_call("KXMODINIT");
    *ok = switch_value("init_ok");
}

void mod_parameter(int* ok) {
    log_call("KXMODPARAMETER");
    *ok = switch_value("parameter_ok");
}

void mod_get_basic_model(float* reference_heights) {
    // A null reference model is accepted and logged as first=0.000, which looks the same in the
    // log as a model whose first height is zero.
    log_call("KXMODGETBASICMODEL first=%.3f", reference_heights ? reference_heights[0] : 0.0f);
}

void mod_mod_work(double box_max[3], double origin[3], double* pitch, int* nx, int* ny,
                  float* heights, unsigned char*, int*, int* ok) {
    // Logged before the heights change; box, origin, pitch and node counts are only read here, so
    // the caller's grid keeps its shape.
    log_call("KXMODMODWORK box=%.3f,%.3f,%.3f origin=%.3f,%.3f,%.3f pitch=%.3f nx=%d ny=%d",
             box_max[0], box_max[1], box_max[2], origin[0], origin[1], origin[2], *pitch, *nx, *ny);
    // Works in place with no lower limit: 5.0 becomes 4.0 and 0.5 becomes -0.5. It runs before ok
    // is answered, so with get_work_ok at 0 the caller gets a refusal together with heights that
    // are already lowered.
    for (int k = 0; k < *nx * *ny; ++k) heights[k] -= 1.0f;
    *ok = switch_value("get_work_ok");
}

void mod_free(void) {
    log_call("KXMODFREE");
}
}

KX_CHECK_FORM(mod_menu_item, KxNameFn);
KX_CHECK_FORM(mod_init, KxOkFn);
KX_CHECK_FORM(mod_parameter, KxOkFn);
KX_CHECK_FORM(mod_get_basic_model, KxBasicModelFn);
KX_CHECK_FORM(mod_mod_work, KxGridFn);
KX_CHECK_FORM(mod_free, KxNoArgFn);
