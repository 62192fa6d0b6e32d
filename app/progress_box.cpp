// The progress box in its dialog and its batch-mode (title) form.
#include "app/progress_box.h"

#include <sys/stat.h>
#include <algorithm>
#include <cstdio>
#include <limits>

#include "app/main_window_state.h"
#include "definitions/controller_definition.h"
#include "definitions/define_settings.h"
#include "definitions/plugin_table.h"
#include "definitions/subprogram_index.h"
#include "nc/reader_plugin.h"
#include "platform/diagnostics.h"
#include "platform/shell/backend.h"
#include "platform/shell/dialogs.h"
#include "platform/shell/message_ids.h"
#include "platform/shell/messages.h"
#include "platform/shell/shell_clock.h"
#include "platform/shell/windows.h"
#include "platform/switches.h"
#include "resources/progress_dialog.h"
#include "view/view_bitmap.h"

// Turns a counter of finished work into a per-mille value and shows it in a dialog or in the
// window title. Opening fixes the total and clears the counter; the work then adds to the counter
// and calls update_progress_box when it wants the display refreshed. In batch mode that call
// rewrites the title through update_title, otherwise it sends a command to progress_box_proc,
// which calls refresh_dialog. There is one shared state, so opening a second box restarts the
// count of the first.
ProgressBox progress_box;

