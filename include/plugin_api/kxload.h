/* Model loader modules (kxload, kxload1..3): read a workpiece model of their own format.
 * Required: KXLOADSUFFIX (the probe), KXLOADKIND, KXLOADGETWORKSIZE, KXLOADLOADWORK. The
 * host asks GETWORKSIZE first, allocates the grid and then has LOADWORK fill it. */
#pragma once

#include "include/plugin_api/kx_common.h"

/* KXLOADSTARTPOINT: *has_point 1 when the model brings its control point, mm. */
typedef void (*KxLoadStartPointFn)(int* has_point, double point[KX_POINT_SIZE]);
/* KXLOADGETWORKSIZE: the model's extent and pitch; *pitch is 0 on entry, 0 on return asks
 * for the automatic pitch, a negative pitch cancels. */
typedef void (*KxLoadGetWorkSizeFn)(const char* path, double box_max[KX_POINT_SIZE],
                                    double origin[KX_POINT_SIZE], double* pitch);
/* KXLOADLOADWORK: fills the grid of *nx x *ny nodes that the host allocated. */
typedef void (*KxLoadLoadWorkFn)(const char* path, double* pitch, int* nx, int* ny, float* heights,
                                 unsigned char* attributes, int* line_tags);

KX_EXTERN_C_BEGIN
KX_EXPORT void KXLOADSUFFIX(char suffix[KX_SUFFIX_SIZE]);
KX_EXPORT void KXLOADINIT(int* ok);
KX_EXPORT void KXLOADKIND(const int* english_ui, char name[KX_NAME_SIZE]);
KX_EXPORT void KXLOADPARAMETER(int* ok);
KX_EXPORT void KXLOADSTARTPOINT(int* has_point, double point[KX_POINT_SIZE]);
KX_EXPORT void KXLOADGETWORKSIZE(const char* path, double box_max[KX_POINT_SIZE],
                                 double origin[KX_POINT_SIZE], double* pitch);
KX_EXPORT void KXLOADLOADWORK(const char* path, double* pitch, int* nx, int* ny, float* heights,
                              unsigned char* attributes, int* line_tags);
KX_EXPORT void KXLOADFREE(void);
KX_EXTERN_C_END
