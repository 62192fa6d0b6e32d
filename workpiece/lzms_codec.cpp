// LZMS buffers in the compression service's container, through wimlib's raw LZMS codec.
// The compressor is made for at most one block and freed before returning; every output
// vector is sized before any write into it, so a failure leaves nothing half built. A
// container is checked field by field and record by record before the decoder sees a byte:
// the decoder is given only blocks whose sizes a sound writer produces.
// Allocation failures are caught here and reported as LZMS_FAILED.
#include "workpiece/lzms_codec.h"

#include <wimlib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <new>

CompressionService compression_service;

namespace {

constexpr std::size_t BLOCK_SIZE_FIELD_BYTES = 4;
constexpr std::size_t CHECK_BYTE_OFFSET = 6;

constexpr std::array<std::uint32_t, 256> make_crc_table() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> CRC_TABLE = make_crc_table();

void put_u16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

void put_u32(std::uint8_t* p, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) p[k] = static_cast<std::uint8_t>(v >> (8 * k));
}

void put_u64(std::uint8_t* p, std::uint64_t v) {
    for (int k = 0; k < 8; ++k) p[k] = static_cast<std::uint8_t>(v >> (8 * k));
}

std::uint32_t get_u32(const std::uint8_t* p) {
    std::uint32_t v = 0;
    for (int k = 3; k >= 0; --k) v = (v << 8) | p[k];
    return v;
}

std::uint64_t get_u64(const std::uint8_t* p) {
    std::uint64_t v = 0;
    for (int k = 7; k >= 0; --k) v = (v << 8) | p[k];
    return v;
}

// The header check byte: the low byte of the CRC-32 of the header without that byte.
std::uint8_t header_check_byte(const std::uint8_t* header) {
    std::uint32_t crc = crc32_update(0, header, CHECK_BYTE_OFFSET);
    crc = crc32_update(crc, header + CHECK_BYTE_OFFSET + 1,
                       LZMS_HEADER_BYTES - CHECK_BYTE_OFFSET - 1);
    return static_cast<std::uint8_t>(crc);
}

void write_header(std::uint8_t* header, std::uint64_t total, std::uint64_t block) {
    put_u32(header, LZMS_CONTAINER_MAGIC);
    put_u16(header + 4, static_cast<std::uint16_t>(LZMS_HEADER_BYTES));
    header[CHECK_BYTE_OFFSET] = 0;
    header[7] = LZMS_ALGORITHM;
    put_u64(header + 8, total);
    put_u64(header + 16, block);
    header[CHECK_BYTE_OFFSET] = header_check_byte(header);
}

// Reserves the whole container up front (header, a size field per block, the data
// verbatim at worst), so that the block loop never reallocates.
bool reserve_container(std::vector<std::uint8_t>& out, std::size_t size) {
    const std::size_t blocks = (size + LZMS_BLOCK_BYTES - 1) / LZMS_BLOCK_BYTES;
    try {
        out.clear();
        out.reserve(LZMS_HEADER_BYTES + blocks * BLOCK_SIZE_FIELD_BYTES + size);
        out.resize(LZMS_HEADER_BYTES);
    } catch (const std::exception&) {
        std::vector<std::uint8_t>().swap(out);
        return false;
    }
    return true;
}

// Appends one block: its LZMS stream when that is shorter than the block, else the bytes.
void append_block(const std::uint8_t* block, std::size_t length, wimlib_compressor* compressor,
                  std::vector<std::uint8_t>& out) {
    const std::size_t at = out.size();
    out.resize(at + BLOCK_SIZE_FIELD_BYTES + length);  // within the reserved capacity
    std::uint8_t* body = out.data() + at + BLOCK_SIZE_FIELD_BYTES;
    std::size_t stored = 0;
    if (length >= LZMS_MIN_CODED_BYTES)
        stored = wimlib_compress(block, length, body, length - 1, compressor);
    if (stored == 0) {
        std::memcpy(body, block, length);
        stored = length;
    }
    put_u32(out.data() + at, static_cast<std::uint32_t>(stored));
    out.resize(at + BLOCK_SIZE_FIELD_BYTES + stored);
}

struct ContainerHeader {
    std::uint64_t total = 0;
    std::uint64_t block = 0;
};

// The header's fields, each checked: magic, size, check byte, algorithm, a block size in
// range and a total within the caller's limit.
bool parse_header(const std::uint8_t* data, std::size_t size, std::size_t max_output,
                  ContainerHeader& h) {
    if (data == nullptr || size < LZMS_HEADER_BYTES) return false;
    const std::size_t header_bytes =
        static_cast<std::size_t>(data[4]) | (static_cast<std::size_t>(data[5]) << 8);
    if (get_u32(data) != LZMS_CONTAINER_MAGIC || header_bytes != LZMS_HEADER_BYTES ||
        data[CHECK_BYTE_OFFSET] != header_check_byte(data) || data[7] != LZMS_ALGORITHM)
        return false;
    h.total = get_u64(data + 8);
    h.block = get_u64(data + 16);
    return h.block >= LZMS_MIN_BLOCK_BYTES && h.block <= LZMS_MAX_BLOCK_BYTES &&
           h.total <= max_output;
}

