/* Simulator modules (kxsim, kxsim1..3): cut the workpiece themselves during a plug-in run.
 * Required: KXSIMMENUITEM (the probe), KXSIMGETWORK, KXSIMCUTWORK. Per run: PARAMETER,
 * PATHTYPE, GETWORK, START, GETTOOL / GETTOOLLEN / GETARBOR (again after each tool change),
 * CUTWORK per move until it answers *ok <= 0 or the program ends, END. */
#pragma once

#include "include/plugin_api/kx_common.h"

/* KXSIMPATHTYPE: which arcs the simulator takes whole (1) instead of as line segments. */
typedef void (*KxSimPathTypeFn)(int* whole_arcs, int* other_axis_arcs, int* helical_arcs);
/* KXSIMGETTOOL: the current tool in exchange form (KXREADTOOL without the name); the
 * module may change it. */
typedef void (*KxSimGetToolFn)(int* type_code, float* diameter, float radii[KX_TOOL_PAIR_SIZE],
                               float* corner_offset, float* corner_height, float* bottom_angle,
                               float taper[KX_TOOL_PAIR_SIZE], float widths[KX_TOOL_PAIR_SIZE],
                               float* length, float* shift, int* pen);
/* KXSIMCUTWORK: cut one move; *ok > 0 go on, 0 stop, < 0 stop with that error code. */
typedef void (*KxSimCutWorkFn)(int* line, int* type, double from[KX_POINT_SIZE],
                               double to[KX_POINT_SIZE], double centre[KX_POINT_SIZE], int* plane,
                               double* feed, char text[KX_PATH_TEXT_SIZE], int* ok);

KX_EXTERN_C_BEGIN
KX_EXPORT void KXSIMMENUITEM(const int* english_ui, char name[KX_NAME_SIZE]);
KX_EXPORT void KXSIMINIT(int* ok);
KX_EXPORT void KXSIMPARAMETER(int* ok);
KX_EXPORT void KXSIMPATHTYPE(int* whole_arcs, int* other_axis_arcs, int* helical_arcs);
KX_EXPORT void KXSIMGETWORK(double box_max[KX_POINT_SIZE], double origin[KX_POINT_SIZE],
                            double* pitch, int* nx, int* ny, float* heights,
                            unsigned char* attributes, int* line_tags, int* ok);
KX_EXPORT void KXSIMSTART(int* ok);
KX_EXPORT void KXSIMGETTOOL(int* type_code, float* diameter, float radii[KX_TOOL_PAIR_SIZE],
                            float* corner_offset, float* corner_height, float* bottom_angle,
                            float taper[KX_TOOL_PAIR_SIZE], float widths[KX_TOOL_PAIR_SIZE],
                            float* length, float* shift, int* pen);
KX_EXPORT void KXSIMGETTOOLLEN(int* kind, float* value0, float* value1, float* value2,
                               float extra[KX_LENGTH_EXTRA_SIZE]);
KX_EXPORT void KXSIMGETARBOR(int* defined, int* kind, int* count,
                             float diameters[KX_ARBOR_DIAMETERS], float lengths[KX_ARBOR_SECTIONS],
                             int flags[KX_ARBOR_SECTIONS]);
KX_EXPORT void KXSIMCUTWORK(int* line, int* type, double from[KX_POINT_SIZE],
                            double to[KX_POINT_SIZE], double centre[KX_POINT_SIZE], int* plane,
                            double* feed, char text[KX_PATH_TEXT_SIZE], int* ok);
KX_EXPORT void KXSIMEND(void);
KX_EXPORT void KXSIMFREE(void);
KX_EXTERN_C_END
