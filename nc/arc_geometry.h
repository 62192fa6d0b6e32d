// Centre, radius vectors, radii, swept angle and length of the CurrentMove arc (type 2 or
// 3) in the working plane. Radius vectors of zero length never produce NaN: such an arc
// raises NC error 1 and moves nowhere (angle and length 0).
#pragma once

// Arc geometry of a text block after its scan: the centre from I, J, K (or the previous
// arc's), from R, or the HEIDENHAIN circle centre, then the radius test against
// R-TOLERANCE (error_code 1), the angle and the length.
void compute_block_arc();

// Arc geometry for a known centre (reader plug-in records, generated arcs): u1 from the
// start, then the radius test, angle and length as for a block.
void compute_arc_from_centre();

struct CurrentMove;

// Length (mm) of the cut copy of an arc: its arc length with the travel along the plane's
// normal (the helical rise, as the stamps share it out), sqrt(length^2 + rise^2).
double arc_path_length(const CurrentMove& mv);