namespace {

// Used as a total, this keeps the display near zero instead of failing: 10,000,000 counted units
// then give only 2 per mille.
constexpr std::uint32_t SIZE_UNKNOWN = std::numeric_limits<std::uint32_t>::max();
constexpr int PROGRESS_REFRESH = 1;  // dialog command: refresh from the counter
constexpr int PROGRESS_END = 2;      // dialog command: end the dialog

std::uint32_t file_size_of(const std::string& path) {
    struct stat st {};
    // A missing path and anything but a regular file, such as a folder, have no usable size.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return SIZE_UNKNOWN;
    auto size = static_cast<unsigned long long>(st.st_size);
    // Without this limit a file of exactly 4 GiB would be cast to 0 and the box would be full
    // after the first unit.
    return size >= SIZE_UNKNOWN ? SIZE_UNKNOWN : static_cast<std::uint32_t>(size);
}

// Block total that the NC reader plug-in in use reports for path (its KXREADTOTALBLOCK
// entry); 0 without such a reader.
std::uint32_t reader_total_blocks(const std::string& path) {
    const int index = plugin_table.active_reader;
    // The index is checked before it is used on the entry table; a negative one means that no
    // reader is in use.
    if (index < 0 || index >= PLUGIN_MAX_MODULES) return 0;
    const KxReadTotalBlockFn total_block = plugin_table.reader_entries[index].total_block;
    if (!total_block) return 0;
    int total = 0;
    total_block(path.c_str(), &total);
    // A negative total would turn into a huge unsigned number, so it counts as 0, which
    // total_for_mode raises to 1.
    return total > 0 ? static_cast<std::uint32_t>(total) : 0u;
}

std::uint32_t total_for_mode(int mode, std::uint32_t count, const std::string& path) {
    std::uint32_t total = 0;
    if (mode == PROGRESS_MODE_COUNT) {
        total = count;
    } else if (mode == PROGRESS_MODE_READER_BLOCKS) {
        total = reader_total_blocks(path);
    } else if (mode == PROGRESS_MODE_MAIN_TEXT) {
        total = static_cast<std::uint32_t>(std::max(0, subprogram_index.main_size));
    } else {
        total = file_size_of(path);
    }
    // The total is a divisor for the scale, so it must not be 0.
    return total < 2 ? 1 : total;
}

// Lets the window system catch up after the title changed.
void yield_to_window_system() {
    // The backend may leave this entry null.
    if (platform::shell_backend.poll_events) platform::shell_backend.poll_events();
}

void write_title(int value) {
    char text[64];
    // A value of 437 gives ": 43.7%"; the fixed width keeps the text from jumping as the number
    // grows.
    std::snprintf(text, sizeof text, ":%5.1f%c", value * 0.1, '%');
    platform::set_window_text(progress_box.window, progress_box.caption + text);
    write_status_line(progress_box.caption + text);  // the same on a terminal
}

void set_percent_text(platform::WindowId dialog, int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%5.1f%c", value * 0.1, '%');
    platform::set_dlg_item_text(dialog, PROGRESS_TEXT_CONTROL, text);
}

void open_in_title(platform::WindowId parent, const char* caption_jp, const char* caption_en) {
    ProgressBox& b = progress_box;
    b.window = parent;
    // A progress name from the definition replaces the caller's captions in both languages.
    if (!define_settings.progress_name.empty()) {
        b.caption = define_settings.progress_name;
    } else {
        b.caption = ui_text(caption_en ? caption_en : "", caption_jp ? caption_jp : "");
    }
    b.scale = static_cast<double>(PROGRESS_FULL) / b.total;
    platform::set_window_text(parent, b.caption);
    yield_to_window_system();
    // With an interval of 1 the first rising update rewrites the title at once and gives the first
    // time measurement.
    b.refresh_interval = 1;
    b.last_value = 0;
    b.calls_since_refresh = 0;
    b.last_refresh_clock = platform::shell_now_ms();
}

platform::Point box_position(platform::WindowId parent) {
    platform::Point p{view_bitmap.view_left, view_bitmap.view_top};
    // With desktop composition the box moves in by half the frame width, for example 4 px right
    // and down for a frame of 8.
    if (main_window_state.desktop_composition) {
        p.x += main_window_state.frame_width / 2;
        p.y += main_window_state.frame_width / 2;
    }
    return platform::client_to_screen(parent, p);
}

void open_as_dialog(platform::WindowId parent, const char* caption_jp, const char* caption_en) {
    ProgressBox& b = progress_box;
    b.position = box_position(parent);
    b.window = platform::create_dialog(parent, PROGRESS_DIALOG, progress_box_proc, 0);
    // Without a dialog the work can still count; only the display is lacking.
    if (!b.window) return;
    platform::set_window_position(b.window, b.position.x, b.position.y);
    platform::set_window_text(b.window,
                              ui_text(caption_en ? caption_en : "", caption_jp ? caption_jp : ""));
    platform::show_window(b.window, platform::SW_SHOWNA);
}

// The batch-mode refresh: the title is rewritten about every PROGRESS_REFRESH_TARGET_MS.
void update_title() {
    ProgressBox& b = progress_box;
    b.value = progress_value();
    // Zero never exceeds last_value, so the first "0.0%" needs its own branch, taken once per
    // opening.
    if (b.value == 0 && !b.zero_shown) {
        write_title(0);
        b.zero_shown = 1;
        return;
    }
    if (b.value <= b.last_value) return;
    ++b.calls_since_refresh;
    // The jump is measured from the previous rising update, not from the last rewrite, because
    // last_value moves on even when the title is left as it was.
    bool rewrite = b.calls_since_refresh >= b.refresh_interval || b.value - b.last_value > 200 ||
                   b.value >= PROGRESS_FULL;
    if (rewrite) {
        write_title(b.value);
        yield_to_window_system();
        b.calls_since_refresh = 0;
        std::uint32_t now = platform::shell_now_ms();
        // At least 1 ms, since two rewrites within one clock tick would otherwise divide by zero.
        std::int64_t elapsed =
            std::max<std::int64_t>(1, platform::ticks_between(b.last_refresh_clock, now));
        // The interval adapts to the pace of the work: 10 updates in 350 ms lead to 20, 10 updates
        // in 1400 ms to 5. The product needs 64 bits, as the interval may reach 2^30.
        std::int64_t next = std::int64_t(b.refresh_interval) * PROGRESS_REFRESH_TARGET_MS / elapsed;
        b.refresh_interval = static_cast<int>(std::clamp<std::int64_t>(next, 1, 1 << 30));
        b.last_refresh_clock = now;
    }
    b.last_value = b.value;
}

void refresh_dialog(platform::WindowId dialog) {
    ProgressBox& b = progress_box;
    b.value = progress_value();
    if (b.value == 0 && !b.zero_shown) {
        set_percent_text(dialog, 0);
        platform::set_progress_pos(dialog, PROGRESS_BAR_CONTROL, 0);
        b.zero_shown = 1;
    } else if (b.value > b.last_value) {
        platform::set_progress_pos(dialog, PROGRESS_BAR_CONTROL, b.value);
        set_percent_text(dialog, b.value);
        b.last_value = b.value;
    }
}

}  // namespace

void reset_progress_box() {
    ProgressBox& b = progress_box;
    // Fields are set one by one because the atomic counter makes the struct non-assignable. The
    // window is only forgotten here, not destroyed.
    b.window = 0;
    b.done.store(0);
    b.total = 1;
    b.scale = 1.0;
    b.last_value = b.value = b.zero_shown = 0;
    b.caption.clear();
    b.position = platform::Point{};
    b.calls_since_refresh = 0;
    b.refresh_interval = 1;
    b.last_refresh_clock = 0;
}

