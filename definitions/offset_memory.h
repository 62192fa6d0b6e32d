// The tool-offset and work-offset memories of the simulated controller, as the MEMORY
// lines of the controller definition give them. `read_ctl_file` clears everything except
// the F values at each reading; the offset dialogs and the instance link change values in
// memory, and the offset write-back puts them into the file again.
#pragma once

constexpr int OFFSET_NUMBERS = 1000;      // D, H and F numbers 0..999
constexpr int WORK_OFFSET_ENTRIES = 201;  // 0 EXOFS, 1..6 G54..G59 (= WK1..WK6), n WKn
constexpr int REF_POINT_COUNT = 4;        // REF-PT1..REF-PT4

struct OffsetMemory {
    float d_offsets[OFFSET_NUMBERS] = {};    // mm, radius offsets by D number
    float d_offsets_2[OFFSET_NUMBERS] = {};  // mm, second value of each D number
    float h_offsets[OFFSET_NUMBERS] = {};    // mm, length offsets by H number
    float h_offsets_2[OFFSET_NUMBERS] = {};  // mm, second value of each H number
    float f_values[OFFSET_NUMBERS] = {};     // mm/min by F number; not cleared by a reading
    double work_offsets[WORK_OFFSET_ENTRIES][3] = {};    // mm, x, y, z
    double work_offsets_2[WORK_OFFSET_ENTRIES][3] = {};  // mm; kept by the interpreter
    float ref_points[REF_POINT_COUNT][3] = {};           // mm, machine x, y, z of REF-PT1..4
    int ref_point_defined[REF_POINT_COUNT] = {};
};

extern OffsetMemory offset_memory;

// Returns every offset memory, the F values included, to zero.
void reset_offset_memory();
