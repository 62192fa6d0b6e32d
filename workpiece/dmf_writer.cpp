// The workpiece file writer. The image is written front to back through one stdio stream:
// a replacement file for plain saves, a memory sink for compressed saves and tilts. A
// failure at any write stops the image at once and keeps the errno that explains it.
// Integer heights go through the grid's row scratch, one row of nx counts per write.
#include "workpiece/dmf_writer.h"

#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "workpiece/dmf_file.h"
#include "workpiece/grid_config.h"
#include "workpiece/height_grid.h"
#include "workpiece/lzms_codec.h"
#include "platform/replace_file.h"

namespace {

// Counted in 4-byte values, so this comes to 400 bytes, the same amount as the byte chunk below.
constexpr std::size_t INT_FIRST_CHUNK = 100;
constexpr std::size_t BYTE_FIRST_CHUNK = 400;
constexpr const char* COMPRESSED_SUFFIX = ".DMFZ";

// The count is in whole elements of size bytes. If 1000 are asked for and the first call takes
// 300, the chunk is 300; if the next call takes only 120, the chunk drops to 120, and the rest
// goes out as four asks of 120 and one of 100. errno is left alone here, so callers clear it
// beforehand.
int write_robust(const void* data, std::size_t size, std::size_t count, std::size_t first_chunk,
                 std::FILE* stream) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::size_t done = std::fwrite(bytes, size, count, stream);
    // A count of zero also leaves here, as a success.
    if (done == count) return 1;
    std::size_t chunk = done > 0 ? done : first_chunk;
    while (done < count) {
        const std::size_t ask = std::min(chunk, count - done);
        const std::size_t wrote = std::fwrite(bytes + done * size, size, ask, stream);
        // Each pass either advances done or gives up, so the loop cannot spin on a stream that
        // accepts nothing.
        if (wrote == 0) return 0;
        if (wrote < ask) chunk = wrote;
        done += wrote;
    }
    return 1;
}

// A stdio stream whose writes append to a vector; a failed append reports ENOMEM.
ssize_t vector_sink_write(void* cookie, const char* data, std::size_t size) {
    auto* sink = static_cast<std::vector<std::uint8_t>*>(cookie);
    // An exception must not unwind through the C stdio code that calls this function, so it is
    // turned into an errno and a return of 0, which is how a cookie writer signals an error.
    try {
        sink->insert(sink->end(), data, data + size);
    } catch (const std::exception&) {
        errno = ENOMEM;
        return 0;
    }
    return static_cast<ssize_t>(size);
}

// The stream keeps a pointer to the vector, which must outlive it. stdio buffers the writes, so
// the vector holds the complete image only after a successful fclose.
std::FILE* open_vector_sink(std::vector<std::uint8_t>& sink) {
    // The read, seek and close hooks stay null: the stream can only be written front to back, and
    // closing it leaves the vector to the caller.
    cookie_io_functions_t functions{};
    functions.write = vector_sink_write;
    return fopencookie(&sink, "wb", functions);
}

bool is_resource_error(int error) {
    // ENOMEM is also what the memory sink reports, so a failed append ends up as
    // DMF_SAVE_NO_RESOURCES.
    return error == ENOMEM || error == ENOBUFS;
}

int save_result_for(int error) {
    return is_resource_error(error) ? DMF_SAVE_NO_RESOURCES : DMF_SAVE_WRITE_ERROR;
}

bool ends_with_compressed_suffix(const std::string& path) {
    const std::size_t n = std::strlen(COMPRESSED_SUFFIX);
    // The length test comes first so that the offset never points before the string. For
    // "part.dmfz", 9 characters less 5 compares from offset 4.
    return path.size() >= n && strcasecmp(path.c_str() + path.size() - n, COMPRESSED_SUFFIX) == 0;
}

// Writes one value, recording errno on failure.
template <class T>
bool put(std::FILE* stream, const T& value, int& error) {
    // Cleared so that an old errno is not blamed for this failure; EIO stands in when stdio sets
    // none.
    errno = 0;
    if (std::fwrite(&value, sizeof value, 1, stream) == 1) return true;
    error = errno != 0 ? errno : EIO;
    return false;
}

// Passes a write's outcome on, recording errno when it failed.
bool noted(bool ok, int& error) {
    // The write has already run as the argument, so the caller must zero errno before it or a
    // stale value is recorded.
    if (!ok) error = errno != 0 ? errno : EIO;
    return ok;
}

