// Shared pieces of the fuzz targets: a private folder per fuzzing process, where each
// input is written as a file so that the readers take the same road as for a user's file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// The folder of this process (made on first use, under the system's temporary folder).
const std::string& work_folder();

// Writes size bytes at data to name in the work folder; returns the file's full name.
std::string write_input(const std::string& name, const std::uint8_t* data, std::size_t size);

}  // namespace fuzz
