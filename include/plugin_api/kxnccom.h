/* The NC-comment tool-data module (kxnccom): finds tool descriptions in the comments of an
 * NC text, block by block (KXNCCOMTOOL, ...) or for a whole file (the F forms, given the
 * NC program's path). Either KXNCCOMTOOL or KXNCCOMTOOLF must be present. *status > 0:
 * something was found; 2 asks the host not to ask again in this run (block forms). */
#pragma once

#include "include/plugin_api/kx_common.h"

/* KXNCCOMTOOL, KXNCCOMTOOLF: text, then the KXREADTOOL arguments, then the status. */
typedef void (*KxNccomToolFn)(const char* text, int* type_code, float* diameter,
                              float radii[KX_TOOL_PAIR_SIZE], float* corner_offset,
                              float* corner_height, float* bottom_angle,
                              float taper[KX_TOOL_PAIR_SIZE], float widths[KX_TOOL_PAIR_SIZE],
                              float* length, char name[KX_TOOL_NAME_SIZE], float* shift, int* pen,
                              int* status);
/* KXNCCOMTOOLLEN, KXNCCOMTOOLLENF: text, the KXREADTOOLLEN arguments, the status. */
typedef void (*KxNccomToolLenFn)(const char* text, int* kind, float* value0, float* value1,
                                 float* value2, float extra[KX_LENGTH_EXTRA_SIZE], int* status);
/* KXNCCOMARBOR, KXNCCOMARBORF: text, the KXREADARBOR arguments, the status. */
typedef void (*KxNccomArborFn)(const char* text, int* defined, int* kind, int* count,
                               float diameters[KX_ARBOR_DIAMETERS],
                               float lengths[KX_ARBOR_SECTIONS], int flags[KX_ARBOR_SECTIONS],
                               int* status);

KX_EXTERN_C_BEGIN
KX_EXPORT void KXNCCOMINIT(int* ok);
KX_EXPORT void KXNCCOMTOOL(const char* text, int* type_code, float* diameter,
                           float radii[KX_TOOL_PAIR_SIZE], float* corner_offset,
                           float* corner_height, float* bottom_angle,
                           float taper[KX_TOOL_PAIR_SIZE], float widths[KX_TOOL_PAIR_SIZE],
                           float* length, char name[KX_TOOL_NAME_SIZE], float* shift, int* pen,
                           int* status);
KX_EXPORT void KXNCCOMTOOLF(const char* path, int* type_code, float* diameter,
                            float radii[KX_TOOL_PAIR_SIZE], float* corner_offset,
                            float* corner_height, float* bottom_angle,
                            float taper[KX_TOOL_PAIR_SIZE], float widths[KX_TOOL_PAIR_SIZE],
                            float* length, char name[KX_TOOL_NAME_SIZE], float* shift, int* pen,
                            int* status);
KX_EXPORT void KXNCCOMTOOLLEN(const char* text, int* kind, float* value0, float* value1,
                              float* value2, float extra[KX_LENGTH_EXTRA_SIZE], int* status);
KX_EXPORT void KXNCCOMTOOLLENF(const char* path, int* kind, float* value0, float* value1,
                               float* value2, float extra[KX_LENGTH_EXTRA_SIZE], int* status);
KX_EXPORT void KXNCCOMARBOR(const char* text, int* defined, int* kind, int* count,
                            float diameters[KX_ARBOR_DIAMETERS], float lengths[KX_ARBOR_SECTIONS],
                            int flags[KX_ARBOR_SECTIONS], int* status);
KX_EXPORT void KXNCCOMARBORF(const char* path, int* defined, int* kind, int* count,
                             float diameters[KX_ARBOR_DIAMETERS], float lengths[KX_ARBOR_SECTIONS],
                             int flags[KX_ARBOR_SECTIONS], int* status);
KX_EXPORT void KXNCCOMFREE(void);
KX_EXTERN_C_END
