// Opening and checking workpiece files. A compressed file is read whole, unpacked in
// memory and read through a memory stream, so no temporary file is ever written. The
// header check reads the trailer too, so a reader knows before it changes the grid that
// every byte it will ask for is there.
// The layout is little-endian; this code reads and writes it with the host's byte order,
// which the static_assert below pins to little-endian.
#include "workpiece/dmf_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/switches.h"
#include "workpiece/dmf_reader.h"
#include "workpiece/grid_config.h"
#include "workpiece/height_grid.h"
#include "workpiece/lzms_codec.h"
#include "platform/replace_file.h"

// Turns a path into a checked, open workpiece stream held in the global dmf_stream. open_dmf_file
// tells a compressed file by its first byte and leaves either the disk file or an unpacked image
// as the stream, so later steps read both alike. read_dmf_header has to follow: it derives the
// layout from the header, compares it with the stream size, scans the heights and stores the
// header only when all of that passes. Closing drops the stream and image but keeps the header and
// message. The file-to-file packing functions work on buffers of their own.
static_assert(std::endian::native == std::endian::little,
              "workpiece files are read and written in the host byte order");

DmfStream dmf_stream;

namespace {

template <class T>
T field_at(const std::uint8_t* raw, std::size_t offset) {
    // Copied bytewise because header fields need not be aligned: the doubles at offsets 132 and
    // 140 are not on multiples of 8.
    T value;
    std::memcpy(&value, raw + offset, sizeof value);
    return value;
}

bool is_identity_rotation(const double* d) {
    return d[0] == 1.0 && d[1] == 0.0 && d[2] == 0.0 && d[3] == 0.0 && d[4] == 1.0 &&
           d[5] == 0.0 && d[6] == 0.0 && d[7] == 0.0 && d[8] == 1.0;
}

// A regular file's size, or false for a folder or a stream whose size cannot be read.
bool regular_file_size(std::FILE* f, std::uint64_t& size) {
    struct stat st {};
    if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    size = static_cast<std::uint64_t>(st.st_size);
    return true;
}

// Reads the whole of f (of size bytes) into data.
bool read_whole_stream(std::FILE* f, std::uint64_t size, std::vector<std::uint8_t>& data) {
    // The limit is tested before the resize, so a huge file is refused without trying to allocate
    // for it. A short read, for instance of a file that shrank after its size was taken, also
    // fails.
    if (size > grid_memory_limit()) return false;
    try {
        data.resize(static_cast<std::size_t>(size));
    } catch (const std::exception&) {
        return false;
    }
    return std::fread(data.data(), 1, data.size(), f) == data.size();
}

bool read_whole_file(const std::string& path, std::vector<std::uint8_t>& data) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return false;
    std::uint64_t size = 0;
    const bool ok = regular_file_size(f, size) && read_whole_stream(f, size, data);
    std::fclose(f);
    return ok;
}

// Unpacks the compressed file f into the stream's image and opens it.
int open_compressed(std::FILE* f, std::uint64_t size) {
    // f stays the caller's to close on every path. A packed file over the limit gives
    // DMF_READ_NO_MEMORY, but a failed allocation inside read_whole_stream is reported as
    // DMF_READ_CANNOT_OPEN.
    if (!compression_api_available()) return DMF_READ_NO_COMPRESSION;
    if (size > grid_memory_limit()) return DMF_READ_NO_MEMORY;
    std::vector<std::uint8_t> packed;
    if (!read_whole_stream(f, size, packed)) return DMF_READ_CANNOT_OPEN;
    std::vector<std::uint8_t> image;
    const int unpacked = lzms_decompress_buffer(
        packed.data(), packed.size(), static_cast<std::size_t>(grid_memory_limit()), image);
    if (unpacked == LZMS_MISSING) return DMF_READ_NO_COMPRESSION;
    if (unpacked != LZMS_OK) return DMF_READ_BROKEN;
    return open_dmf_image(std::move(image)) ? DMF_READ_OK : DMF_READ_BROKEN;
}

