// Plug-in tool flags and exchange buffers.
#include "definitions/plugin_tool_state.h"

PluginToolState plugin_tool_state;

void reset_plugin_tool_state() { plugin_tool_state = PluginToolState{}; }
