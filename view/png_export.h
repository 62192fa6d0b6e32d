// Pictures of the view as PNG files: 8-bit RGB, no interlace, default compression and
// filters. The file is written beside its target and replaces it only when libpng and the
// close both succeeded; a failed write leaves no partial file and the old one untouched.
#pragma once

#include <string>

#include "platform/drawing/surface.h"

// Writes `height` rows of 3 x `width` bytes (red, green, blue) as a PNG file. Returns 1,
// or 0 (nothing written) for a bad size, a file that cannot be made, or a libpng error.
int write_png(const std::string& path, const unsigned char* const* rows, int width, int height);

// Captures the rectangle (x, y, width, height) of `source` (pixels outside it are black)
// and writes it with write_png. Returns write_png's result.
int save_window_png(const std::string& path, const platform::Surface& source, int x, int y,
                    int width, int height);
