// The executable's backend choice.
#include "app/backend_choice.h"

#include <cstdio>

#include "platform/shell/backend.h"
#include "platform/switches.h"
#if KIRNEX_HAVE_QT_BACKEND
#include "platform/qt/qt_backend.h"
#endif

BackendChoice backend_choice;

int choose_window_backend() {
    if (batch_mode) {
        platform::HeadlessOptions batch;
        batch.virtual_clock = false;
        batch.spawn_processes = true;
        platform::use_headless_backend(batch);
        return 1;
    }
#if KIRNEX_HAVE_QT_BACKEND
    if (platform::use_qt_backend(backend_choice.argc, backend_choice.argv)) return 1;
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

void end_window_backend() {
#if KIRNEX_HAVE_QT_BACKEND
    if (platform::shell_backend.native) platform::end_qt_backend();
#endif
}
