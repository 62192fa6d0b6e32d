// Test simulator module. It records every call with its arguments, keeps the grid that
// KXSIMGETWORK hands over and "cuts" each KXSIMCUTWORK move by lowering the node nearest
// to the move's end to the end's Z. Answers follow the switches of plugin_test_module.h
// (init_ok, parameter_ok, start_ok, get_work_ok, the three path types, cut_stop_after and
// cut_stop_code, tool_diameter). Variant KX_OVERFILL fills the name buffer to its end
// without a terminator.
#include <cmath>

#include "include/plugin_api/kxsim.h"
#include "plugin_test_module.h"

namespace {

// Everything but heights is a copy of what KXSIMGETWORK passed. The defaults, a null array and a
// zero pitch, are the state in which sim_cut_work changes no heights.
struct Grid {
    double origin[3] = {};
    double pitch = 0.0;  // mm
    int nx = 0;
    int ny = 0;
    // Not owned, so never freed here; a cut writes straight into it. Node (i, j) is at index j *
    // nx + i.
    float* heights = nullptr;  // the host's array, valid during the run
};

// Filled by sim_get_work, used by sim_cut_work and emptied by sim_end.
Grid g_grid;
// Moves since the last KXSIMGETWORK. sim_end leaves the count alone; only the next grid restarts
// it.
int g_cut_calls = 0;

}  // namespace

