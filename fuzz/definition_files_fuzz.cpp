// Fuzz target of the definition-file readers: the first byte of an input picks the reader
// (tool file, controller definition, machine definition, settings file), the rest is the
// file, read as the program reads it at start-up. Each reading starts from reset records.
#include <cstddef>
#include <cstdint>
#include <string>

#include "definitions/batch_request.h"
#include "definitions/controller_definition.h"
#include "definitions/ctl_reader.h"
#include "definitions/define_settings.h"
#include "definitions/definition_files.h"
#include "definitions/machine_definition.h"
#include "definitions/mtl_reader.h"
#include "definitions/settings_reader.h"
#include "definitions/settings_records.h"
#include "definitions/tool_table.h"
#include "definitions/ttl_reader.h"
#include "fuzz/fuzz_support.h"
#include "platform/profile.h"
#include "platform/switches.h"
#include "workpiece/current_tool.h"
#include "workpiece/height_grid.h"

namespace {

// These records are global, so anything left from one input would change how the next one is read,
// and a failure could not be repeated from its input alone.
void reset_records() {
    free_tool_tables();
    free_ctl_tables();
    reset_tool_table();
    reset_controller_definition();
    reset_machine_definition();
    reset_settings();
    reset_define_settings();
    reset_batch_request();
    reset_definition_files();
    reset_current_tool();
    reset_height_grid();
    platform::reset_profile();
}

// The tables must be allocated first, since reset_records has freed them and read_ttl_file fills
// slots without allocating any. If that fails, the input is skipped.
void read_tool_file(const std::string& path) {
    if (!alloc_tool_tables()) return;
    definition_files.tool.name = path;
    read_ttl_file();
}

void read_controller_file(const std::string& path) {
    definition_files.controller.name = path;
    read_ctl_file();
}

void read_machine_file(const std::string& path) {
    definition_files.machine.name = path;
    read_mtl_file();
}

// The reader takes its path from the settings record, so both fields must be set after
// reset_records and before the call.
void read_settings_file(const std::string& path) {
    settings.location.settings_path = path;
    settings.location.current_folder = fuzz::work_folder();
    read_settings();
}

struct Reader {
    const char* file_name;
    void (*read)(const std::string& path);
};

// The row order is part of the input format: a first byte of 6 picks row 6 % 4 = 2, the machine
// definition. Adding or moving rows makes saved inputs reach other readers.
const Reader READERS[] = {
    {"input.ttl", read_tool_file},
    {"input.ctl", read_controller_file},
    {"input.mtl", read_machine_file},
    {"kirnex.ini", read_settings_file},
};
constexpr std::size_t READER_COUNT = sizeof READERS / sizeof READERS[0];

}  // namespace

// An empty input has no byte to pick a reader with; a single byte gives an empty file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    batch_mode = 1;
    const Reader& reader = READERS[data[0] % READER_COUNT];
    const std::string path = fuzz::write_input(reader.file_name, data + 1, size - 1);
    // Must come before the reader, which stores the path in the records cleared here.
    reset_records();
    reader.read(path);
    // Frees the tables this input filled, so they do not stay allocated between inputs.
    reset_records();
    return 0;
}
