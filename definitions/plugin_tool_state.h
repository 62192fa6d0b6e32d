// State of the tools that NC programs bring through plug-ins (stored in magazine slot 0):
// the NC-comment switch, whether slot 0 holds such a tool and is current, whether the
// whole-file query delivered one, the plug-ins' last answers, and the exchange buffers
// through which the plug-ins describe a tool. Tool selection and the tool file reader
// clear the flags that concern them; the plug-in tool loaders (a later module) set them.
#pragma once

struct PluginToolState {
    int nccom_enabled = 1;         // NC-comment tool data switch
    int plugin_tool_active = 0;    // 1 while slot 0 holds a plug-in tool and is current
    int file_tool_loaded = 0;      // 1 when the whole-file query gave a tool for this program
    int file_tool_kept = 0;        // as file_tool_loaded; also cleared by the tool file reader
    int nccom_tool_status = 0;     // last status of the block queries; 2: do not ask again
    int nccom_length_status = 0;
    int nccom_arbor_status = 0;
    // exchange buffers of the plug-in entries
    int plugin_type_code = 0;             // tool type code of the export direction
    float plugin_radii[2] = {};           // [0] R, [1] second radius of a T-throw tool
    float plugin_taper[2] = {};           // [0] taper angle, degrees; [1] taper limit, mm
    float plugin_widths[2] = {};          // [0] tip width or first extra value; [1] second
    float plugin_length_extra[3] = {};    // [0] length value 5; [1], [2] values 3 and 4
};

extern PluginToolState plugin_tool_state;

// Returns the plug-in tool state to its start values.
void reset_plugin_tool_state();