// The origin rule: an identity rotation keeps the origin in d9, d10; any other block is a
// 3 x 4 matrix whose last column is the translation.
void apply_origin_rule(const double* d, DmfHeader& h) {
    // The comparison is exact. The block 1,0,0, 0,1,0, 0,0,1, 50,60,0 takes the origin (50, 60)
    // from d9 and d10. An unrotated 3 x 4 matrix 1,0,0,50, 0,1,0,60, 0,0,1,0 has d[4] = 0, so it
    // fails the test and yields the same origin from d3 and d7.
    if (is_identity_rotation(d)) {
        h.x0 = d[9];
        h.y0 = d[10];
    } else {
        h.x0 = d[3];
        h.y0 = d[7];
    }
    h.z0 = d[11];
}

// Whether heights are counts is decided on the double, but they are multiplied by the float. A
// quantum such as 1e-60 is not zero as a double yet narrows to 0.0f, which would turn every height
// into 0, so it is refused here.
bool quantum_sound(double q) {
    if (!std::isfinite(q)) return false;
    if (q == 0.0) return true;
    const float narrowed = static_cast<float>(q);
    return std::isfinite(narrowed) && narrowed != 0.0f;
}

bool coordinate_sound(double v) {
    return std::isfinite(v) && std::fabs(v) <= DMF_COORDINATE_LIMIT;
}

// The pitch a grid of this program can have: from the work pitch's floor to DMF_MAX_PITCH.
bool pitch_sound(double pitch) {
    // A configured minimum of zero or less counts as switched off, and the fixed floor takes over
    // so that the pitch stays above zero.
    const double floor =
        grid_config.minimum_pitch > 0.0 ? grid_config.minimum_pitch : DMF_PITCH_FLOOR;
    return std::isfinite(pitch) && pitch >= floor && pitch <= DMF_MAX_PITCH;
}

// Parses the 156 header bytes; false for counts, pitch, origin or quantum that no grid
// can hold.
bool parse_header(const std::uint8_t* raw, double* placement, DmfHeader& h) {
    for (int k = 0; k < DMF_PLACEMENT_COUNT; ++k)
        placement[k] = field_at<double>(raw, DMF_MAGIC_BYTES + 8 * static_cast<std::size_t>(k));
    apply_origin_rule(placement, h);
    h.nx = field_at<std::int32_t>(raw, 112);
    h.ny = field_at<std::int32_t>(raw, 116);
    h.pitch = field_at<double>(raw, 132);
    h.quantum = field_at<double>(raw, 140);
    h.layer_code = field_at<std::int32_t>(raw, 148);
    h.grid_mode = field_at<std::int32_t>(raw, 152);
    // The product is taken in 64 bits because later code keeps nx * ny in an int: 46341 x 46341 is
    // 2147488281, just over INT_MAX, and is refused.
    if (h.nx < 2 || h.ny < 2 || static_cast<long long>(h.nx) * h.ny > INT_MAX) return false;
    if (!pitch_sound(h.pitch)) return false;
    // Checking the two end nodes of each axis is enough, as the pitch is positive and the rest lie
    // between them. With x0 = 999000 and pitch 1, nx = 1001 ends exactly on the limit and passes,
    // while nx = 1002 fails.
    if (!coordinate_sound(h.x0) || !coordinate_sound(h.y0) ||
        !coordinate_sound(h.x0 + (h.nx - 1) * h.pitch) ||
        !coordinate_sound(h.y0 + (h.ny - 1) * h.pitch))
        return false;
    return quantum_sound(h.quantum);
}

// Reads the trailer's bottom Z; false when it is missing or not a finite number.
bool read_trailer_bottom(DmfHeader& h) {
    // Needs h.layout filled in first. The bottom is the last 4 of the 12 trailer bytes, a float or
    // a count as the quantum says: count -20000 at 0.001 gives about -20 mm. The product is the
    // same single-precision one used for the height layer, so equal counts give equal heights.
    std::uint8_t trailer[DMF_TRAILER_BYTES];
    if (!dmf_seek(h.layout.trailer_offset) || !dmf_read(trailer, sizeof trailer)) return false;
    if (h.quantum == 0.0) {
        h.bottom_z = field_at<float>(trailer, 8);
    } else {
        h.bottom_z = dmf_height_from_count(field_at<std::int32_t>(trailer, 8),
                                           static_cast<float>(h.quantum));
    }
    return coordinate_sound(h.bottom_z);
}