extern "C" {

KX_EXPORT void sim_menu_item(const int* english_ui, char name[KX_NAME_SIZE])
    KX_PROBE(KXSIMMENUITEM);
KX_EXPORT void sim_init(int* ok) KX_ENTRY(KXSIMINIT);
KX_EXPORT void sim_parameter(int* ok) KX_ENTRY(KXSIMPARAMETER);
KX_EXPORT void sim_path_type(int* whole_arcs, int* other_axis_arcs, int* helical_arcs)
    KX_ENTRY(KXSIMPATHTYPE);
KX_EXPORT void sim_get_work(double box_max[3], double origin[3], double* pitch, int* nx, int* ny,
                            float* heights, unsigned char* attributes, int* line_tags, int* ok)
    KX_ENTRY(KXSIMGETWORK);
KX_EXPORT void sim_start(int* ok) KX_ENTRY(KXSIMSTART);
KX_EXPORT void sim_get_tool(int* type_code, float* diameter, float radii[2], float* corner_offset,
                            float* corner_height, float* bottom_angle, float taper[2],
                            float widths[2], float* length, float* shift, int* pen)
    KX_ENTRY(KXSIMGETTOOL);
KX_EXPORT void sim_get_tool_len(int* kind, float* value0, float* value1, float* value2,
                                float extra[3]) KX_ENTRY(KXSIMGETTOOLLEN);
KX_EXPORT void sim_get_arbor(int* defined, int* kind, int* count, float diameters[11],
                             float lengths[10], int flags[10]) KX_ENTRY(KXSIMGETARBOR);
KX_EXPORT void sim_cut_work(int* line, int* type, double from[3], double to[3], double centre[3],
                            int* plane, double* feed, char text[KX_PATH_TEXT_SIZE], int* ok)
    KX_ENTRY(KXSIMCUTWORK);
KX_EXPORT void sim_end(void) KX_ENTRY(KXSIMEND);
KX_EXPORT void sim_free(void) KX_ENTRY(KXSIMFREE);

void sim_menu_item(const int* english_ui, char name[KX_NAME_SIZE]) {
    log_call("KXSIMMENUITEM english_ui=%d", *english_ui);
#ifdef KX_OVERFILL
    // Every byte becomes 'M', so a reader that does not stop at KX_NAME_SIZE runs past the buffer.
    std::memset(name, 'M', KX_NAME_SIZE);
#else
    std::snprintf(name, KX_NAME_SIZE, "%s %s", KX_TEST_BASE, *english_ui ? "cutter" : "切削");
#endif
}

void sim_init(int* ok) {
    log_call("KXSIMINIT");
    *ok = switch_value("init_ok");
}

void sim_parameter(int* ok) {
    log_call("KXSIMPARAMETER");
    *ok = switch_value("parameter_ok");
}

void sim_path_type(int* whole_arcs, int* other_axis_arcs, int* helical_arcs) {
    log_call("KXSIMPATHTYPE");
    *whole_arcs = switch_value("whole_arcs");
    *other_axis_arcs = switch_value("other_axis_arcs");
    *helical_arcs = switch_value("helical_arcs");
}

void sim_get_work(double box_max[3], double origin[3], double* pitch, int* nx, int* ny,
                  float* heights, unsigned char* attributes, int* line_tags, int* ok) {
    log_call(
        "KXSIMGETWORK box=%.3f,%.3f,%.3f origin=%.3f,%.3f,%.3f pitch=%.3f nx=%d ny=%d "
        "attributes=%d line_tags=%d",
        box_max[0], box_max[1], box_max[2], origin[0], origin[1], origin[2], *pitch, *nx, *ny,
        attributes != nullptr, line_tags != nullptr);
    // The origin, pitch and counts are copied out, so later moves do not depend on the caller's
    // variables; only the height array stays shared.
    for (int k = 0; k < 3; ++k) g_grid.origin[k] = origin[k];
    g_grid.pitch = *pitch;
    g_grid.nx = *nx;
    g_grid.ny = *ny;
    g_grid.heights = heights;
    // Restarting here makes cut_stop_after count from each new grid. The grid is stored whatever
    // get_work_ok answers below.
    g_cut_calls = 0;
    *ok = switch_value("get_work_ok");
}

void sim_start(int* ok) {
    log_call("KXSIMSTART");
    *ok = switch_value("start_ok");
}

void sim_get_tool(int* type_code, float* diameter, float radii[2], float* corner_offset,
                  float* corner_height, float* bottom_angle, float taper[2], float widths[2],
                  float* length, float* shift, int* pen) {
    // Recorded before the override below, so the log shows the diameter the host passed in, not
    // the replacement.
    log_call(
        "KXSIMGETTOOL code=%d D=%.3f R=%.3f,%.3f e=%.3f f=%.3f A=%.3f,%.3f B=%.3f,%.3f "
        "W=%.3f,%.3f h=%.3f shift=%.3f pen=%d",
        *type_code, *diameter, radii[0], radii[1], *corner_offset, *corner_height, bottom_angle[0],
        bottom_angle[1], taper[0], taper[1], widths[0], widths[1], *length, *shift, *pen);
    // Zero or a negative value leaves the host's diameter in place; 12 would replace it with 12.0.
    // The other tool values are never changed.
    if (switch_value("tool_diameter") > 0)
        *diameter = static_cast<float>(switch_value("tool_diameter"));
}

void sim_get_tool_len(int* kind, float* value0, float* value1, float* value2, float extra[3]) {
    log_call("KXSIMGETTOOLLEN kind=%d v=%.3f,%.3f,%.3f extra=%.3f,%.3f,%.3f", *kind, *value0,
             *value1, *value2, extra[0], extra[1], extra[2]);
}

void sim_get_arbor(int* defined, int* kind, int* count, float diameters[11], float lengths[10],
                   int flags[10]) {
    // The first element of each array is read even when count is 0, so the arrays must be valid in
    // that case too.
    log_call("KXSIMGETARBOR defined=%d kind=%d count=%d d0=%.3f l0=%.3f f0=%d", *defined, *kind,
             *count, diameters[0], lengths[0], flags[0]);
}

void sim_cut_work(int* line, int* type, double from[3], double to[3], double centre[3], int* plane,
                  double* feed, char text[KX_PATH_TEXT_SIZE], int* ok) {
    // The path text is printed with an explicit length from text_length, so the format does not
    // need a terminator inside the buffer.
    log_call(
        "KXSIMCUTWORK line=%d type=%d from=%.3f,%.3f,%.3f to=%.3f,%.3f,%.3f "
        "centre=%.3f,%.3f,%.3f plane=%d feed=%.3f text=%.*s",
        *line, *type, from[0], from[1], from[2], to[0], to[1], to[2], centre[0], centre[1],
        centre[2], *plane, *feed, text_length(text, KX_PATH_TEXT_SIZE), text);
    // Counted before the grid tests, so a move that ends off the grid or lowers nothing still
    // counts toward cut_stop_after.
    ++g_cut_calls;
    // Without a grid, before KXSIMGETWORK or after KXSIMEND, the move is only logged and counted.
    // The pitch test also keeps the divisions below from dividing by zero.
    if (g_grid.heights && g_grid.pitch > 0.0) {
        // Rounds to the nearest node: with origin 0 and pitch 0.5, X 1.3 gives 2.6 and so node 3.
        // An end less than half a pitch outside the first node still lands on it, as -0.4 rounds
        // to 0, while -0.5 rounds to -1 and is dropped.
        const long i = std::lround((to[0] - g_grid.origin[0]) / g_grid.pitch);
        const long j = std::lround((to[1] - g_grid.origin[1]) / g_grid.pitch);
        if (i >= 0 && j >= 0 && i < g_grid.nx && j < g_grid.ny) {
            float& h = g_grid.heights[j * g_grid.nx + i];
            // Material is only ever removed: a node at 30 cut to 25 stays at 25 when a later move
            // ends there at 28. Nodes between the move's start and end are not touched.
            if (to[2] < h) h = static_cast<float>(to[2]);
        }
    }
    // With cut_stop_after 3, moves 1 and 2 answer 1, and the third and every later one answer
    // cut_stop_code. Zero or less never stops the run.
    const int stop_after = switch_value("cut_stop_after");
    *ok = stop_after > 0 && g_cut_calls >= stop_after ? switch_value("cut_stop_code") : 1;
}

void sim_end(void) {
    log_call("KXSIMEND");
    // Drops the host's array, which is valid only during the run; a cut after this point can no
    // longer write through the old pointer.
    g_grid = Grid{};
}

void sim_free(void) {
    log_call("KXSIMFREE");
}
}

KX_CHECK_FORM(sim_menu_item, KxNameFn);
KX_CHECK_FORM(sim_init, KxOkFn);
KX_CHECK_FORM(sim_parameter, KxOkFn);
KX_CHECK_FORM(sim_path_type, KxSimPathTypeFn);
KX_CHECK_FORM(sim_get_work, KxGridFn);
KX_CHECK_FORM(sim_start, KxOkFn);
KX_CHECK_FORM(sim_get_tool, KxSimGetToolFn);
KX_CHECK_FORM(sim_get_tool_len, KxToolLenFn);
KX_CHECK_FORM(sim_get_arbor, KxArborFn);
KX_CHECK_FORM(sim_cut_work, KxSimCutWorkFn);
KX_CHECK_FORM(sim_end, KxNoArgFn);
KX_CHECK_FORM(sim_free, KxNoArgFn);
