// Writing the current height grid as a workpiece file, plain or compressed. Every write
// and the close are checked; a file goes to a temporary file beside the target and is
// renamed over it only when complete, so a failed save never leaves a half file where the
// good one was and is never reported as success. A compressed save builds the image and
// its LZMS container in memory and writes only the finished container.
// The layers written follow dmf_stream.save_level and the grid's line layer; the heights
// are floats, or integer counts of dmf_stream.z_quantum with dmf_stream.value_type_int.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Results of write_dmf_file and save_dmf_workpiece.
constexpr int DMF_SAVE_OK = 1;
constexpr int DMF_SAVE_WRITE_ERROR = 0;        // "Write Error" / "Disk Over?"
constexpr int DMF_SAVE_NO_RESOURCES = -9;      // out of memory or system buffers
constexpr int DMF_SAVE_COMPRESS_FAILED = -2;   // the LZMS codec failed
constexpr int DMF_SAVE_NO_COMPRESSION = -99;   // a compressed save without the codec

// What one image holds.
struct DmfWriteOptions {
    int layer_code = 0;       // DMF_LAYERS_*: layers after the heights
    int integer_heights = 0;  // 1: heights as int32 counts of quantum
    double quantum = 0.0;     // mm per count (the stream's quantum widened), 0 for floats
};

// The options a save uses now: the layer code for dmf_stream.save_level (1 heights, 2 with
// attributes, 3 also line tags when the grid keeps them, else attributes) and the heights'
// form for dmf_stream.value_type_int.
DmfWriteOptions dmf_save_options();

// Writes count 4-byte values (or count bytes) in one call, continuing in chunks after a
// short write (the first chunk is what the first call managed, or 100 values / 400 bytes;
// a shorter write lowers it). Returns 1 when all were written, 0 when a call wrote nothing.
int write_ints_robust(const void* data, std::size_t count, std::FILE* stream);
int write_bytes_robust(const void* data, std::size_t count, std::FILE* stream);

// Writes the whole workpiece image of the current grid to stream. Returns 1, or 0 with
// error_out set to the errno of the failed write.
int write_dmf_image(std::FILE* stream, const DmfWriteOptions& options, int& error_out);
// The same image into memory (image replaced). Returns DMF_SAVE_OK, DMF_SAVE_WRITE_ERROR
// (no grid) or DMF_SAVE_NO_RESOURCES (out of memory).
int write_dmf_image_to_memory(const DmfWriteOptions& options, std::vector<std::uint8_t>& image);

// Writes the current grid as a plain workpiece file at path. Returns DMF_SAVE_OK,
// DMF_SAVE_WRITE_ERROR (no grid, the file cannot be created, a write, the close or the
// rename failed) or DMF_SAVE_NO_RESOURCES (the failure was a lack of memory or buffers).
int write_dmf_file(const std::string& path);

// The save command's workpiece file: a name ending in ".DMFZ" (any case) is written
// compressed, any other plainly. Returns a DMF_SAVE_* result and records its message.
int save_dmf_workpiece(const std::string& path);

// Records the message that belongs to a DMF_SAVE_* result (nothing for DMF_SAVE_OK).
void set_dmf_save_message(int result);
