// The workpiece commands' file names.
#include "app/work_paths.h"

WorkFilePaths work_file_paths;

void reset_work_file_paths() {
    work_file_paths = WorkFilePaths{};
}
