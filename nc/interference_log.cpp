// Interference logs and the pause-or-abort decision; see interference_log.h.
#include "nc/interference_log.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "definitions/batch_request.h"
#include "definitions/define_settings.h"
#include "nc/current_move.h"
#include "nc/modal_state.h"
#include "nc/nc_source.h"
#include "nc/run_state.h"
#include "nc/subprogram_stack.h"
#include "platform/shell/shell_open.h"
#include "platform/shell/sound.h"
#include "platform/switches.h"
#include "workpiece/check_modes.h"
#include "workpiece/file_utils.h"
#include "workpiece/stamp_result.h"

InterferenceLog interference_log;
InterferenceLogHooks interference_log_hooks;

namespace {

constexpr const char* INTERFERENCE_FILE = "interference.txt";
constexpr const char* INTERFERENCE2_FILE = "interference2.txt";
constexpr const char* DASH_LINE = "--------------";  // 14 "-"

// Indexed by the INTERFERENCE_ kind numbers, so the order must match them: kind 5 is TOO FAST.
const char* const KIND_NAMES[INTERFERENCE_KIND_COUNT] = {
    "RAPID(G00)", "ARBOR",       "OVER LENGTH", "OVER CHIP",   "TAPER",
    "TOO FAST",   "ATTATCHMENT", "SPINDLE",     "LOW SPINDLE", "OVER SPINDLE",
};

int move_is_rapid() {
    return current_move.type == MOVE_RAPID ? 1 : 0;
}
int feed_at_rapid_rate() {
    return current_move.feed >= define_settings.rapid_feedrate ? 1 : 0;
}
int spindle_stopped() {
    return current_move.spindle == 0 ? 1 : 0;
}
// With limits given and the spindle running: -1 below the minimum, 1 above the maximum.
int spindle_out_of_range() {
    // A stopped spindle gives 0 here and is told apart by spindle_stopped, so it is not also taken
    // for a low speed. The limits themselves are in range: with 500 to 8000, 500 gives 0 and 499
    // gives -1.
    if (!check_modes.spindle_limits_given || spindle_stopped()) return 0;
    if (nc_modal_state.spindle_speed < check_modes.spindle_min) return -1;
    if (nc_modal_state.spindle_speed > check_modes.spindle_max) return 1;
    return 0;
}

// These are the pause modes of the five checks. The mode one below each is its abort mode, read by
// interference_pending, such as arbor 3 against 4 here.
int no_check_pauses() {
    const CheckModes& m = check_modes;
    return m.rapid_check != 2 && m.arbor_check != 4 && m.length_check != 3 && m.tip_check != 3 &&
           m.spindle_check != 2;
}

int any_kind_set() {
    for (unsigned char k : interference_log.kinds) {
        if (k) return 1;
    }
    return 0;
}

void clear_kinds() {
    for (unsigned char& k : interference_log.kinds) k = 0;
}

// Only NONE becomes PENDING, so an entry already written is not taken back to unwritten. set_any
// is only ever raised, which lets the caller gather it over several checks.
void set_kind(int kind, int& set_any) {
    interference_log.kinds[kind] = 1;
    if (run_state.interference_pause == INTERFERENCE_PAUSE_NONE) {
        run_state.interference_pause = INTERFERENCE_PAUSE_PENDING;
    }
    set_any = 1;
}

// The NC line a log names: the main program's at depth 0, else the sub-program's counter.
int current_log_line() {
    return subprogram_stack.depth == 0 ? nc_source.main_line : current_subprogram_level().line;
}

// "%d:%s" at depth 0, "%s:%d:%s" in a sub-program, with the block text (its own line end).
void write_location(std::FILE* f) {
    if (subprogram_stack.depth == 0) {
        std::fprintf(f, "%d:%s", nc_source.main_line, nc_source.block_text.c_str());
    } else {
        const SubprogramLevel& level = current_subprogram_level();
        std::fprintf(f, "%s:%d:%s", level.name.c_str(), level.line, nc_source.block_text.c_str());
    }
}

std::FILE* create_log(const char* name, const char* header) {
    std::FILE* f = open_file(name, "w");
    // The dash line is left without a line end, because each entry starts with its own newline.
    // Mode "w" empties an older file of the same name.
    if (f) std::fprintf(f, "%s\n%s", header, DASH_LINE);
    return f;
}

void close_file() {
    if (interference_log.file) std::fclose(interference_log.file);
    interference_log.file = nullptr;
}

}  // namespace

