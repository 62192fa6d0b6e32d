/* Common part of the plug-in interface: the calling rules, the buffer sizes and the entry
 * forms that several module kinds share. Every entry is a C function that returns nothing;
 * its arguments are pointers (or zero-terminated texts) and its results come back through
 * them. A module exports every entry under its plain name (KXREADSUFFIX) or, throughout,
 * with a leading underscore (_KXREADSUFFIX). The host calls entries only from its user-
 * interface thread. A text buffer of N bytes may be filled with at most N - 1 characters
 * and a terminating zero; the host terminates it again after each call. */
#pragma once

#ifdef __cplusplus
#define KX_EXTERN_C_BEGIN extern "C" {
#define KX_EXTERN_C_END }
#else
#define KX_EXTERN_C_BEGIN
#define KX_EXTERN_C_END
#endif

/* Marks a definition in a module as exported whatever the module's default visibility. */
#define KX_EXPORT __attribute__((visibility("default")))

/* Buffer sizes, in elements. */
enum {
    KX_NAME_SIZE = 50,         /* display name of KIND / MENUITEM, bytes */
    KX_SUFFIX_SIZE = 10,       /* file-name suffixes of SUFFIX ("nc;tap"), bytes */
    KX_PATH_COLOUR_COUNT = 10, /* path colours of KXREADPATHCOLOR */
    KX_TOOL_NAME_SIZE = 256,   /* tool name of KXREADTOOL / KXNCCOMTOOL, bytes */
    KX_TOOL_PAIR_SIZE = 2,     /* radii, taper and widths of the tool exchange form */
    KX_LENGTH_EXTRA_SIZE = 3,  /* extra values of the length record */
    KX_ARBOR_SECTIONS = 10,    /* holder sections: lengths and flags */
    KX_ARBOR_DIAMETERS = 11,   /* holder diameters (one more than sections) */
    KX_POINT_SIZE = 3,         /* X, Y, Z of a point, mm */
    KX_PATH_TEXT_SIZE = 800,   /* move text of KXREADPATH / KXSIMCUTWORK, bytes */
    KX_PATH_TEXT2_SIZE = 32,   /* second move text of KXREADPATH, bytes */
    KX_EDITOR_TEXT_SIZE = 256, /* editor command and argument template, bytes */
    KX_OFFSET_COUNT = 999,     /* D and H offsets from number 1 of KXSYNCGET / KXSYNCPUT */
    KX_WORK_OFFSET_COUNT = 200 /* work offsets WK1..WK200 of KXSYNCGET / KXSYNCPUT */
};

/* Tool type codes of the tool exchange form (beside the plain tool types 0..9 and 99). */
enum {
    KX_TOOL_CODE_T_THROW = 7,         /* converted to a flat, ball or bull-nose tool */
    KX_TOOL_CODE_TAPER_LIMIT = 100,   /* 100 + t: type t with the taper limit taper[1] */
    KX_TOOL_CODE_BOTTOM_LIMIT = 1000, /* general tool with the bottom-angle limit */
    KX_TOOL_CODE_BOTH_LIMITS = 1100   /* general tool with both limits */
};

/* xxxINIT, xxxPARAMETER, KXSIMSTART: *ok = 0 refuses. */
typedef void (*KxOkFn)(int* ok);
/* xxxFREE, KXREADCLOSE, KXSIMEND, KXEDITORTOP, KXEDITOREXIT. */
typedef void (*KxNoArgFn)(void);
/* KXREADKIND, KXLOADKIND, KXSAVEKIND, KXSIMMENUITEM, KXMODMENUITEM: the display name in
 * the language given (*english_ui 1 English, 0 Japanese). */
typedef void (*KxNameFn)(const int* english_ui, char name[KX_NAME_SIZE]);
/* KXREADSUFFIX, KXLOADSUFFIX, KXSAVESUFFIX: one or more suffixes separated by ";". */
typedef void (*KxSuffixFn)(char suffix[KX_SUFFIX_SIZE]);

/* KXREADTOOL: the tool in exchange form. The float after *bottom_angle may receive the
 * bottom-angle limit (codes 1000 and 1100); a negative *type_code means no tool. */
typedef void (*KxToolFn)(int* type_code, float* diameter, float radii[KX_TOOL_PAIR_SIZE],
                         float* corner_offset, float* corner_height, float* bottom_angle,
                         float taper[KX_TOOL_PAIR_SIZE], float widths[KX_TOOL_PAIR_SIZE],
                         float* length, char name[KX_TOOL_NAME_SIZE], float* shift, int* pen);
/* KXREADTOOLLEN, KXSIMGETTOOLLEN: the length record's kind, values 0..2 and extra values
 * (value 5, and for kind 3 values 3 and 4). */
typedef void (*KxToolLenFn)(int* kind, float* value0, float* value1, float* value2,
                            float extra[KX_LENGTH_EXTRA_SIZE]);
/* KXREADARBOR, KXSIMGETARBOR: the holder profile; *count is 0..10 sections. */
typedef void (*KxArborFn)(int* defined, int* kind, int* count, float diameters[KX_ARBOR_DIAMETERS],
                          float lengths[KX_ARBOR_SECTIONS], int flags[KX_ARBOR_SECTIONS]);
/* KXSIMGETWORK, KXMODMODWORK: the workpiece grid (nx x ny nodes, row-major) in place. */
typedef void (*KxGridFn)(double box_max[KX_POINT_SIZE], double origin[KX_POINT_SIZE], double* pitch,
                         int* nx, int* ny, float* heights, unsigned char* attributes,
                         int* line_tags, int* ok);
/* KXMODGETBASICMODEL, KXSAVEGETBASICMODEL: the reference model's heights on the grid. */
typedef void (*KxBasicModelFn)(float* reference_heights);
