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
