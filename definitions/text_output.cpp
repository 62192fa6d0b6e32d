// Output text files; see text_output.h. The folder is created with a single mkdir so a
// mistyped folder name never spawns a whole tree of folders.
#include "definitions/text_output.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/shell/message_box.h"
#include "platform/shell/message_ids.h"
#include "platform/switches.h"
#include "workpiece/file_utils.h"

namespace {

void show_write_protect(const std::string& path) {
    platform::message_box(0, ui_text("Write protect", "書き込み保護されています"), path,
                          platform::MB_OK | platform::MB_ICONEXCLAMATION | platform::MB_TOPMOST);
}

}  // namespace

std::FILE* open_text_file(int append, const std::string& path, const std::string& folder,
                          int show_message) {
    const char* mode = append ? "a" : "w";
    errno = 0;
    std::FILE* stream = open_file(path, mode);
    if (!stream && errno == ENOENT && !folder.empty()) {
        std::error_code error;
        std::filesystem::create_directory(folder, error);
        stream = open_file(path, mode);
    }
    if (!stream && show_message) show_write_protect(path);
    return stream;
}
