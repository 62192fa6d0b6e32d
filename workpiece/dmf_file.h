// The workpiece file DMF: its layout, the module state DmfStream with the one open stream,
// and the checks every reader makes before it changes anything. Little-endian: a 16-byte
// magic, 12 placement doubles, nx, ny, a reserved 2, the pitch twice, the Z quantum (0:
// float heights, else int32 counts of it), layer code and grid mode (156 bytes), then the
// height, attribute and line layers and a 12-byte trailer ending with the bottom Z. A file
// whose first byte is 0x0A is the same image LZMS-compressed, unpacked in memory.
// A file is accepted only when its counts, pitch and origin are sound, its size is exactly
// what its layers need, every height and the bottom are finite and within bounds, and the
// grid fits the memory limit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

constexpr std::size_t DMF_MAGIC_BYTES = 16;
constexpr char DMF_MAGIC[DMF_MAGIC_BYTES + 1] = "KIRNEX          ";  // 6 letters, 10 blanks
constexpr int DMF_PLACEMENT_COUNT = 12;
constexpr std::int32_t DMF_RESERVED_VALUE = 2;
constexpr std::uint64_t DMF_HEADER_BYTES = 156;
constexpr std::uint64_t DMF_TRAILER_BYTES = 12;
constexpr float DMF_DEFAULT_QUANTUM = 0.001f;  // mm per integer height count
constexpr double DMF_ORIGIN_TOLERANCE = 0.001;  // mm, check_dmf_compatible
// Bounds of a sound file: every height, the bottom and the lattice's corners lie within
// this distance of the machine origin (mm), and the pitch lies between the work pitch's
// floor (MINIMUM PITCH(WORK), or DMF_PITCH_FLOOR when that is off) and DMF_MAX_PITCH.
constexpr double DMF_COORDINATE_LIMIT = 1.0e6;  // mm
constexpr double DMF_PITCH_FLOOR = 1.0e-6;      // mm
constexpr double DMF_MAX_PITCH = 1000.0;        // mm

// Grid mode: 1 one value per layer for the whole grid (uncut block); anything else full.
constexpr int DMF_GRID_UNIFORM = 1;
constexpr int DMF_GRID_FULL = 0;
// Layer codes: bytes per node after the heights. Above 0 an attribute layer follows, above
// 1 also a line layer.
constexpr int DMF_LAYERS_HEIGHTS = 0;
constexpr int DMF_LAYERS_ATTRIBUTES = 1;
constexpr int DMF_LAYERS_ALL = 5;

// Results of opening and reading a workpiece file.
constexpr int DMF_READ_OK = 1;
constexpr int DMF_READ_CANNOT_OPEN = 0;     // no such file, or it cannot be read
constexpr int DMF_READ_NO_COMPRESSION = -1;  // compressed, and no LZMS codec
constexpr int DMF_READ_BROKEN = -2;         // not a sound workpiece file
constexpr int DMF_READ_NO_MEMORY = -3;      // the grid would not fit the memory limit

// Results of check_dmf_compatible.
constexpr int DMF_COMPATIBLE = 0;
constexpr int DMF_INCOMPATIBLE_UNREADABLE = 1;
constexpr int DMF_INCOMPATIBLE_ORIGIN = 2;
constexpr int DMF_INCOMPATIBLE_SIZE = 3;
constexpr int DMF_INCOMPATIBLE_PITCH = 4;

// Byte offsets of one file's layers (64-bit, so no count can wrap).
struct DmfLayout {
    std::uint64_t heights_offset = DMF_HEADER_BYTES;
    std::uint64_t attributes_offset = 0;  // where the attribute layer (if any) starts
    std::uint64_t lines_offset = 0;       // where the line layer (if any) starts
    std::uint64_t trailer_offset = 0;     // where the 12-byte trailer starts
    std::uint64_t total_bytes = 0;        // the smallest sound file size
    int has_attributes = 0;
    int has_lines = 0;
};

// The header of the file last opened, as checked by read_dmf_header.
struct DmfHeader {
    double x0 = 0.0, y0 = 0.0;  // mm, origin by the origin rule
    double z0 = 0.0;            // mm, third translation value (not used)
    int nx = 0, ny = 0;         // node counts, >= 2
    double pitch = 0.0;         // mm, the second pitch copy (finite, above 0)
    double quantum = 0.0;       // mm per count; 0 for float heights
    int layer_code = DMF_LAYERS_HEIGHTS;
    int grid_mode = DMF_GRID_FULL;
    double bottom_z = 0.0;      // mm, the trailer's bottom Z, converted
    DmfLayout layout;
};