bool write_header(std::FILE* stream, const DmfWriteOptions& o, int& error) {
    const HeightGrid& g = height_grid;
    // An identity 3x3 matrix followed by the position, which carries the grid origin in X and Y
    // and zero in Z.
    const double placement[DMF_PLACEMENT_COUNT] = {1, 0, 0, 0, 1, 0, 0, 0, 1, g.x0, g.y0, 0.0};
    errno = 0;
    if (!noted(std::fwrite(DMF_MAGIC, 1, DMF_MAGIC_BYTES, stream) == DMF_MAGIC_BYTES, error) ||
        !noted(std::fwrite(placement, sizeof placement, 1, stream) == 1, error))
        return false;
    const std::int32_t grid_mode = 2 - g.state;
    // put writes sizeof the value it is given, so the types here fix the byte layout. The braces
    // pin the counts and codes to 32 bits, and the && chain keeps the field order and stops at the
    // first failure.
    return put(stream, std::int32_t{g.nx}, error) && put(stream, std::int32_t{g.ny}, error) &&
           put(stream, DMF_RESERVED_VALUE, error) && put(stream, g.pitch, error) &&
           put(stream, g.pitch, error) && put(stream, o.integer_heights ? o.quantum : 0.0, error) &&
           put(stream, std::int32_t{o.layer_code}, error) && put(stream, grid_mode, error);
}

bool write_height_value(std::FILE* stream, float h, const DmfWriteOptions& o, int& error) {
    if (o.integer_heights) return put(stream, dmf_count_from_height(h, o.quantum), error);
    return put(stream, h, error);
}

bool write_uniform_layers(std::FILE* stream, const DmfWriteOptions& o, int& error) {
    const HeightGrid& g = height_grid;
    // Node 0 stands for the whole grid here, so each layer shrinks to a single value.
    if (!write_height_value(stream, g.heights[0], o, error)) return false;
    if (o.layer_code > 0 && !put(stream, g.attributes[0], error)) return false;
    // A grid without line tags still writes a zero tag when the layer code asks for one.
    const std::int32_t tag = g.line_tags != nullptr ? g.line_tags[0] : 0;
    return o.layer_code <= 1 || put(stream, tag, error);
}

bool write_full_heights(std::FILE* stream, const DmfWriteOptions& o, int& error) {
    const HeightGrid& g = height_grid;
    errno = 0;
    // Floats are 4 bytes wide and are copied without interpretation, so the integer writer can
    // send the whole layer in one call.
    if (!o.integer_heights)
        return noted(write_ints_robust(g.heights, static_cast<std::size_t>(g.cells), stream),
                     error);
    for (int j = 0; j < g.ny; ++j) {
        const float* row = g.heights + static_cast<std::size_t>(j) * static_cast<std::size_t>(g.nx);
        // The scratch row belongs to the grid, and its previous contents are overwritten.
        for (int i = 0; i < g.nx; ++i) g.row_scratch[i] = dmf_count_from_height(row[i], o.quantum);
        // Cleared again for each row, after the conversion, so that only the write can set it.
        errno = 0;
        if (!noted(write_ints_robust(g.row_scratch, static_cast<std::size_t>(g.nx), stream),
                   error))
            return false;
    }
    return true;
}

bool write_full_layers(std::FILE* stream, const DmfWriteOptions& o, int& error) {
    const HeightGrid& g = height_grid;
    const std::size_t cells = static_cast<std::size_t>(g.cells);
    if (!write_full_heights(stream, o, error)) return false;
    errno = 0;
    if (o.layer_code > 0 &&
        !noted(write_bytes_robust(g.attributes, cells, stream), error))
        return false;
    errno = 0;
    return o.layer_code <= 1 || g.line_tags == nullptr ||
           noted(write_ints_robust(g.line_tags, cells, stream), error);
}

bool write_trailer(std::FILE* stream, const DmfWriteOptions& o, int& error) {
    const HeightGrid& g = height_grid;
    if (!put(stream, std::int32_t{0}, error) || !put(stream, std::int32_t{1}, error)) return false;
    // The closing height takes the same form as the height layer, count or float.
    if (o.integer_heights) return put(stream, dmf_count_from_height(g.lowest_z, o.quantum), error);
    return put(stream, static_cast<float>(g.lowest_z), error);
}

bool grid_ready() {
    const HeightGrid& g = height_grid;
    // The writers below use node 0, the attributes and the scratch row without checking them, so
    // this test has to come before them.
    return g.state != MODEL_STATE_NONE && g.heights != nullptr && g.attributes != nullptr &&
           g.row_scratch != nullptr && g.nx >= 2 && g.ny >= 2;
}

int save_compressed(const std::string& path) {
    // Asked first, so that no image is built when it could not be compressed.
    if (!compression_api_available()) return DMF_SAVE_NO_COMPRESSION;
    std::vector<std::uint8_t> image;
    const int written = write_dmf_image_to_memory(dmf_save_options(), image);
    if (written != DMF_SAVE_OK) return written;
    std::vector<std::uint8_t> packed;
    const int packed_result = lzms_compress_buffer(image.data(), image.size(), packed);
    if (packed_result == LZMS_MISSING) return DMF_SAVE_NO_COMPRESSION;
    if (packed_result != LZMS_OK) return DMF_SAVE_COMPRESS_FAILED;
    // Swapping with an empty vector releases the storage, which clear() would keep, before the
    // file is written.
    std::vector<std::uint8_t>().swap(image);
    int error = 0;
    if (!replace_file_contents(path, packed.data(), packed.size(), &error))
        return save_result_for(error);
    return DMF_SAVE_OK;
}

}  // namespace

