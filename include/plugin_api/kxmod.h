/* Model modifier modules (kxmod, kxmod1..3): change the workpiece grid in place from a
 * menu item. Required: KXMODMENUITEM (the probe), KXMODMODWORK. */
#pragma once

#include "include/plugin_api/kx_common.h"

KX_EXTERN_C_BEGIN
KX_EXPORT void KXMODMENUITEM(const int* english_ui, char name[KX_NAME_SIZE]);
KX_EXPORT void KXMODINIT(int* ok);
KX_EXPORT void KXMODPARAMETER(int* ok);
KX_EXPORT void KXMODGETBASICMODEL(float* reference_heights);
KX_EXPORT void KXMODMODWORK(double box_max[KX_POINT_SIZE], double origin[KX_POINT_SIZE],
                            double* pitch, int* nx, int* ny, float* heights,
                            unsigned char* attributes, int* line_tags, int* ok);
KX_EXPORT void KXMODFREE(void);
KX_EXTERN_C_END
