// The passes over dropped files.
#include "app/dropped_files.h"

#include <cctype>
#include <cstring>
#include <thread>
#include <vector>

#include "app/command_line.h"
#include "app/main_window_state.h"
#include "app/menu_command.h"
#include "app/os_info.h"
#include "app/pending_links.h"
#include "app/sound_bank.h"
#include "app/pump.h"
#include "app/work_paths.h"
#include "definitions/colour_file.h"
#include "definitions/define_settings.h"
#include "definitions/definition_files.h"
#include "definitions/plugin_table.h"
#include "nc/nc_source.h"
#include "platform/shell/drop_files.h"
#include "platform/shell/keys.h"
#include "platform/shell/message_ids.h"
#include "platform/shell/messages.h"
#include "platform/shell/windows.h"
#include "view/drawing_resources.h"
#include "view/view_bitmap.h"
#include "workpiece/file_utils.h"
#include "workpiece/height_grid.h"

namespace {

// Turns one drop into menu commands. handle_dropped_files first collects each name in its final
// form, then searches that list once per kind, puts the chosen name where the command's handler
// looks for it and sends the command through send_command. The suffix alone decides the kind here;
// the contents are left to the handlers. A colour file is the exception: it is read and applied
// here without a command. The drop is finished on both ways out.
constexpr std::size_t DROP_NAME_ROOM = 260;  // names the long-name lookup may return

const char* const MODEL_SUFFIXES[] = {".DMF", ".DMFZ", ".STL"};
const char* const DEFINITION_SUFFIXES[] = {".TTL", ".CTL", ".MTL", ".CTC"};

bool is_builtin_model(const std::string& name) {
    for (const char* s : MODEL_SUFFIXES) {
        if (has_suffix_nocase(name, s)) return true;
    }
    return false;
}

// The loop stops at PLUGIN_MAX_MODULES even when loader_count is larger, so the suffix table is
// not read past that many entries.
bool loader_plugin_takes(const std::string& name) {
    for (int i = 0; i < plugin_table.loader_count && i < PLUGIN_MAX_MODULES; ++i) {
        if (file_has_suffix_in_list(name, plugin_table.loader_suffixes[i])) return true;
    }
    return false;
}

bool is_model(const std::string& name) {
    return is_builtin_model(name) || loader_plugin_takes(name);
}

// Keeps files the earlier passes left over out of the NC pass: of two dropped .TTL files the first
// is selected and the second is ignored, not opened as an NC program.
bool is_known_kind(const std::string& name) {
    for (const char* s : DEFINITION_SUFFIXES) {
        if (has_suffix_nocase(name, s)) return true;
    }
    return is_model(name);
}

std::string dropped_name(platform::WParam drop, int index) {
    std::string name = platform::drop_file_name(drop, index);
    if (os_info.os_code <= 13 || os_info.os_code == 22) {
        std::string long_name;
        // A failed lookup keeps the name as it was dropped.
        if (get_long_path(name, long_name, DROP_NAME_ROOM)) name = long_name;
    }
    // Done before the passes see the list, so they judge the name resolve_shortcut leaves here.
    if (has_suffix_nocase(name, ".lnk")) pending::resolve_shortcut(name);
    return name;
}

// The result points into names, so it holds only while that vector is unchanged.
const std::string* first_with(const std::vector<std::string>& names, const char* suffix) {
    for (const std::string& n : names) {
        if (has_suffix_nocase(n, suffix)) return &n;
    }
    return nullptr;
}

// The name is stored for this one command: whether it took the name, failed or has no
// handler, the next command asks for its own file again.
void send_command(platform::WindowId window, MenuCommand id) {
    main_window_state.file_given = 1;
    platform::send_message(window, platform::WM_COMMAND,
                           platform::make_wparam(static_cast<unsigned>(id), 0), 0);
    main_window_state.file_given = 0;
}

void drop_colour_file(platform::WindowId window, const std::string& name) {
    // A file that cannot be read ends the pass before any colour or window state is touched.
    if (!read_colour_file(name)) return;
    apply_color_changes();  // makes the changed pending colours live, with their brushes
    // Set before update_window, so that the flag is already there when the window repaints.
    redraw_flags.stale = 1;
    platform::invalidate_rect(window, nullptr);
    platform::update_window(window);
    set_default_cursor(pending::mode_cursor_on(), main_window_state.mouse_tool);
    if (define_settings.sound) {
        play_effect("workset.wav");
        std::this_thread::yield();
    }
}

void drop_model(platform::WindowId window, const std::string& name) {
    // With Ctrl held, a built-in model becomes the reference shape, which needs a loaded
    // workpiece; without one the drop is ignored. A file only a loader plug-in takes is loaded as
    // the workpiece even with Ctrl.
    if (is_builtin_model(name) && platform::key_is_down(platform::VK_CONTROL)) {
        if (height_grid.state == MODEL_STATE_NONE) return;
        reference_models.reference_path = name;
        send_command(window, CMD_REFERENCE_SHAPE);
        return;
    }
    work_file_paths.workpiece_path = name;
    // Stays set after the load, through a following NC command, until handle_dropped_files clears
    // it.
    main_window_state.dropping = 1;
    send_command(window, CMD_LOAD_WORK);
}

}  // namespace

int has_suffix_nocase(const std::string& name, const char* suffix) {
    std::size_t n = std::strlen(suffix);
    if (name.size() < n) return 0;
    for (std::size_t i = 0; i < n; ++i) {
        // The cast matters because toupper is undefined for negative char values, as in Japanese
        // names. For "part.dmf" and ".DMF" the comparison starts at index 8 - 4 = 4.
        unsigned char a = static_cast<unsigned char>(name[name.size() - n + i]);
        unsigned char b = static_cast<unsigned char>(suffix[i]);
        if (std::toupper(a) != std::toupper(b)) return 0;
    }
    return 1;
}

void handle_dropped_files(platform::WindowId window, platform::WParam drop) {
    if (pump_reentered()) {
        // A refused drop must be finished too.
        platform::finish_drop(drop);
        return;
    }
    std::vector<std::string> names;
    int count = platform::drop_file_count(drop);
    for (int i = 0; i < count; ++i) names.push_back(dropped_name(drop, i));

    if (const std::string* n = first_with(names, ".MTL")) {
        definition_files.machine.name = *n;
        send_command(window, CMD_SELECT_MTL);
    }
    if (const std::string* n = first_with(names, ".CTL")) {
        definition_files.controller.name = *n;
        send_command(window, CMD_SELECT_CTL);
    }
    if (const std::string* n = first_with(names, ".TTL")) {
        definition_files.tool.name = *n;
        send_command(window, CMD_SELECT_TTL);
    }
    if (const std::string* n = first_with(names, ".CTC")) drop_colour_file(window, *n);
    for (const std::string& n : names) {
        if (is_model(n)) {
            drop_model(window, n);
            // The first model ends the pass even if drop_model ignores it.
            break;
        }
    }
    for (const std::string& n : names) {
        if (!is_known_kind(n)) {
            set_nc_path(n);
            send_command(window, CMD_SELECT_NC);
            break;
        }
    }
    // Comes last, when the names have long been copied out of the drop.
    platform::finish_drop(drop);
    main_window_state.dropping = 0;
}
