// The executable's backend choice.
#include "app/backend_choice.h"

#include <cstdio>

#include "platform/shell/backend.h"
#include "platform/shell/window_module.h"
#include "platform/switches.h"
#include "platform/system.h"

// choose_window_backend hands these arguments to the window module, so they must be filled in
// before it is called; until then argc is 0 and argv is null.
BackendChoice backend_choice;

namespace {

// Returns 0 in both builds, so choose_window_backend can return this result directly as its own
// "no backend" answer.
int report_no_window() {
#if KIRNEX_HAVE_QT_BACKEND
    std::fprintf(stderr, "%s\n",
                 ui_text("kirnex needs a display (X11 or Wayland) to open its window; "
                         "a batch option of the command line runs without one.",
                         "kirnex のウィンドウを開くにはディスプレイが必要です。"
                         "コマンドラインのバッチ指定はディスプレイなしで実行できます。"));
#else
    std::fprintf(stderr, "%s\n",
                 ui_text("This kirnex was built without its window: it runs only the batch "
                         "options of the command line.",
                         "この kirnex はウィンドウなしで構築されています。"
                         "コマンドラインのバッチ指定だけを実行できます。"));
#endif
    return 0;
}

}  // namespace

int choose_window_backend() {
    if (batch_mode) {
        platform::HeadlessOptions batch;
        // Both options have to be set before use_headless_backend receives them: batch work runs
        // on the real clock and may start other processes.
        batch.virtual_clock = false;
        batch.spawn_processes = true;
        platform::use_headless_backend(batch);
        return 1;
    }
#if KIRNEX_HAVE_QT_BACKEND
    const int started = platform::start_window_module(platform::program_folder(),
                                                      backend_choice.argc, backend_choice.argv);
    // A start has three outcomes: started returns 1, a missing module prints its own load error
    // and returns 0, and any other result falls through to the no-display message below.
    if (started == platform::WINDOW_STARTED) return 1;
    if (started == platform::WINDOW_MODULE_MISSING) {
        std::fprintf(stderr, "%s %s\n",
                     ui_text("kirnex cannot load its window module:",
                             "kirnex のウィンドウモジュールを読み込めません:"),
                     platform::window_module.error.c_str());
        return 0;
    }
#endif
    return report_no_window();
}

void end_window_backend() {
    // Without a native backend, as after a batch start, there is no window module to end and the
    // call does nothing.
    if (platform::shell_backend.native) platform::end_window_module();
}
