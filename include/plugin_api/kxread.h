/* NC reader modules (kxread, kxread1..3): an NC program format of their own that replaces
 * the built-in NC text reader. Required: KXREADSUFFIX (the probe), KXREADKIND, KXREADPATH.
 * Call order: SUFFIX and PATHCOLOR at loading; INIT and KIND when the window is created;
 * per run TOTALBLOCK, OPEN, TOOL, TOOLLEN, ARBOR, STARTPOINT, PATH until *more is 0, CLOSE;
 * FREE at the end. */
#pragma once

#include "include/plugin_api/kx_common.h"

/* KXREADPATHCOLOR: *count colours (0..10), 0x00BBGGRR (red in the low byte). */
typedef void (*KxReadPathColorFn)(int* count, int colours[KX_PATH_COLOUR_COUNT]);
/* KXREADTOTALBLOCK: the number of blocks of the NC program at path. */
typedef void (*KxReadTotalBlockFn)(const char* path, int* total);
/* KXREADOPEN: opens the NC program at path. */
typedef void (*KxReadOpenFn)(const char* path);
/* KXREADSTARTPOINT: the program's start point, mm. */
typedef void (*KxReadStartPointFn)(double point[KX_POINT_SIZE]);
/* KXREADPATH: the next move; *more = 0 when there is none left (nothing else is read). */
typedef void (*KxReadPathFn)(int* line, int* type, double start[KX_POINT_SIZE],
                             double end[KX_POINT_SIZE], double centre[KX_POINT_SIZE], int* plane,
                             double* feed, char text[KX_PATH_TEXT_SIZE],
                             char text2[KX_PATH_TEXT2_SIZE], int* more);

KX_EXTERN_C_BEGIN
KX_EXPORT void KXREADSUFFIX(char suffix[KX_SUFFIX_SIZE]);
KX_EXPORT void KXREADINIT(int* ok);
KX_EXPORT void KXREADKIND(const int* english_ui, char name[KX_NAME_SIZE]);
KX_EXPORT void KXREADPATHCOLOR(int* count, int colours[KX_PATH_COLOUR_COUNT]);
KX_EXPORT void KXREADTOTALBLOCK(const char* path, int* total);
KX_EXPORT void KXREADOPEN(const char* path);
KX_EXPORT void KXREADTOOL(int* type_code, float* diameter, float radii[KX_TOOL_PAIR_SIZE],
                          float* corner_offset, float* corner_height, float* bottom_angle,
                          float taper[KX_TOOL_PAIR_SIZE], float widths[KX_TOOL_PAIR_SIZE],
                          float* length, char name[KX_TOOL_NAME_SIZE], float* shift, int* pen);
KX_EXPORT void KXREADTOOLLEN(int* kind, float* value0, float* value1, float* value2,
                             float extra[KX_LENGTH_EXTRA_SIZE]);
KX_EXPORT void KXREADARBOR(int* defined, int* kind, int* count, float diameters[KX_ARBOR_DIAMETERS],
                           float lengths[KX_ARBOR_SECTIONS], int flags[KX_ARBOR_SECTIONS]);
KX_EXPORT void KXREADSTARTPOINT(double point[KX_POINT_SIZE]);
KX_EXPORT void KXREADPATH(int* line, int* type, double start[KX_POINT_SIZE],
                          double end[KX_POINT_SIZE], double centre[KX_POINT_SIZE], int* plane,
                          double* feed, char text[KX_PATH_TEXT_SIZE],
                          char text2[KX_PATH_TEXT2_SIZE], int* more);
KX_EXPORT void KXREADCLOSE(void);
KX_EXPORT void KXREADFREE(void);
KX_EXTERN_C_END
