// Allocation of the memory run's sub-program index.
#include "definitions/subprogram_index.h"

// Sizes the four entry arrays to full capacity with zeros, and releases everything by assigning an
// empty index.
SubprogramIndex subprogram_index;

void allocate_subprogram_index() {
    subprogram_index.o_numbers.assign(SUBPROGRAM_INDEX_CAPACITY, 0);
    subprogram_index.start_lines.assign(SUBPROGRAM_INDEX_CAPACITY, 0);
    subprogram_index.offsets.assign(SUBPROGRAM_INDEX_CAPACITY, 0);
    subprogram_index.lengths.assign(SUBPROGRAM_INDEX_CAPACITY, 0);
    // The image, its size and its file time are not touched here.
    subprogram_index.count = 0;
}

void free_subprogram_index() {
    subprogram_index = SubprogramIndex{};
}