// What the first pass of a tilted load found: the stored lattice that the second pass
// reads again, and the bounds of the turned model that the new lattice covers.
struct DmfTiltPlan {
    double source_x0 = 0.0, source_y0 = 0.0;  // mm, origin of the stored lattice
    int source_nx = 0, source_ny = 0;         // stored node counts
    int source_grid_mode = DMF_GRID_FULL;
    double source_bottom_z = 0.0;             // mm, the stored bottom
    double pitch = 0.0;                       // mm, the stored (and new) pitch
    double quantum = 0.0;                     // mm per stored count, 0 for floats
    double min_corner[3] = {0.0, 0.0, 0.0};   // mm, bounds of the turned model
    double max_corner[3] = {0.0, 0.0, 0.0};
    int nx = 0, ny = 0;                       // node counts of the new lattice
};

// A message for the user, recorded by the file functions; the shell shows it.
struct DmfMessage {
    std::string text;     // "" when the last call had nothing to say
    std::string caption;  // the message box caption
};

struct DmfStream {
    std::FILE* stream = nullptr;       // the one open file, or the unpacked image
    std::vector<std::uint8_t> image;   // unpacked image behind stream (compressed files)
    std::uint64_t stream_bytes = 0;    // size of the open file or image
    double placement[DMF_PLACEMENT_COUNT] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    float z_quantum = DMF_DEFAULT_QUANTUM;  // mm per count of integer-height saves
    int integer_z = 0;       // 1 when the last file read had integer heights
    int value_type_int = 0;  // [DMFdata] VALUE TYPE INT: saves store integer heights
    int save_level = 1;      // [DMFdata] SAVE_LEVEL 1..3: layers a save writes
    DmfHeader header;        // the last header read
    DmfTiltPlan tilt;        // the first pass of the last tilted load
    DmfMessage message;      // the last message recorded
};

extern DmfStream dmf_stream;

// Closes any open stream and returns dmf_stream to its start values.
void reset_dmf_file();

// Records a message (text, caption) for the shell; clear_dmf_message forgets it.
void set_dmf_message(const char* text, const char* caption);
void clear_dmf_message();
// Records the message that belongs to a DMF_READ_* result (nothing for DMF_READ_OK).
void set_dmf_read_message(int result);

// The layers and their offsets for a file of nx x ny nodes with the given codes.
DmfLayout dmf_layout(int nx, int ny, int layer_code, int grid_mode);

// Opens path for reading into dmf_stream (closing any stream first). A compressed file is
// unpacked in memory. Returns a DMF_READ_* result and records its message.
int open_dmf_file(const std::string& path);
// Opens an image already in memory (taken over) as the stream. Returns 1, or 0.
int open_dmf_image(std::vector<std::uint8_t>&& image);
// Closes the stream and frees an unpacked image.
void close_dmf_file();

// Reads and checks the header of the open stream, its size, its height layer and its
// trailer's bottom Z, into dmf_stream.header and dmf_stream.placement, and leaves the
// stream at the height layer.
// origin_out receives x0, y0 and the third translation value, nx_out and ny_out the counts;
// nothing else changes. Returns DMF_READ_OK, DMF_READ_BROKEN or DMF_READ_NO_MEMORY (the
// message recorded); on failure the outputs are untouched.
int read_dmf_header(double origin_out[3], int& nx_out, int& ny_out);

// Reads exactly bytes bytes from the open stream; 1 when all arrived, else 0.
int dmf_read(void* data, std::size_t bytes);
// Moves the open stream to an absolute offset; 1 or 0.
int dmf_seek(std::uint64_t offset);

// Takes a file's quantum as the stream's: 0 clears integer_z; any other value becomes
// z_quantum (single precision) and sets integer_z.
void dmf_take_quantum(double quantum);

// A stored integer count back as mm: the single-precision product n x q.
float dmf_height_from_count(std::int32_t n, float q);
// A height as a count of q, rounded half away from zero and held to the int32 range.
std::int32_t dmf_count_from_height(double h, double q);

// 1 when the first byte of the file is 0x0A (a compressed workpiece file), else 0 (also
// when it cannot be read).
int is_compressed_dmf(const std::string& path);

// Compares the file's origin, size and pitch with the current grid: DMF_COMPATIBLE, or
// DMF_INCOMPATIBLE_* (1 also for a file that is not a sound workpiece file). Compressed
// files are unpacked in memory. The stream is closed before returning.
int check_dmf_compatible(const std::string& path);

// Packs (or unpacks) the file source into the file target, in memory, the target written
// through a temporary file and a rename. 1 success; -1 no LZMS codec; -2 any other failure
// (unreadable source, bad data, failed write).
int compress_file(const std::string& source, const std::string& target);
int decompress_file(const std::string& source, const std::string& target);
