// VRML 2.0 output of the workpiece. The face set (bare line feeds) lists every node row by
// row and the four bottom corners as points, then the top surface's rectangles as faces
// (one quad where the rectangle is planar along a side pair, else two triangles), one face
// per side wall running along its top nodes and back along the bottom, and the bottom.
// The elevation grid (carriage return and line feed, as a text-mode file) lists the top's
// heights from row ny - 1 down to row 0 and carries no origin. The material colour is the
// workpiece colour, each channel divided by 255.
#pragma once

#include <cstdint>
#include <cstdio>

// Writes the IndexedFaceSet of the current grid to stream; work_colour is 0x00BBGGRR.
// Returns 1, or 0 when a write failed or the grid has too many nodes to index.
int write_vrml_faces(std::FILE* stream, std::uint32_t work_colour);

// Writes the ElevationGrid of the current grid to stream. Returns 1, or 0.
int write_vrml_elevation_grid(std::FILE* stream, std::uint32_t work_colour);