DmfWriteOptions dmf_save_options() {
    DmfWriteOptions o;
    const bool keeps_tags = grid_config.line_layer_enabled && height_grid.line_tags != nullptr;
    // Any level other than 2 or 3 keeps the default code, heights only.
    if (dmf_stream.save_level == 2) o.layer_code = DMF_LAYERS_ATTRIBUTES;
    if (dmf_stream.save_level == 3)
        o.layer_code = keeps_tags ? DMF_LAYERS_ALL : DMF_LAYERS_ATTRIBUTES;
    o.integer_heights = dmf_stream.value_type_int ? 1 : 0;
    o.quantum = o.integer_heights ? static_cast<double>(dmf_stream.z_quantum) : 0.0;
    return o;
}

int write_ints_robust(const void* data, std::size_t count, std::FILE* stream) {
    return write_robust(data, 4, count, INT_FIRST_CHUNK, stream);
}

int write_bytes_robust(const void* data, std::size_t count, std::FILE* stream) {
    return write_robust(data, 1, count, BYTE_FIRST_CHUNK, stream);
}

int write_dmf_image(std::FILE* stream, const DmfWriteOptions& options, int& error_out) {
    error_out = 0;
    if (stream == nullptr || !grid_ready()) {
        // EINVAL is not a resource error, so callers report it as a write error.
        error_out = EINVAL;
        return 0;
    }
    // The same state supplies the header's grid mode, so the header and the body form chosen here
    // must change together.
    const bool uniform = height_grid.state == MODEL_STATE_UNCUT;
    const bool ok = write_header(stream, options, error_out) &&
                    (uniform ? write_uniform_layers(stream, options, error_out)
                             : write_full_layers(stream, options, error_out)) &&
                    write_trailer(stream, options, error_out);
    if (!ok && error_out == 0) error_out = EIO;
    return ok ? 1 : 0;
}

int write_dmf_image_to_memory(const DmfWriteOptions& options, std::vector<std::uint8_t>& image) {
    image.clear();
    if (!grid_ready()) return DMF_SAVE_WRITE_ERROR;
    std::FILE* sink = open_vector_sink(image);
    if (sink == nullptr) return DMF_SAVE_NO_RESOURCES;
    int error = 0;
    int ok = write_dmf_image(sink, options, error);
    errno = 0;
    // Closing flushes the last buffered bytes into the vector, so an append can still fail here.
    // The close runs even after an earlier failure, whose error is then kept.
    if (std::fclose(sink) != 0 && ok) {
        error = errno != 0 ? errno : ENOMEM;
        ok = 0;
    }
    // A partial image is dropped and its memory released.
    if (!ok) std::vector<std::uint8_t>().swap(image);
    return ok ? DMF_SAVE_OK : save_result_for(error);
}

int write_dmf_file(const std::string& path) {
    if (!grid_ready()) return DMF_SAVE_WRITE_ERROR;
    ReplacementFile file;
    if (!begin_replacement(path, file)) return save_result_for(file.error);
    int error = 0;
    if (!write_dmf_image(file.stream, dmf_save_options(), error)) {
        // A failed image must not reach the commit below, which puts the new file in place of the
        // target.
        abandon_replacement(file);
        return save_result_for(error);
    }
    if (!commit_replacement(file)) return save_result_for(file.error);
    return DMF_SAVE_OK;
}

int save_dmf_workpiece(const std::string& path) {
    // A successful save records no message, so an earlier one would otherwise remain.
    clear_dmf_message();
    const int result = ends_with_compressed_suffix(path) ? save_compressed(path)
                                                         : write_dmf_file(path);
    set_dmf_save_message(result);
    return result;
}

void set_dmf_save_message(int result) {
    switch (result) {
    case DMF_SAVE_WRITE_ERROR:
        set_dmf_message("Write Error", "Disk Over?");
        break;
    case DMF_SAVE_NO_RESOURCES:
        set_dmf_message("Please close some applications and try again!", "Resource Over!");
        break;
    case DMF_SAVE_COMPRESS_FAILED:
        set_dmf_message("Cannot compress the data.", "Compress DMF?");
        break;
    case DMF_SAVE_NO_COMPRESSION:
        set_dmf_message("Please run on Windows 8 or later.", "Compress DMF?");
        break;
    default:
        break;
    }
}