// Reads the height layer (one value for a uniform file) and checks that every height is a
// coordinate a workpiece can have.
bool heights_sound(const DmfHeader& h) {
    // Scans the layer through a one-row buffer, so a large file needs little extra memory. The
    // stream is left behind the last height read, and the caller has to seek again.
    if (!dmf_seek(h.layout.heights_offset)) return false;
    const int per_row = h.grid_mode == DMF_GRID_UNIFORM ? 1 : h.nx;
    const int rows = h.grid_mode == DMF_GRID_UNIFORM ? 1 : h.ny;
    std::vector<float> row;
    try {
        row.resize(static_cast<std::size_t>(per_row));
    } catch (const std::exception&) {
        return false;
    }
    for (int j = 0; j < rows; ++j) {
        if (!dmf_read_height_row(row.data(), per_row, h.quantum)) return false;
        for (float v : row)
            if (!coordinate_sound(v)) return false;
    }
    return true;
}

}  // namespace

void reset_dmf_file() {
    // Closing comes first, because the assignment below overwrites the stream pointer and the open
    // file could then no longer be closed.
    close_dmf_file();
    dmf_stream = DmfStream{};
}

void set_dmf_message(const char* text, const char* caption) {
    // A null pointer must not be assigned to a std::string, so it is stored as an empty text.
    dmf_stream.message.text = text != nullptr ? text : "";
    dmf_stream.message.caption = caption != nullptr ? caption : "";
}

void clear_dmf_message() {
    dmf_stream.message = DmfMessage{};
}

void set_dmf_read_message(int result) {
    switch (result) {
    case DMF_READ_CANNOT_OPEN:
        set_dmf_message(ui_text("The Work data does not exist.", "被切削材データが存在しません"),
                        "Work");
        break;
    case DMF_READ_NO_COMPRESSION:
        set_dmf_message("Please run on Windows 8 or later.", "Compressed DMF?");
        break;
    case DMF_READ_BROKEN:
        set_dmf_message("Broken Data?", "Warning");
        break;
    case DMF_READ_NO_MEMORY:
        set_dmf_message("Memory over! Try again!", "Work Size");
        break;
    default:
        break;
    }
}

DmfLayout dmf_layout(int nx, int ny, int layer_code, int grid_mode) {
    DmfLayout l;
    // Negative counts are raised to 0 before the cast, which would otherwise make them enormous.
    // For 3 x 2 nodes, layer code 5 and full mode, the heights start at 156, attributes at 180,
    // lines at 186 and the trailer at 210, 222 bytes in total. In uniform mode the same codes give
    // 156, 160, 161, 165 and 177, whatever the counts.
    const std::uint64_t cells =
        static_cast<std::uint64_t>(std::max(nx, 0)) * static_cast<std::uint64_t>(std::max(ny, 0));
    const bool uniform = grid_mode == DMF_GRID_UNIFORM;
    l.has_attributes = layer_code > 0 ? 1 : 0;
    l.has_lines = layer_code > 1 ? 1 : 0;
    const std::uint64_t heights = uniform ? 4 : 4 * cells;
    const std::uint64_t attributes = l.has_attributes ? (uniform ? 1 : cells) : 0;
    const std::uint64_t lines = l.has_lines ? (uniform ? 4 : 4 * cells) : 0;
    // An absent layer has length 0, so its offset equals that of the next part; has_attributes and
    // has_lines tell whether anything is stored there.
    l.attributes_offset = l.heights_offset + heights;
    l.lines_offset = l.attributes_offset + attributes;
    l.trailer_offset = l.lines_offset + lines;
    l.total_bytes = l.trailer_offset + DMF_TRAILER_BYTES;
    return l;
}

