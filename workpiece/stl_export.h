// STL output of the workpiece as a closed solid: the top surface in rectangles, the four
// side walls (front, right, back, left) with runs of equal height merged into one quad, and
// the bottom as one quad facing down (with through-cut holes: the bottom under each
// top rectangle, the open triangles left out). ASCII STL, or binary STL (an 80-byte header holding
// the file's title padded with blanks, a uint32 triangle count patched in at offset 80 at
// the end, 50 bytes per triangle) little-endian or with every 4-byte value byte-swapped.
// Each triangle's normal is the normalised (V2 - V1) x (V3 - V1); a triangle whose cross
// product has length 0 is not written. All triangles face outwards.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "workpiece/model_export.h"

constexpr std::size_t STL_HEADER_BYTES = 80;
constexpr std::size_t STL_RECORD_BYTES = 50;

// Writes the quad as the triangles (P1, P2, P3) and (P4, P3, P2) in the form of type (2
// ASCII, 3 binary, 4 binary big-endian), adding one to triangle_count per binary record.
// Returns 1, or 0 when a write failed.
int write_stl_facet(int type, std::FILE* stream, const ExportQuad& quad, int& triangle_count);

// Writes the whole STL of the current grid to stream (at its start) with title in the
// binary header (cut to 80 bytes at a character boundary). Returns 1, or 0 when a write
// failed or the top surface could not be walked.
int write_stl_model(int type, std::FILE* stream, const std::string& title);
