// The fuzz targets' private folder and input files. The folder is removed when the
// fuzzing process exits; its name is kept for the whole life of the process, exit
// handlers included.
#include "fuzz/fuzz_support.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <vector>

namespace fuzz {

namespace {

const std::string* make_work_folder() {
    const std::string pattern =
        (std::filesystem::temp_directory_path() / "kirnex_fuzz_XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const char* made = mkdtemp(buffer.data());
    if (made == nullptr) {
        std::perror("kirnex fuzz: cannot make a work folder");
        std::abort();
    }
    static const std::string* folder = new std::string(made);  // never freed: see above
    std::atexit([] {
        std::error_code error;
        std::filesystem::remove_all(*folder, error);
    });
    return folder;
}

}  // namespace

const std::string& work_folder() {
    static const std::string* folder = make_work_folder();
    return *folder;
}

std::string write_input(const std::string& name, const std::uint8_t* data, std::size_t size) {
    const std::string path = work_folder() + "/" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr || (size > 0 && std::fwrite(data, 1, size, f) != size)) {
        std::perror("kirnex fuzz: cannot write the input file");
        std::abort();
    }
    std::fclose(f);
    return path;
}

}  // namespace fuzz
