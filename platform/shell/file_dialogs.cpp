// File dialogs through the backend, or recorded and scripted.
#include "platform/shell/file_dialogs.h"

#include <cctype>

#include "platform/shell/backend.h"
#include "platform/shell/headless.h"
#include "platform/switches.h"

namespace platform {

// Passes a file request to the backend's dialog or, in batch mode or without such a dialog,
// records it and takes the next scripted answer. On both paths the result's folder is worked out
// here from the chosen path, so whatever folder a backend fills in is replaced. The pattern helper
// splits a filter's list into single patterns.
std::vector<std::string> expand_filter_patterns(const std::string& pattern) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // The pass with start equal to the size yields an empty piece, which is skipped: "*.A;" gives
    // "*.A" and "*.a", then start goes 4, 5 and the loop ends.
    while (start <= pattern.size()) {
        std::size_t end = pattern.find(';', start);
        if (end == std::string::npos) end = pattern.size();
        std::string one = pattern.substr(start, end - start);
        if (!one.empty()) {
            out.push_back(one);
            std::string lower = one;
            for (char& c : lower)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (lower != one) out.push_back(lower);
        }
        start = end + 1;
    }
    return out;
}

std::string folder_of_path(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

int choose_file(const FileDialogRequest& request, FileDialogResult& result) {
    if (shell_backend.file_dialog && !batch_mode) {
        int ok = shell_backend.file_dialog(request, result);
        if (ok) result.folder = folder_of_path(result.path);
        return ok;
    }
    headless_state.file_dialog_requests.push_back(request);
    record_call(std::string(request.save ? "save_dialog " : "open_dialog ") + request.title +
                " | filter " + std::to_string(request.filter_index) + " | " + request.folder +
                request.file_name);
    // The request is on record even when it is then cancelled for want of an answer; result stays
    // untouched.
    if (headless_state.file_dialog_answers.empty()) return 0;
    FileDialogAnswer a = headless_state.file_dialog_answers.front();
    headless_state.file_dialog_answers.pop_front();
    if (!a.ok) return 0;
    result.path = a.path;
    result.folder = folder_of_path(a.path);
    result.filter_index = a.filter_index;
    return 1;
}

}  // namespace platform
