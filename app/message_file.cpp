// Finding the message file.
#include "app/message_file.h"

#include <sys/stat.h>

#include "platform/switches.h"
#include "platform/system.h"

// Looks for the message file and records the path that switched the interface to English.
MessageFile message_file;

namespace {

bool is_regular_file(const std::string& path) {
    // A folder or other special entry of that name does not count as the message file.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

void reset_message_file() {
    message_file = MessageFile{};
}

int open_message_file() {
    std::string candidates[2] = {MESSAGE_FILE_NAME, std::string()};
    const std::string& folder = platform::program_folder();
    if (!folder.empty()) candidates[1] = folder + "/" + MESSAGE_FILE_NAME;
    // The current folder comes first and the first hit wins. An unknown program folder leaves the
    // second candidate empty, and it is skipped.
    for (const std::string& c : candidates) {
        if (!c.empty() && is_regular_file(c)) {
            message_file.path = c;
            message_file.found = 1;
            english_ui = 1;
            return 1;
        }
    }
    return 0;
}
