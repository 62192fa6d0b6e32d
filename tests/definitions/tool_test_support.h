// Shared set-up of the tool table tests: every module the tool file reader and the tool
// selection touch back to its start values, a freshly allocated table, and loading a tool
// file from the fixtures the way a user's file is found.
#pragma once

#include <string>

#include "definitions/batch_request.h"
#include "definitions/color_table.h"
#include "definitions/data_file.h"
#include "definitions/define_settings.h"
#include "definitions/definition_files.h"
#include "definitions/machine_definition.h"
#include "definitions/plugin_tool_state.h"
#include "definitions/tool_selection.h"
#include "definitions/tool_table.h"
#include "definitions/ttl_reader.h"
#include "platform/switches.h"
#include "workpiece/check_modes.h"
#include "workpiece/current_tool.h"
#include "workpiece/engagement_stats.h"
#include "workpiece/grid_config.h"

inline void reset_tool_modules() {
    reset_define_settings();
    reset_tool_table();
    reset_definition_files();
    reset_current_tool();
    reset_check_modes();
    reset_engagement_stats();
    reset_plugin_tool_state();
    reset_tool_display_requests();
    reset_machine_definition();
    reset_batch_request();
    reset_color_table();
    grid_config = GridConfig{};
    english_ui = 0;
    batch_mode = 0;
    alloc_tool_tables();
}

// Reads tool file `name` of the fixtures folder into the table.
inline void load_tool_fixture(const std::string& name) {
    definition_files.tool.name = resolve_data_file(KIRNEX_FIXTURES, name);
    read_ttl_file();
}