// One block record: where its stored bytes start, how many there are and how many bytes
// they stand for.
struct BlockRecord {
    std::size_t at = 0;
    std::size_t stored = 0;
    std::size_t length = 0;
};

// Walks the block records after the header without decoding anything. Calls visit for
// each record; false when a record runs past the data, a coded block is shorter than the
// decoder accepts, the records end before the total or bytes follow the last one.
template <class Visit>
bool walk_blocks(const std::uint8_t* data, std::size_t size, const ContainerHeader& h,
                 Visit visit) {
    std::size_t at = LZMS_HEADER_BYTES;
    std::uint64_t produced = 0;
    while (produced < h.total) {
        if (size - at < BLOCK_SIZE_FIELD_BYTES) return false;
        BlockRecord r;
        r.stored = get_u32(data + at);
        r.at = at + BLOCK_SIZE_FIELD_BYTES;
        r.length = static_cast<std::size_t>(std::min(h.block, h.total - produced));
        if (r.stored == 0 || r.stored > size - r.at) return false;
        if (r.stored != r.length && r.length < LZMS_MIN_CODED_BYTES) return false;
        if (!visit(r, static_cast<std::size_t>(produced))) return false;
        at = r.at + r.stored;
        produced += r.length;
    }
    return at == size;
}

// Decodes the blocks after the header into out, which already holds total bytes.
bool decode_blocks(const std::uint8_t* data, std::size_t size, const ContainerHeader& h,
                   wimlib_decompressor* decompressor, std::vector<std::uint8_t>& out) {
    return walk_blocks(data, size, h, [&](const BlockRecord& r, std::size_t produced) {
        if (r.stored == r.length) {
            std::memcpy(out.data() + produced, data + r.at, r.length);
            return true;
        }
        const int code =
            wimlib_decompress(data + r.at, r.stored, out.data() + produced, r.length, decompressor);
        if (code != 0) std::printf("Cannot decompress data: %d.\n", code);
        return code == 0;
    });
}

}  // namespace

std::uint32_t crc32_update(std::uint32_t crc, const std::uint8_t* data, std::size_t size) {
    crc = ~crc;
    for (std::size_t k = 0; k < size; ++k) crc = CRC_TABLE[(crc ^ data[k]) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

void reset_lzms_codec() {
    compression_service = CompressionService{};
}

int compression_api_available() {
    if (compression_service.probed) return compression_service.available;
    wimlib_compressor* compressor = nullptr;
    wimlib_decompressor* decompressor = nullptr;
    const bool ok = wimlib_create_compressor(WIMLIB_COMPRESSION_TYPE_LZMS, LZMS_BLOCK_BYTES, 0,
                                             &compressor) == 0 &&
                    wimlib_create_decompressor(WIMLIB_COMPRESSION_TYPE_LZMS, LZMS_BLOCK_BYTES,
                                               &decompressor) == 0;
    wimlib_free_compressor(compressor);
    wimlib_free_decompressor(decompressor);
    compression_service.probed = 1;
    compression_service.available = ok ? 1 : 0;
    return compression_service.available;
}

int lzms_compress_buffer(const std::uint8_t* data, std::size_t size,
                         std::vector<std::uint8_t>& out) {
    out.clear();
    if (!compression_api_available()) return LZMS_MISSING;
    if (data == nullptr && size > 0) return LZMS_FAILED;
    if (!reserve_container(out, size)) return LZMS_FAILED;
    const std::size_t block = std::max<std::size_t>(1, std::min(size, LZMS_BLOCK_BYTES));
    wimlib_compressor* compressor = nullptr;
    if (wimlib_create_compressor(WIMLIB_COMPRESSION_TYPE_LZMS, block, 0, &compressor) != 0) {
        std::vector<std::uint8_t>().swap(out);
        return LZMS_FAILED;
    }
    write_header(out.data(), size, LZMS_BLOCK_BYTES);
    for (std::size_t at = 0; at < size; at += LZMS_BLOCK_BYTES)
        append_block(data + at, std::min(LZMS_BLOCK_BYTES, size - at), compressor, out);
    wimlib_free_compressor(compressor);
    return LZMS_OK;
}

int lzms_decompress_buffer(const std::uint8_t* data, std::size_t size, std::size_t max_output,
                           std::vector<std::uint8_t>& out) {
    out.clear();
    if (!compression_api_available()) return LZMS_MISSING;
    ContainerHeader h;
    // Every field and block record is checked before any output is made, so a container
    // that announces more than its records hold never costs that memory.
    if (!parse_header(data, size, max_output, h) ||
        !walk_blocks(data, size, h, [](const BlockRecord&, std::size_t) { return true; }))
        return LZMS_FAILED;
    try {
        out.resize(static_cast<std::size_t>(h.total));
    } catch (const std::exception&) {
        std::vector<std::uint8_t>().swap(out);
        return LZMS_FAILED;
    }
    wimlib_decompressor* decompressor = nullptr;
    bool ok = wimlib_create_decompressor(WIMLIB_COMPRESSION_TYPE_LZMS,
                                         static_cast<std::size_t>(h.block), &decompressor) == 0;
    ok = ok && decode_blocks(data, size, h, decompressor, out);
    wimlib_free_decompressor(decompressor);
    if (!ok) std::vector<std::uint8_t>().swap(out);
    return ok ? LZMS_OK : LZMS_FAILED;
}