void open_progress_box(platform::WindowId parent, int mode, std::uint32_t count,
                       const std::string& path, const char* caption_jp, const char* caption_en) {
    ProgressBox& b = progress_box;
    // Must come before the dialog is created, because WM_INITDIALOG computes the scale from the
    // total.
    b.total = total_for_mode(mode, count, path);
    b.zero_shown = 0;
    b.done.store(0);
    b.scale = static_cast<double>(PROGRESS_FULL) / b.total;
    if (batch_mode) {
        open_in_title(parent, caption_jp, caption_en);
    } else {
        open_as_dialog(parent, caption_jp, caption_en);
    }
}

int nc_source_has_progress_box() {
    return (!reader_registers.active || reader_registers.has_total_block) ? 1 : 0;
}

void open_progress_box_for_nc(platform::WindowId parent, const std::string& path,
                              const char* caption_jp, const char* caption_en) {
    int mode = PROGRESS_MODE_FILE_SIZE;
    if (reader_registers.active) {
        if (reader_registers.has_total_block) {
            mode = PROGRESS_MODE_READER_BLOCKS;
        } else if (!batch_mode) {
            // A reader without a block total gets no dialog; in batch mode the title is still set,
            // with the file size as the total.
            return;
        }
    } else if (controller_definition.memory_run && subprogram_index.count >= 1) {
        // In a memory run with at least one indexed subprogram, the main program's text is the
        // measure instead of the whole file.
        mode = PROGRESS_MODE_MAIN_TEXT;
    }
    open_progress_box(parent, mode, 0, path, caption_jp, caption_en);
}

void show_progress_box(platform::WindowId parent) {
    ProgressBox& b = progress_box;
    if (batch_mode || !platform::find_dialog(b.window)) return;
    // Computed anew, since the view may have moved since the box was opened.
    b.position = box_position(parent);
    platform::set_window_position(b.window, b.position.x, b.position.y);
    platform::show_window(b.window, platform::SW_SHOWNA);
}

void close_progress_box() {
    // In batch mode the stored window is the main window, so it must not be destroyed here.
    if (batch_mode) {
        end_status_line();
        return;
    }
    if (platform::find_dialog(progress_box.window)) platform::destroy_window(progress_box.window);
    progress_box.window = 0;
}

void close_progress_box_checked() {
    if (nc_source_has_progress_box()) close_progress_box();
}

std::uint32_t progress_add(std::uint32_t n) {
    // Relaxed order is enough: only the sum matters, and no other data is handed between threads
    // through the counter.
    progress_box.done.fetch_add(n, std::memory_order_relaxed);
    return n;
}

void progress_count_one() {
    progress_box.done.fetch_add(1, std::memory_order_relaxed);
}

std::uint32_t progress_done() {
    return progress_box.done.load(std::memory_order_relaxed);
}

int progress_value() {
    // With a total of 2000 the scale is 0.5, so 333 units give 166.5 + 0.5 = 167, shown as 16.7%.
    double v = progress_done() * progress_box.scale + 0.5;
    // Compared before the cast, so a count far beyond the total cannot overflow the int.
    return v >= PROGRESS_FULL ? PROGRESS_FULL : static_cast<int>(v);
}

void update_progress_box() {
    if (batch_mode) {
        if (platform::is_window(progress_box.window)) update_title();
        return;
    }
    if (platform::find_dialog(progress_box.window)) {
        // Sent rather than posted, so the refresh does not wait for a message loop that long work
        // keeps from running.
        platform::send_message(progress_box.window, platform::WM_COMMAND, PROGRESS_REFRESH, 0);
    }
}

void update_progress_box_for_nc() {
    if (nc_source_has_progress_box()) update_progress_box();
}

platform::LResult progress_box_proc(platform::WindowId dialog, unsigned message,
                                    platform::WParam wparam, platform::LParam) {
    if (message == platform::WM_INITDIALOG) {
        // The range ends at 1001, so the full value of 1000 stops one step short of its end.
        platform::set_progress_range(dialog, PROGRESS_BAR_CONTROL, 0, PROGRESS_FULL + 1);
        progress_box.last_value = 0;
        progress_box.scale = static_cast<double>(PROGRESS_FULL) / progress_box.total;
        return 1;
    }
    if (message != platform::WM_COMMAND) return 0;
    // The low word carries the command number.
    unsigned command = platform::lo_word(wparam);
    if (command == PROGRESS_REFRESH) {
        refresh_dialog(dialog);
        return 1;
    }
    if (command == PROGRESS_END) {
        platform::end_dialog(dialog, PROGRESS_END);
        return 1;
    }
    return 0;
}