int open_dmf_file(const std::string& path) {
    close_dmf_file();
    clear_dmf_message();
    std::FILE* f = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
    std::uint64_t size = 0;
    if (f == nullptr || !regular_file_size(f, size)) {
        if (f != nullptr) std::fclose(f);
        set_dmf_read_message(DMF_READ_CANNOT_OPEN);
        // Replaces the caption just recorded, so the user sees which path failed.
        dmf_stream.message.caption = path;
        return DMF_READ_CANNOT_OPEN;
    }
    // An empty file yields EOF here, is opened as a plain file with DMF_READ_OK, and is refused
    // only by read_dmf_header.
    const int first = std::fgetc(f);
    int result = DMF_READ_OK;
    if (first == LZMS_FIRST_BYTE) {
        std::rewind(f);
        result = open_compressed(f, size);
        // The unpacked image has replaced the disk file by now, so f is closed; in the plain
        // branch dmf_stream takes it over until close_dmf_file.
        std::fclose(f);
    } else {
        std::rewind(f);
        dmf_stream.stream = f;
        dmf_stream.stream_bytes = size;
    }
    set_dmf_read_message(result);
    return result;
}

int open_dmf_image(std::vector<std::uint8_t>&& image) {
    close_dmf_file();
    if (image.empty()) return 0;
    // fmemopen reads from this buffer without copying it, so the image has to live in dmf_stream
    // for as long as the stream is open.
    dmf_stream.image = std::move(image);
    dmf_stream.stream = fmemopen(dmf_stream.image.data(), dmf_stream.image.size(), "rb");
    if (dmf_stream.stream == nullptr) {
        std::vector<std::uint8_t>().swap(dmf_stream.image);
        return 0;
    }
    dmf_stream.stream_bytes = dmf_stream.image.size();
    return 1;
}

void close_dmf_file() {
    // The stream is closed before the buffer under it is freed. Swapping with an empty vector
    // gives the memory back, which clear() need not do. Calling this with nothing open is
    // harmless, and a recorded message survives it.
    if (dmf_stream.stream != nullptr) std::fclose(dmf_stream.stream);
    dmf_stream.stream = nullptr;
    dmf_stream.stream_bytes = 0;
    std::vector<std::uint8_t>().swap(dmf_stream.image);
}

int read_dmf_header(double origin_out[3], int& nx_out, int& ny_out) {
    std::uint8_t raw[DMF_HEADER_BYTES];
    double placement[DMF_PLACEMENT_COUNT];
    DmfHeader h;
    int result = DMF_READ_OK;
    if (dmf_stream.stream == nullptr || !dmf_seek(0) || !dmf_read(raw, sizeof raw) ||
        !parse_header(raw, placement, h)) {
        result = DMF_READ_BROKEN;
    } else {
        // The size must match the layout exactly: bytes over mean the header's counts are
        // not the ones the file was written with.
        h.layout = dmf_layout(h.nx, h.ny, h.layer_code, h.grid_mode);
        // Order matters: the trailer offset is usable only once the size agrees. The memory test
        // cannot be left to the file size, as a uniform file with heights only is 172 bytes even
        // when it claims 40000 x 40000 nodes. It also precedes the height scan, so an oversized
        // grid is refused without reading its whole layer.
        if (h.layout.total_bytes != dmf_stream.stream_bytes || !read_trailer_bottom(h)) {
            result = DMF_READ_BROKEN;
        } else if (grid_bytes_needed(h.nx, h.ny) > grid_memory_limit()) {
            result = DMF_READ_NO_MEMORY;
        } else if (!heights_sound(h) || !dmf_seek(DMF_HEADER_BYTES)) {
            result = DMF_READ_BROKEN;
        }
    }
    if (result != DMF_READ_OK) {
        set_dmf_read_message(result);
        return result;
    }
    // Everything up to here went into locals, so a refused file leaves the previous header and
    // placement in force.
    dmf_stream.header = h;
    std::copy(placement, placement + DMF_PLACEMENT_COUNT, dmf_stream.placement);
    origin_out[0] = h.x0;
    origin_out[1] = h.y0;
    origin_out[2] = h.z0;
    nx_out = h.nx;
    ny_out = h.ny;
    return DMF_READ_OK;
}

int dmf_read(void* data, std::size_t bytes) {
    if (dmf_stream.stream == nullptr) return 0;
    return std::fread(data, 1, bytes, dmf_stream.stream) == bytes ? 1 : 0;
}

int dmf_seek(std::uint64_t offset) {
    // The offset becomes a signed off_t, so values that would turn negative are refused. A seek
    // beyond the end of a disk file can still succeed; the next dmf_read then reports the
    // shortfall.
    if (dmf_stream.stream == nullptr || offset > static_cast<std::uint64_t>(LLONG_MAX)) return 0;
    return fseeko(dmf_stream.stream, static_cast<off_t>(offset), SEEK_SET) == 0 ? 1 : 0;
}

