// Entry points of the window module (see platform/shell/window_module.h): the program
// binds them by name after loading the module.
#include "platform/qt/qt_backend.h"

extern "C" __attribute__((visibility("default"))) int kirnex_start_window_backend(int* argc,
                                                                                  char** argv) {
    return platform::use_qt_backend(*argc, argv);
}

extern "C" __attribute__((visibility("default"))) void kirnex_end_window_backend() {
    platform::end_qt_backend();
}