void reset_interference_log() {
    close_file();
    interference_log = InterferenceLog{};
    interference_log_hooks = InterferenceLogHooks{};
    run_state.interference_pause = INTERFERENCE_PAUSE_NONE;
}

void forget_interference_log() {
    // The hooks are kept, unlike in reset_interference_log, so the tool panel can still be
    // repainted in the coming run.
    close_file();
    interference_log = InterferenceLog{};
    run_state.interference_pause = INTERFERENCE_PAUSE_NONE;
}

int interference_pending() {
    const CheckModes& m = check_modes;
    const StampResult& r = stamp_result;
    if (m.rapid_check == 1 && (move_is_rapid() || feed_at_rapid_rate())) return 1;
    if (m.arbor_check == 3 && (r.shank_contact || r.beyond_holder_contact || r.holder_contact)) {
        return 1;
    }
    if (m.length_check == 2 && r.length_contact) return 1;
    if (m.tip_check == 2 && r.tip_contact) return 1;
    // The spindle conditions count only when the stamp removed material, so a stopped spindle
    // moving through air does not fire.
    if (m.spindle_check == 1 && r.material_removed &&
        (spindle_stopped() || spindle_out_of_range() != 0)) {
        return 1;
    }
    return 0;
}

int collect_interference_flags() {
    if (no_check_pauses()) return 1;
    const CheckModes& m = check_modes;
    const StampResult& r = stamp_result;
    int set_any = 0;
    if (m.arbor_check == 4) {
        // One stamp gives one contact kind, taken in the order shank, beyond the holder, holder,
        // even when several of these flags are set.
        if (r.shank_contact) {
            set_kind(INTERFERENCE_TAPER, set_any);
        } else if (r.beyond_holder_contact) {
            set_kind(INTERFERENCE_ATTACHMENT, set_any);
        } else if (r.holder_contact) {
            set_kind(INTERFERENCE_ARBOR, set_any);
        }
    }
    if (m.length_check == 3 && r.length_contact) set_kind(INTERFERENCE_OVER_LENGTH, set_any);
    if (m.tip_check == 3 && r.tip_contact) set_kind(INTERFERENCE_OVER_CHIP, set_any);
    if (m.spindle_check == 2 && r.material_removed) {
        const int range = spindle_out_of_range();
        if (spindle_stopped()) {
            set_kind(INTERFERENCE_SPINDLE, set_any);
        } else if (range < 0) {
            set_kind(INTERFERENCE_LOW_SPINDLE, set_any);
        } else if (range > 0) {
            set_kind(INTERFERENCE_OVER_SPINDLE, set_any);
        }
    }
    if (m.rapid_check == 2) {
        // A rapid move is named RAPID even if its feed would also make it TOO FAST.
        if (move_is_rapid()) {
            set_kind(INTERFERENCE_RAPID, set_any);
        } else if (feed_at_rapid_rate()) {
            set_kind(INTERFERENCE_TOO_FAST, set_any);
        }
    }
    // The flags stay set when the run ends here, so close_interference_log can still write their
    // entry. An abort-mode check wins over a recorded pause kind.
    if (run_state.overload || interference_pending() || !set_any) return 1;
    return 0;
}

void write_interference_entry() {
    if (!any_kind_set()) return;
    if (!interference_log.interference2_mode) {
        if (!interference_log.file) {
            interference_log.file =
                create_log(INTERFERENCE_FILE, "<<< INTERFERENCE INFORMATION >>>");
        }
        // If the file could not be opened, no text is written, but the flags are still cleared and
        // the run still pauses; the next entry tries to create it again.
        if (std::FILE* f = interference_log.file) {
            std::fputc('\n', f);
            const char* separator = "";
            for (int k = 0; k < INTERFERENCE_KIND_COUNT; ++k) {
                if (!interference_log.kinds[k]) continue;
                std::fprintf(f, "%s%s", separator, KIND_NAMES[k]);
                separator = " + ";
            }
            std::fputc('\n', f);
            write_location(f);
        }
    }
    // Cleared flags make a second call return at its first test until another kind is recorded.
    clear_kinds();
    if (!batch_mode && interference_log_hooks.repaint_tool_panel) {
        interference_log_hooks.repaint_tool_panel();
    }
    if (define_settings.sound) platform::play_system_alarm();
    run_state.interference_pause = INTERFERENCE_PAUSE_WRITTEN;
}