void dmf_take_quantum(double quantum) {
    if (quantum == 0.0) {
        // z_quantum keeps its former value here, so a file with float heights does not disturb the
        // quantum held for integer saves.
        dmf_stream.integer_z = 0;
    } else {
        dmf_stream.z_quantum = static_cast<float>(quantum);
        dmf_stream.integer_z = 1;
    }
}

float dmf_height_from_count(std::int32_t n, float q) {
    // Counts up to 16777216 convert to float exactly; beyond that neighbouring counts can share a
    // value.
    return static_cast<float>(n) * q;
}

std::int32_t dmf_count_from_height(double h, double q) {
    const double v = h / q;
    // NaN, as from 0 / 0, fails both range tests below and would reach the cast, which is
    // undefined for it. Values outside the range are clamped before the cast for the same reason.
    // With q = 0.5, h = -1.25 gives -2.5, then -3.0 and so -3, while h = 1.2 gives 2.4, then 2.9
    // and so 2.
    if (std::isnan(v)) return 0;
    const double rounded = std::trunc(v > 0.0 ? v + 0.5 : v - 0.5);
    if (rounded >= static_cast<double>(INT32_MAX)) return INT32_MAX;
    if (rounded <= static_cast<double>(INT32_MIN)) return INT32_MIN;
    return static_cast<std::int32_t>(rounded);
}

int is_compressed_dmf(const std::string& path) {
    std::FILE* f = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
    if (f == nullptr) return 0;
    const int first = std::fgetc(f);
    std::fclose(f);
    return first == LZMS_FIRST_BYTE ? 1 : 0;
}

int check_dmf_compatible(const std::string& path) {
    // A failed open leaves no stream behind, so returning early needs no close.
    if (open_dmf_file(path) != DMF_READ_OK) return DMF_INCOMPATIBLE_UNREADABLE;
    double origin[3];
    int nx = 0, ny = 0;
    int result = DMF_COMPATIBLE;
    const HeightGrid& g = height_grid;
    if (read_dmf_header(origin, nx, ny) != DMF_READ_OK) {
        result = DMF_INCOMPATIBLE_UNREADABLE;
    } else if (std::fabs(origin[0] - g.x0) > DMF_ORIGIN_TOLERANCE ||
               std::fabs(origin[1] - g.y0) > DMF_ORIGIN_TOLERANCE) {
        result = DMF_INCOMPATIBLE_ORIGIN;
    } else if (nx != g.nx || ny != g.ny) {
        result = DMF_INCOMPATIBLE_SIZE;
    } else if (dmf_stream.header.pitch != g.pitch) {
        result = DMF_INCOMPATIBLE_PITCH;
    }
    close_dmf_file();
    return result;
}

int compress_file(const std::string& source, const std::string& target) {
    if (!compression_api_available()) return LZMS_MISSING;
    std::vector<std::uint8_t> data;
    std::vector<std::uint8_t> packed;
    // The source is read completely and closed before the target is written, and a failed packing
    // returns before the target is touched.
    if (!read_whole_file(source, data)) return LZMS_FAILED;
    const int result = lzms_compress_buffer(data.data(), data.size(), packed);
    if (result != LZMS_OK) return result;
    return replace_file_contents(target, packed.data(), packed.size(), nullptr) ? LZMS_OK
                                                                               : LZMS_FAILED;
}

int decompress_file(const std::string& source, const std::string& target) {
    if (!compression_api_available()) return LZMS_MISSING;
    std::vector<std::uint8_t> data;
    std::vector<std::uint8_t> image;
    if (!read_whole_file(source, data)) return LZMS_FAILED;
    const int result = lzms_decompress_buffer(data.data(), data.size(),
                                              static_cast<std::size_t>(grid_memory_limit()), image);
    // Broken packed data ends here, so an existing target is not replaced by a partial image.
    if (result != LZMS_OK) return result;
    return replace_file_contents(target, image.data(), image.size(), nullptr) ? LZMS_OK
                                                                             : LZMS_FAILED;
}
