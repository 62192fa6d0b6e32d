// The setting commands of the run option dialogs; see option_dialog_commands.h. A pitch
// changed while a workpiece is held applies to the next block only: the user is told and
// the grid keeps its pitch.
#include "app/dialogs/option_dialog_commands.h"

#include "app/dialogs/run_option_dialogs.h"
#include "app/workpiece_commands.h"
#include "definitions/tool_selection.h"
#include "definitions/tool_table.h"
#include "platform/switches.h"
#include "workpiece/grid_config.h"
#include "workpiece/height_grid.h"

void pitch_command(platform::WindowId window, platform::WParam, platform::LParam) {
    if (!run_pitch_dialog(window)) return;
    GridConfig& g = grid_config;
    if (workpiece_exists()) {
        if (g.configured_pitch != height_grid.pitch)
            show_work_message(window,
                              ui_text("Work pitch is reflected, When redefining work.",
                                      "被切削材の精度は、再定義時に反映されます。"),
                              "KIRNEX2000");
        return;
    }
    g.work_pitch = g.configured_pitch;
    height_grid.pitch = g.work_pitch;
    if (g.auto_move_pitch) g.move_pitch = g.work_pitch * g.move_pitch_factor;
    select_tool(tool_table.current_tool_number, 0, g.work_pitch);
}

void block_skip_command(platform::WindowId window, platform::WParam, platform::LParam) {
    run_block_skip_dialog(window);
}

void work_coordinates_command(platform::WindowId window, platform::WParam, platform::LParam) {
    run_work_coordinates_dialog(window);
}
