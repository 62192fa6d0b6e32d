// Drawing of the current NURBS curve into the view through the NC display hooks.
#pragma once

// Draws the current curve with pen `pen`: each span with increasing knots as a chain of
// points about PITCH(MOVE) apart, each point turned and mirrored like the moves, lifted
// by the length offset and lowered by the tool's shift (not for the command-point path),
// projected relative to the grid origin. With CONSTRUCTION POINT on the curve's first
// point gets a 3 x 3 pixel mark in the construction pen. Nothing is drawn while the hooks
// are empty.
void draw_nurbs_curve(int pen);
