// The kirnex executable: the handling of stop signals, the command line as one text, the
// window backend chosen once the command line is known, then the program's whole life in
// win_main.
#include "app/backend_choice.h"
#include "app/command_line.h"
#include "app/win_main.h"
#include "platform/abnormal_end.h"
#include "platform/shell/windows.h"

int main(int argc, char** argv) {
    platform::install_abnormal_end_handling();
    backend_choice.argc = argc;
    backend_choice.argv = argv;
    startup_options.select_backend = choose_window_backend;
    int code = win_main(command_line_text(argc, argv), platform::SW_SHOWNORMAL);
    end_window_backend();
    return code;
}
