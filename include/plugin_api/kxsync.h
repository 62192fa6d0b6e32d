/* The instance-link module (kxsync): exchanges offset memories with another program.
 * Either KXSYNCGET or KXSYNCPUT must be present. */
#pragma once

#include "include/plugin_api/kx_common.h"

/* KXSYNCGETNAME: the machine definition's NAME; *enable := 0 hides the GET and PUT
 * buttons. */
typedef void (*KxSyncGetNameFn)(const char* machine_name, int* enable);
/* KXSYNCGET, KXSYNCPUT: the D and H offsets and their second values from number 1, and
 * the work offsets WK1..WK200 as X, Y, Z; *changed not 0 after GET: something changed. */
typedef void (*KxSyncExchangeFn)(float d[KX_OFFSET_COUNT], float d2[KX_OFFSET_COUNT],
                                 float h[KX_OFFSET_COUNT], float h2[KX_OFFSET_COUNT],
                                 float work[KX_WORK_OFFSET_COUNT][KX_POINT_SIZE], int* changed);

KX_EXTERN_C_BEGIN
KX_EXPORT void KXSYNCINIT(int* ok);
KX_EXPORT void KXSYNCGETNAME(const char* machine_name, int* enable);
KX_EXPORT void KXSYNCGET(float d[KX_OFFSET_COUNT], float d2[KX_OFFSET_COUNT],
                         float h[KX_OFFSET_COUNT], float h2[KX_OFFSET_COUNT],
                         float work[KX_WORK_OFFSET_COUNT][KX_POINT_SIZE], int* changed);
KX_EXPORT void KXSYNCPUT(float d[KX_OFFSET_COUNT], float d2[KX_OFFSET_COUNT],
                         float h[KX_OFFSET_COUNT], float h2[KX_OFFSET_COUNT],
                         float work[KX_WORK_OFFSET_COUNT][KX_POINT_SIZE], int* changed);
KX_EXPORT void KXSYNCFREE(void);
KX_EXTERN_C_END
