// The progress box: the one way long work shows how far it has come. The work counts into
// `done` (cheap, atomic: the offset's worker threads count too) and refreshes the display
// at its own pace; the display changes only when the per-mille value rises. Outside batch
// mode it is a small modeless dialog over the top-left corner of the view; in batch mode
// the same calls write "caption: nn.n%" into the main window's title, at most about every
// 0.7 s, and, when standard error is a terminal, as one status line rewritten in place
// there. The box only displays: the work polls the stop key itself.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "platform/shell/shell_types.h"

// Opening modes (how the total is found).
constexpr int PROGRESS_MODE_FILE_SIZE = 0;  // any other value: the file's size in bytes
constexpr int PROGRESS_MODE_COUNT = 1;
constexpr int PROGRESS_MODE_READER_BLOCKS = 2;
constexpr int PROGRESS_MODE_MAIN_TEXT = 1000;

constexpr int PROGRESS_FULL = 1000;  // per mille
constexpr std::uint32_t PROGRESS_REFRESH_TARGET_MS = 700;

struct ProgressBox {
    platform::WindowId window = 0;         // the dialog; in batch mode the main window
    std::atomic<std::uint32_t> done{0};    // work counted so far (unsigned, wraps)
    std::uint32_t total = 1;               // work that means 100 %, at least 1
    double scale = 1.0;                    // 1000 / total: per mille per unit of work
    int last_value = 0;                    // per mille of the previous rising update
    int value = 0;                         // per mille just computed
    int zero_shown = 0;                    // "0.0%" was shown since opening
    std::string caption;                   // batch mode: the title prefix
    platform::Point position;              // screen px of the box's top-left corner
    int calls_since_refresh = 0;           // batch mode: rising updates since the rewrite
    int refresh_interval = 1;              // batch mode: rising updates between rewrites
    std::uint32_t last_refresh_clock = 0;  // ms, clock of the last title rewrite
};

extern ProgressBox progress_box;

void reset_progress_box();

// Sets the total by mode (count for mode 1; the reader plug-in's block total for path in
// mode 2; the main program's counted characters in mode 1000; else the size of the file
// path), resets the counter and opens the box (batch mode: titles the parent).
void open_progress_box(platform::WindowId parent, int mode, std::uint32_t count,
                       const std::string& path, const char* caption_jp, const char* caption_en);

// Opens the box in the mode that suits the current NC source, or not at all for a reader
// plug-in without a block total outside batch mode.
void open_progress_box_for_nc(platform::WindowId parent, const std::string& path,
                              const char* caption_jp, const char* caption_en);

// 1 when the current NC source gets a box (the built-in reader, or a reader plug-in with a
// block total).
int nc_source_has_progress_box();

// Places the box again at the view's top-left corner and shows it.
void show_progress_box(platform::WindowId parent);
// Destroys the box (in batch mode the title keeps its last text; a status line on the
// terminal is ended).
void close_progress_box();
// close_progress_box when the NC source has a box.
void close_progress_box_checked();

// Counting: no display work.
std::uint32_t progress_add(std::uint32_t n);  // returns n
void progress_count_one();
std::uint32_t progress_done();

// Refreshes the display from the counter.
void update_progress_box();
// update_progress_box when the NC source has a box.
void update_progress_box_for_nc();

// The per-mille value of the counter: truncate(done x scale + 0.5), at most 1000.
int progress_value();

// The dialog procedure of the box (command 1 refreshes, command 2 ends it).
platform::LResult progress_box_proc(platform::WindowId dialog, unsigned message,
                                    platform::WParam wparam, platform::LParam lparam);
