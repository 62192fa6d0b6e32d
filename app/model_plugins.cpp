// Loading and saving through the model plug-ins; see model_plugins.h.
#include "app/model_plugins.h"

#include <sys/stat.h>

#include <algorithm>

#include "app/block_definition.h"
#include "app/file_dialog_kinds.h"
#include "app/workpiece_commands.h"
#include "definitions/plugin_table.h"
#include "definitions/settings_records.h"
#include "workpiece/grid_config.h"
#include "workpiece/height_grid.h"
#include "workpiece/machine_position.h"
#include "workpiece/reference_models.h"

namespace {

// Cut when any height differs from the top or any attribute is set; else uncut.
void take_loaded_state() {
    HeightGrid& g = height_grid;
    // The start value lies below ordinary heights, so the first cell normally replaces it. A grid
    // without cells keeps -999999 as its top.
    float top = -999999.0f;
    for (int k = 0; k < g.cells; ++k) top = std::max(top, g.heights[k]);
    g.top_z = top;
    g.state = grid_config.share_mode ? MODEL_STATE_CUT : MODEL_STATE_UNCUT;
    // The state is part of the loop condition, so the scan ends at the first differing cell and
    // share mode skips it. The comparison is exact: heights 10, 10 and 9.5 give top 10, and the
    // third cell makes the model cut.
    for (int k = 0; k < g.cells && g.state == MODEL_STATE_UNCUT; ++k) {
        if (g.heights[k] != top || g.attributes[k] != 0) g.state = MODEL_STATE_CUT;
    }
}

// With has_point 2 the plug-in's coordinates become the program position directly. With 1 the
// point is ignored and the CONTROL_POINT_CURRENT placement is used; any other value, including the
// 0 of a loader without start_point, takes the box top.
void place_plugin_control_point(int has_point, const double point[3]) {
    if (has_point == 2) {
        for (int a = 0; a < 3; ++a) machine_position.program_position[a] = point[a];
    } else {
        place_control_point(has_point == 1 ? CONTROL_POINT_CURRENT : CONTROL_POINT_BOX_TOP);
    }
}

}  // namespace

int loader_plugin_for(const std::string& path) {
    const PluginTable& t = plugin_table;
    for (int i = 0; i < t.loader_count; ++i) {
        // The slot's module pointer is passed along as a loaded flag. The first match wins, so of
        // two loaders sharing a suffix the lower index is used.
        if (file_has_suffix(t.loader_modules[i] != nullptr, path, t.loader_suffixes[i])) return i;
    }
    return -1;
}

int load_model_with_plugin(platform::WindowId window, int index, const std::string& path) {
    if (index < 0 || index >= plugin_table.loader_count) return PLUGIN_MODEL_MISSING;
    const LoaderEntries& e = plugin_table.loader_entries[index];
    if (!e.get_work_size || !e.load_work) return PLUGIN_MODEL_MISSING;
    // Preset to 1, so a plug-in whose dialog leaves the value alone counts as accepted.
    int ok = 1;
    if (e.parameter) e.parameter(&ok);
    if (!ok) return PLUGIN_MODEL_CANCELLED;
    int has_point = 0;
    double point[3] = {0.0, 0.0, 0.0};
    if (e.start_point) e.start_point(&has_point, point);
    double box_max[3] = {0.0, 0.0, 0.0};
    double origin[3] = {0.0, 0.0, 0.0};
    double pitch = 0.0;
    e.get_work_size(path.c_str(), box_max, origin, &pitch);
    if (pitch < 0.0) return PLUGIN_MODEL_CANCELLED;
    // Box and pitch are kept because the layout call takes no arguments and the new values must go
    // into the globals first. If the layout fails, both are put back.
    const BlockBox previous_box = block_box;
    const double previous_pitch = height_grid.pitch;
    block_box.min_corner = {origin[0], origin[1], origin[2]};
    block_box.max_corner = {box_max[0], box_max[1], box_max[2]};
    if (pitch == 0.0)
        choose_auto_pitch();
    else
        height_grid.pitch = pitch;
    if (!lay_out_block_grid()) {
        block_box = previous_box;
        height_grid.pitch = previous_pitch;
        return PLUGIN_MODEL_CANCELLED;
    }
    HeightGrid& g = height_grid;
    if (!alloc_height_grid(1)) {
        report_memory_over(window);
        return PLUGIN_MODEL_NO_MEMORY;
    }
    g.allocated = 1;
    // Cleared before the load so that cells the loader does not write carry no marks from the
    // previous workpiece.
    clear_attribute_layers();
    clear_line_number_layer();
    // The loader gets pointers to copies, so whatever it writes there cannot change the grid's own
    // pitch and cell counts.
    double loaded_pitch = g.pitch;
    int nx = g.nx;
    int ny = g.ny;
    e.load_work(path.c_str(), &loaded_pitch, &nx, &ny, g.heights, g.attributes,
                grid_config.line_layer_enabled ? g.line_tags : nullptr);
    // Must follow load_work, since the top and the cut state are computed from the heights it
    // filled in.
    take_loaded_state();
    init_block_and_fit_view();
    place_plugin_control_point(has_point, point);
    remember_start_position();
    return 1;
}

int save_model_with_plugin(int index, const std::string& path) {
    if (index < 0 || index >= plugin_table.saver_count) return PLUGIN_MODEL_MISSING;
    const SaverEntries& e = plugin_table.saver_entries[index];
    if (!e.save_work) return PLUGIN_MODEL_MISSING;
    int ok = 1;
    if (e.parameter) e.parameter(&ok);
    if (!ok) return PLUGIN_MODEL_CANCELLED;
    if (e.get_basic_model) {
        // Checked before the old file is removed, so a refusal here leaves an existing file at
        // path untouched.
        if (!reference_models.basic_grid) return PLUGIN_MODEL_NO_REFERENCE;
        e.get_basic_model(reference_models.basic_grid);
    }
    if (e.get_save_level) {
        int level = settings.dmf.save_level;
        e.get_save_level(&level);
    }
    HeightGrid& g = height_grid;
    double box_max[3] = {g.max_x, g.max_y, g.top_z};
    double origin[3] = {g.x0, g.y0, g.bottom_z};
    double pitch = g.pitch;
    int nx = g.nx;
    int ny = g.ny;
    ::remove(path.c_str());
    e.save_work(path.c_str(), box_max, origin, &pitch, &nx, &ny, g.heights, g.attributes,
                grid_config.line_layer_enabled ? g.line_tags : nullptr);
    // save_work's own outcome is not consulted; the file's existence decides. That works because
    // any old file was removed just before the call, as a leftover would otherwise pass for a
    // successful save.
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? 1 : PLUGIN_MODEL_NOT_WRITTEN;
}
