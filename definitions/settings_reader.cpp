// Locating the settings file and reading its sections other than [Define], in the order
// the start-up needs: folders first (the data files are resolved against them), then the
// sections whose values the [Define] keys and the definition files build on, the window
// and synchronisation values last, then the command line's colour file and the batch
// overrides. The command line's values win: their keys are not read.
#include "definitions/settings_reader.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "definitions/batch_request.h"
#include "definitions/color_table.h"
#include "definitions/colour_file.h"
#include "definitions/ctl_reader.h"
#include "definitions/data_file.h"
#include "definitions/define_settings.h"
#include "definitions/definition_files.h"
#include "definitions/mtl_reader.h"
#include "definitions/pane_layout.h"
#include "definitions/settings_define_reader.h"
#include "definitions/settings_records.h"
#include "definitions/settings_sections.h"
#include "definitions/settings_values.h"
#include "definitions/ttl_reader.h"
#include "platform/switches.h"
#include "platform/system.h"
#include "workpiece/height_grid.h"

namespace {

constexpr const char* HELP_FILE = "HELP/index.htm";

bool opens_for_reading(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (!file) return false;
    std::fclose(file);
    return true;
}

bool holds_folder(const std::string& name) {
    return name.find('/') != std::string::npos || name.find('\\') != std::string::npos;
}

std::string with_forward_slashes(std::string text) {
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

// A name holding a folder is used as it is; a bare name is taken in the current folder.
std::string in_current_folder(const std::string& name) {
    if (holds_folder(name)) return with_forward_slashes(name);
    return join_path(settings.location.current_folder, name);
}

void locate_settings_file() {
    SettingsLocation& where = settings.location;
    std::error_code error;
    where.current_folder = std::filesystem::current_path(error).string();
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    where.program_path = error ? std::string() : exe.string();
    where.program_folder = platform::program_folder();
    if (where.program_folder.size() <= 2) where.program_folder = where.current_folder;

    const std::string& name = batch_request.settings_file;
    where.settings_path = in_current_folder(name);
    // Only a bare name falls back to the program folder; a name with a folder is kept
    // even when it does not exist (every key then takes its default).
    if (!holds_folder(name) && !opens_for_reading(where.settings_path))
        where.settings_path = join_path(where.program_folder, name);

    const std::string local_help = join_path(where.current_folder, HELP_FILE);
    where.help_file =
        opens_for_reading(local_help) ? local_help : join_path(where.program_folder, HELP_FILE);
}

// A folder key: its value, or the current folder when the key is missing.
std::string read_folder(const char* section, const char* key) {
    return settings_path_text(section, key, settings.location.current_folder.c_str());
}

void read_table_folders() {
    settings.folders.ttl_dir = read_folder("Table", "Target_TTLdir");
    settings.folders.ctl_dir = read_folder("Table", "Target_CTLdir");
    settings.folders.mtl_dir = read_folder("Table", "Target_MTLdir");
}

// A definition file: the command line's name when it gave one, else the key's; either is
// resolved against the kind's folder.
std::string definition_file_name(const char* key, const char* fallback, int given,
                                 const std::string& given_name, const std::string& folder) {
    const std::string name = given ? given_name : settings_path_text("Table", key, fallback);
    return resolve_data_file(folder, name);
}

void read_table_files() {
    const BatchRequest& cmd = batch_request;
    const SettingsFolders& dirs = settings.folders;
    definition_files.tool.name = definition_file_name("TOOL_TABLE", "atc.ttl", cmd.tool_file_given,
                                                      cmd.tool_file, dirs.ttl_dir);
    definition_files.controller.name =
        definition_file_name("CONTROLLER_TABLE", "hanuc.ctl", cmd.controller_file_given,
                             cmd.controller_file, dirs.ctl_dir);
    definition_files.machine.name = definition_file_name(
        "MACHINE_TABLE", "oguma.mtl", cmd.machine_file_given, cmd.machine_file, dirs.mtl_dir);
}

void read_command_line_colour_file() {
    if (!batch_request.colour_file_given) return;
    if (read_colour_file(in_current_folder(batch_request.colour_file)) == 1)
        copy_pending_to_colors();
    batch_request.colour_file_given = 0;
}

void apply_batch_overrides() {
    if (!batch_mode) return;
    define_settings.progress_bar = 1;
    settings.save.view_t = 0;
    define_settings.tool_display = 0;
    define_settings.path_result = 0;
}

// The numbers of a list: the first at or after the start, each further one after the
// next ",". Missing numbers read 0.
void read_number_list(const std::string& text, double* values, int count) {
    int pos = 0;
    for (int i = 0; i < count; ++i) {
        if (i == 0)
            read_double_at(pos, text.c_str(), values[i]);
        else
            read_next_double(pos, text.c_str(), values[i]);
    }
}

}  // namespace

void parse_initial_size(const std::string& text) {
    double v[6] = {};
    read_number_list(text, v, 6);
    block_box.min_corner = Vec3{v[0], v[1], v[2]};
    block_box.max_corner = Vec3{v[0] + v[3], v[1] + v[4], v[2] + v[5]};
}

void parse_initial_placement(const std::string& text) {
    static const ValueWord SIDE_WORDS[3][3] = {
        {{"LEFT", PLACE_MIN_SIDE}, {"RIGHT", PLACE_MAX_SIDE}, {"CENTER", PLACE_CENTER}},
        {{"FRONT", PLACE_MIN_SIDE}, {"BACK", PLACE_MAX_SIDE}, {"CENTER", PLACE_CENTER}},
        {{"BOTTOM", PLACE_MIN_SIDE}, {"TOP", PLACE_MAX_SIDE}, {"CENTER", PLACE_CENTER}},
    };
    BlockPlacement& place = settings.dmf.placement;
    // Fields between commas, after the opening bracket: per axis a word and three numbers.
    std::string body = text;
    const std::size_t open = body.find('(');
    if (open != std::string::npos) body.erase(0, open + 1);
    std::size_t start = 0;
    for (int field = 0; field < 12; ++field) {
        const std::size_t comma = body.find(',', start);
        std::string item = start <= body.size() ? body.substr(start, comma - start) : "";
        start = comma == std::string::npos ? body.size() + 1 : comma + 1;
        const int axis = field / 4;
        const int part = field % 4;
        if (part == 0) {
            item.erase(0, item.find_first_not_of(" \t"));
            place.side[axis] = match_value_word(item, SIDE_WORDS[axis], PLACE_CENTER);
            continue;
        }
        int pos = 0;
        double value = 0.0;
        read_double_at(pos, item.c_str(), value);
        double* target[3] = {place.size, place.low_margin, place.high_margin};
        target[part - 1][axis] = value;
    }
}

void read_settings() {
    fill_pane_layout(0, 0);
    define_settings.perspective = 1;
    locate_settings_file();
    read_table_folders();
    read_dmfdata_section();
    read_ncdata_section();
    read_outputdata_section();
    read_optimize_section();
    read_define_first_pass();
    read_table_files();
    read_exec_editor_section();
    read_exec_self_section();
    read_define_second_pass();
    read_mouse_section();
    read_save_section();
    read_sync_section();
    read_command_line_colour_file();
    apply_batch_overrides();
}

void read_settings_and_definitions() {
    read_settings();
    read_ttl_file();
    read_ctl_file();
    read_mtl_file();
}
