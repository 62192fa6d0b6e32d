// The STL load of the load command; see model_import.h.
#include "app/model_import.h"

#include "app/work_paths.h"
#include "app/workpiece_commands.h"
#include "platform/switches.h"
#include "workpiece/height_grid.h"
#include "workpiece/stl_import.h"

// Hands the file to load_stl_workpiece and turns its result code into a model type, or into a
// message box and 0. The STL kind is looked up only after a successful import, and a set dme skips
// that lookup because the type is then fixed.
int read_stl_model(platform::WindowId window, const std::string& path, int dme) {
    const int result = load_stl_workpiece(path, dme);
    switch (result) {
        case STL_READ_OK:
            return dme ? MODEL_TYPE_DME : detect_stl_kind(path);
        case STL_READ_NO_TRIANGLES:
            show_work_message(window,
                              ui_text("The STL model holds no usable triangle.",
                                      "STLモデルに使える三角形がありません"),
                              "Data error");
            return 0;
        case STL_READ_TOO_LARGE:
        case STL_READ_NO_MEMORY:
            report_memory_over(window);
            return 0;
        // Any result without a case of its own is reported as damaged data and still returns 0.
        default:
            show_work_message(window, "Data Destroyed!", "Data error");
            return 0;
    }
}
