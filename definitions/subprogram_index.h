// The index of O-number sub-programs that follow the main program's end code in the same
// file, used by a memory run (RUN TYPE = MEMORY in the controller definition). Its four
// arrays exist only while the controller definition names the memory run; the reading of
// the controller definition allocates and frees them, the NC reader fills them.
#pragma once

#include <cstdint>
#include <vector>

constexpr int SUBPROGRAM_INDEX_CAPACITY = 1000;

struct SubprogramIndex {
    std::vector<char> image;       // the main file after REPLACE, each line end a zero byte
    std::vector<int> o_numbers;    // O number of each entry
    std::vector<int> start_lines;  // zero-based line of the entry's O line
    std::vector<int> offsets;      // byte offset of the entry's O line in the image
    std::vector<int> lengths;      // bytes from the O line through the entry's end line
    int count = 0;                 // entries found
    int main_size = 0;             // bytes of the lines before the main program's end code
    std::int64_t image_time = 0;   // last-write time of the indexed file (ns); 0 forces a rebuild
};

extern SubprogramIndex subprogram_index;

// True when the four arrays are allocated (a memory run is named).
inline bool subprogram_index_allocated(const SubprogramIndex& index) {
    return !index.o_numbers.empty();
}

// Allocates the four arrays with room for SUBPROGRAM_INDEX_CAPACITY entries each.
void allocate_subprogram_index();

// Frees the image and the four arrays and clears the count and the cached file time.
void free_subprogram_index();
