// The recorded strokes as an NC program that traces them on the surface: it retracts to
// the program-position Z, moves at rapid to the start of each pen-down run, descends at
// rapid to 5 mm above it, follows the run at feed through the recorded points and ends
// at X0 Y0 at the retract height. Coordinates are whole least increments (truncated).
#pragma once

#include <string>

// Results of write_strokes_nc.
constexpr int STROKES_NC_WRITTEN = 1;
constexpr int STROKES_NC_EMPTY = 0;          // no recorded point: no file made
constexpr int STROKES_NC_WRITE_FAILED = -1;  // the file could not be written (old one kept)

// The program text of the recorded strokes for `unit` least increments per mm, the
// retract height program_z (mm) and the start code (a blank for none).
std::string strokes_nc_text(int unit, double program_z, char start_code);

// Writes strokes_nc_text to path, replacing the file only when the write is complete.
int write_strokes_nc(const std::string& path, int unit, double program_z, char start_code);
