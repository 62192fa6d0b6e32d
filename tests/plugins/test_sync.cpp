// Test instance-link module. KXSYNCGET writes D1 := 1.5, H1 := 2.5 and WK1 := (10, 20, 30)
// and answers the "sync_changed" switch; KXSYNCPUT records D1, H1 and WK1; KXSYNCGETNAME
// records the machine name and answers the "sync_enable" switch. Variant KX_PUT_ONLY
// leaves out KXSYNCGET, so KXSYNCPUT alone makes the module usable.
#include "include/plugin_api/kxsync.h"
#include "plugin_test_module.h"

extern "C" {

KX_EXPORT void sync_init(int* ok) KX_ENTRY(KXSYNCINIT);
KX_EXPORT void sync_get_name(const char* machine_name, int* enable) KX_ENTRY(KXSYNCGETNAME);
#ifndef KX_PUT_ONLY
KX_EXPORT void sync_get(float d[KX_OFFSET_COUNT], float d2[KX_OFFSET_COUNT],
                        float h[KX_OFFSET_COUNT], float h2[KX_OFFSET_COUNT],
                        float work[KX_WORK_OFFSET_COUNT][3], int* changed) KX_PROBE(KXSYNCGET);
#endif
KX_EXPORT void sync_put(float d[KX_OFFSET_COUNT], float d2[KX_OFFSET_COUNT],
                        float h[KX_OFFSET_COUNT], float h2[KX_OFFSET_COUNT],
                        float work[KX_WORK_OFFSET_COUNT][3], int* changed) KX_PROBE(KXSYNCPUT);
KX_EXPORT void sync_free(void) KX_ENTRY(KXSYNCFREE);

void sync_init(int* ok) {
    log_call("KXSYNCINIT");
    *ok = switch_value("init_ok");
}

void sync_get_name(const char* machine_name, int* enable) {
    log_call("KXSYNCGETNAME %s enable=%d", machine_name, *enable);
    *enable = switch_value("sync_enable");
}

#ifndef KX_PUT_ONLY
void sync_get(float d[KX_OFFSET_COUNT], float[KX_OFFSET_COUNT], float h[KX_OFFSET_COUNT],
              float[KX_OFFSET_COUNT], float work[KX_WORK_OFFSET_COUNT][3], int* changed) {
    log_call("KXSYNCGET");
    d[0] = 1.5f;
    h[0] = 2.5f;
    work[0][0] = 10.0f;
    work[0][1] = 20.0f;
    work[0][2] = 30.0f;
    *changed = switch_value("sync_changed");
}
#endif

void sync_put(float d[KX_OFFSET_COUNT], float[KX_OFFSET_COUNT], float h[KX_OFFSET_COUNT],
              float[KX_OFFSET_COUNT], float work[KX_WORK_OFFSET_COUNT][3], int*) {
    log_call("KXSYNCPUT d1=%.3f h1=%.3f wk1=%.3f,%.3f,%.3f", d[0], h[0], work[0][0], work[0][1],
             work[0][2]);
}

void sync_free(void) {
    log_call("KXSYNCFREE");
}
}

KX_CHECK_FORM(sync_init, KxOkFn);
KX_CHECK_FORM(sync_get_name, KxSyncGetNameFn);
#ifndef KX_PUT_ONLY
KX_CHECK_FORM(sync_get, KxSyncExchangeFn);
#endif
KX_CHECK_FORM(sync_put, KxSyncExchangeFn);
KX_CHECK_FORM(sync_free, KxNoArgFn);
