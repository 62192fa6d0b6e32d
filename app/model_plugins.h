// Workpiece models read and written by the model-loader and model-saver plug-ins. The
// loader gives the model's extent and pitch (a negative pitch cancels, 0 asks for the
// automatic pitch), the host lays out and allocates the grid and the loader fills it; the
// workpiece held before stays untouched until the new grid is allocated. The saver gets
// the grid (and the reference model when it asks for one) and writes the file; a save
// after which the file does not exist is a write error, never a success.
#pragma once

#include <string>

#include "platform/shell/shell_types.h"

// Results besides 1 (done).
constexpr int PLUGIN_MODEL_CANCELLED = -12;     // the plug-in's own dialog or pitch cancelled
constexpr int PLUGIN_MODEL_MISSING = -7;        // no such plug-in, or it lacks the entry
constexpr int PLUGIN_MODEL_NO_MEMORY = -8;      // the grid could not be allocated
constexpr int PLUGIN_MODEL_NO_REFERENCE = -10;  // the saver needs a reference model
constexpr int PLUGIN_MODEL_NOT_WRITTEN = -11;   // the saver left no file

// The loader plug-in (0..2) whose suffixes the name ends in, or -1.
int loader_plugin_for(const std::string& path);

// Reads path with loader plug-in index into the grid and places the control point (the
// plug-in's point, or the block's minimum X and Y at its top). Returns 1 or a result above;
// the memory failure has been reported.
int load_model_with_plugin(platform::WindowId window, int index, const std::string& path);

// Writes the workpiece to path with saver plug-in index. Returns 1 or a result above.
int save_model_with_plugin(int index, const std::string& path);
