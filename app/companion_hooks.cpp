// The companions' entries of the run and interference-log hooks.
#include "app/companion_hooks.h"

#include "app/command_bar.h"
#include "app/tool_panel.h"
#include "nc/interference_log.h"
#include "nc/run_shell_hooks.h"

void install_companion_hooks() {
    run_shell_hooks.repaint_tool_panel = repaint_tool_panel;
    run_shell_hooks.repaint_command_bar = repaint_command_bar;
    interference_log_hooks.repaint_tool_panel = [] { repaint_tool_panel(TOOL_PANEL_PLAIN); };
}
