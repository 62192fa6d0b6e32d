// The file names the workpiece and file commands work on, besides the NC program's path
// (nc_source.nc_path) and the reference model's (reference_models.reference_path): the
// workpiece file, the merge model, the save command's output, the picture name and the
// copy of the workpiece path that is actually read. Dropped files and the batch driver
// store a name here and set main_window_state.file_given; the command then takes it.
#pragma once

#include <string>

// model_type values of the last load.
constexpr int MODEL_TYPE_NONE = 0;
constexpr int MODEL_TYPE_DMF = 1;
constexpr int MODEL_TYPE_STL = 2;
constexpr int MODEL_TYPE_LOADER_FIRST = 6;  // model-loader plug-ins 1..3 are 6..8
constexpr int MODEL_TYPE_DME = 101;

struct WorkFilePaths {
    std::string workpiece_path;    // the workpiece file; "" for a defined block
    std::string merge_model_path;  // the model merged into the workpiece
    std::string output_path;       // the save command's output file
    std::string picture_name;      // the workpiece file's name without extension
    std::string read_path;         // what is read ("tmp.dmf" for a compressed file)
    int model_type = MODEL_TYPE_NONE;
};

extern WorkFilePaths work_file_paths;

void reset_work_file_paths();