int consume_interference_pause() {
    if (run_state.interference_pause == INTERFERENCE_PAUSE_NONE) return 0;
    if (run_state.interference_pause == INTERFERENCE_PAUSE_PENDING) write_interference_entry();
    // write_interference_entry can leave WRITTEN behind, so the state is reset after it; a second
    // call then returns 0.
    run_state.interference_pause = INTERFERENCE_PAUSE_NONE;
    return 1;
}

void open_interference2_log() {
    if (interference_log.file) return;
    std::error_code error;
    // The presence of the file is what selects this mode. The error_code form does not throw: if
    // the test fails, the result is false and the run uses interference.txt.
    if (std::filesystem::exists(INTERFERENCE2_FILE, error)) {
        interference_log.interference2_mode = 1;
        interference_log.file = create_log(INTERFERENCE2_FILE, "<<< INTERFERENCE2 INFORMATION >>>");
        interference_log.last_reported_line = 0;
    } else {
        interference_log.interference2_mode = 0;
    }
}

void write_interference2_entry() {
    std::FILE* f = interference_log.file;
    if (!interference_log.interference2_mode || !f) return;
    const int line = current_log_line();
    // Successive stamps with the same line number share one header. The header gets its line end
    // from the block text, so the kinds start on a new line.
    if (line != interference_log.last_reported_line) {
        std::fputc('\n', f);
        write_location(f);
        interference_log.last_reported_line = line;
    }
    const CheckModes& m = check_modes;
    const StampResult& r = stamp_result;
    std::string kinds;
    auto add = [&kinds](const char* name) {
        if (!kinds.empty()) kinds += "+";
        kinds += name;
    };
    if (m.rapid_check == 2) {
        if (move_is_rapid()) {
            add("RAPID(G00)");
        } else if (feed_at_rapid_rate()) {
            add("TOO FAST");
        }
    }
    if (m.length_check == 3 && r.length_contact) add("LENGTH");
    if (m.tip_check == 3 && r.tip_contact) add("CHIP");
    if (m.arbor_check == 4) {
        if (r.shank_contact) {
            add("TAPER");
        } else if (r.holder_contact) {
            add("ARBOR");
        }
    }
    if (m.spindle_check == 2 && r.material_removed) {
        const int range = spindle_out_of_range();
        if (spindle_stopped()) {
            add("SPINDLE");
        } else if (range < 0) {
            add("LOW SPINDLE");
        } else if (range > 0) {
            add("OVER SPINDLE");
        }
    }
    // No line end here: write_interference2_position completes the line, as in
    // "LENGTH+CHIP:3/20:X..." for stamp 3 of 20, so the two calls belong together in this order.
    std::fprintf(f, "%s:", kinds.c_str());
}

void write_interference2_position(int stamp, int stamp_count, const double position[3]) {
    std::FILE* f = interference_log.file;
    if (!interference_log.interference2_mode || !f) return;
    std::fprintf(f, "%d/%d:X%fY%fZ%f\n", stamp, stamp_count, position[0], position[1], position[2]);
}

void close_interference_log() {
    // The pending entry goes first, while interference2_mode still tells write_interference_entry
    // which log the run uses; it may create interference.txt at this point.
    if (run_state.interference_pause == INTERFERENCE_PAUSE_PENDING) write_interference_entry();
    run_state.interference_pause = INTERFERENCE_PAUSE_NONE;
    clear_kinds();
    const int mode2 = interference_log.interference2_mode;
    interference_log.interference2_mode = 0;
    if (!interference_log.file) return;
    // Closing flushes the stream, so the viewer finds the complete text.
    close_file();
    if (!batch_mode && !batch_request.quiet_check_logs) {
        platform::shell_open(mode2 ? INTERFERENCE2_FILE : INTERFERENCE_FILE);
    }
}
