// The program pre-scan: the whole NC program is run through the interpreter without
// cutting to fill program_statistics (extents of the tool tip, rapid and feed lengths,
// the machining time, feed and S extremes, the tools in order with their lengths and
// times, the D, H and T numbers given). The interpreter's rapid expansion is off while
// the scan runs (prescan_running). Afterwards the interpreter stands at the program's
// end and the program position at the last move's end; the current and the preselected
// tool are put back as they were (unless the program's tools come from plug-ins).
#pragma once

#include "platform/shell/shell_types.h"

// Runs the pre-scan of the selected NC program (nc_source.nc_path, or the reader plug-in
// while one is active). The caller sets program_statistics.prescan_kind (1 collects the
// G and M codes). Leaves nc_modal_state.error_code set when the program has an NC error
// (3 when it never reached its start code); the statistics then hold what was collected
// up to the failing block. The caller reports the error. window is the main window (the
// progress box is reached through the run's shell hooks).
void prescan_nc_program(platform::WindowId window);

// Applies the active coordinate rotations (the last one first) and the mirror image to
// every control point of nurbs_curve, in place.
void transform_nurbs_points();
