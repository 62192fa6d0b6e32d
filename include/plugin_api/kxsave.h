/* Model saver modules (kxsave, kxsave1..3): write the workpiece in a format of their own.
 * Required: KXSAVESUFFIX (the probe), KXSAVEKIND, KXSAVESAVEWORK. */
#pragma once

#include "include/plugin_api/kx_common.h"

/* KXSAVEGETSAVELEVEL: receives the settings value SAVE_LEVEL. */
typedef void (*KxSaveGetSaveLevelFn)(int* level);
/* KXSAVESAVEWORK: writes the workpiece grid to path. */
typedef void (*KxSaveSaveWorkFn)(const char* path, double box_max[KX_POINT_SIZE],
                                 double origin[KX_POINT_SIZE], double* pitch, int* nx, int* ny,
                                 float* heights, unsigned char* attributes, int* line_tags);

KX_EXTERN_C_BEGIN
KX_EXPORT void KXSAVESUFFIX(char suffix[KX_SUFFIX_SIZE]);
KX_EXPORT void KXSAVEINIT(int* ok);
KX_EXPORT void KXSAVEKIND(const int* english_ui, char name[KX_NAME_SIZE]);
KX_EXPORT void KXSAVEPARAMETER(int* ok);
KX_EXPORT void KXSAVEGETBASICMODEL(float* reference_heights);
KX_EXPORT void KXSAVEGETSAVELEVEL(int* level);
KX_EXPORT void KXSAVESAVEWORK(const char* path, double box_max[KX_POINT_SIZE],
                              double origin[KX_POINT_SIZE], double* pitch, int* nx, int* ny,
                              float* heights, unsigned char* attributes, int* line_tags);
KX_EXPORT void KXSAVEFREE(void);
KX_EXTERN_C_END
