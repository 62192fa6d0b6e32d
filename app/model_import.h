// Reading a surface model into the workpiece for the load command: STL and ".DME" files
// through the STL import, with the message of each refusal. A refused model leaves the
// workpiece as it was; only a failed allocation leaves none (as every load does).
#pragma once

#include <string>

#include "platform/shell/shell_types.h"

// Imports the STL (or, with dme set, the ".DME") model at path into the grid and takes its
// pitch for the cutting geometry. Returns the model type of the load (the STL kind, or 101
// for ".DME"), or 0 after the failure was reported.
int read_stl_model(platform::WindowId window, const std::string& path, int dme);
