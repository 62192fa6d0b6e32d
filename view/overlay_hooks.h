// The overlays' entries for the paint message and the machining run: the tool and the
// axis triad over every paint, and the run's tool redraw, tool drawing, triad and move
// path on the main window's pane context. Also the tool display requests that a tool
// selection leaves (mesh buffers, tool picture, tool-top pen).
#pragma once

// Applies and clears tool_display_requests (not in batch mode, where they stay unread).
void apply_tool_display_requests();

// The overlays of the paint message on pane_dc: the tool at the program position (TOOL
// DISPLAY on, with a workpiece) and the axis triad with the origin marks.
void draw_paint_overlays();

// The tool (with TOOL DISPLAY and a workpiece) and the axis triad drawn into the memory
// picture, before the picture is saved or printed.
void draw_overlays_into_picture();

// The tool redrawn at the program position on the main window (its old box restored).
void redraw_tool_at_program_position();

// Fills view_paint_hooks.draw_overlays and the run's tool, triad, path and tool-selection
// hooks; in batch mode leaves them empty.
void install_view_overlay_hooks();
