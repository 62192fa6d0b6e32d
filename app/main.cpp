// The kirnex executable: the command line as one text, the window backend chosen once the
// command line is known, then the program's whole life in win_main.
#include <string>

#include "app/backend_choice.h"
#include "app/win_main.h"
#include "platform/shell/windows.h"

namespace {

// The arguments after the program's name, blank-separated; an argument holding a blank
// is quoted.
std::string joined_arguments(int argc, char** argv) {
    std::string text;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (!text.empty()) text += ' ';
        text += a.find(' ') != std::string::npos ? "\"" + a + "\"" : a;
    }
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    backend_choice.argc = argc;
    backend_choice.argv = argv;
    startup_options.select_backend = choose_window_backend;
    int code = win_main(joined_arguments(argc, argv), platform::SW_SHOWNORMAL);
    end_window_backend();
    return code;
}
