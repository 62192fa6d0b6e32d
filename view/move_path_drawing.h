// The path of the current move over the view, in one pen set (cut, tool-tip, command-point
// path or a reader plug-in's colour): a rapid move dotted (left out while rapid paths are
// hidden for the run), a feed move solid, or dash-dot when its feed reaches RAPID
// FEEDRATE, an arc as a chain of at least three chords about PITCH(MOVE) long, a NURBS
// move through the curve drawing of the NC side; with CONSTRUCTION POINT a 3 x 3 pixel
// square at the end of each drawn move. Drawn on the pane context, clipped to the view.
#pragma once

// Draws current_move's transformed copy with pen set `pens` (PATH_PENS_*).
void draw_move_path(int pens);

// Chords of an arc of length `arc_length` and helical rise `rise` (mm) at move pitch
// `move_pitch` (mm): the length over the pitch rounded up, at least 3.
int arc_path_chords(double arc_length, double rise, double move_pitch);
