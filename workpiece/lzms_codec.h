// LZMS compression of whole buffers, in memory, in the container that the Windows
// compression service writes in its buffer mode, so compressed workpiece files can be
// exchanged with it. The container is a 24-byte header (u32 magic 0xC0E5510A, stored as the
// bytes 0A 51 E5 C0; u16 header size 24; a check byte, the low byte of the CRC-32 of the
// other 23 header bytes; u8 algorithm 5; u64 total size; u64 block size), then per block a
// u32 stored size and either the block's LZMS stream or, when the stored size equals the
// block's size, the block's bytes verbatim. All numbers are little-endian.
// Nothing here touches a file; every buffer is owned by the caller's vectors.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Results of the codec functions.
constexpr int LZMS_OK = 1;
constexpr int LZMS_MISSING = -1;  // no LZMS codec in this process
constexpr int LZMS_FAILED = -2;   // bad container, corrupt stream or out of memory

constexpr std::size_t LZMS_HEADER_BYTES = 24;
constexpr std::uint8_t LZMS_FIRST_BYTE = 0x0A;
constexpr std::uint32_t LZMS_CONTAINER_MAGIC = 0xC0E5510Au;
constexpr std::uint8_t LZMS_ALGORITHM = 5;
constexpr std::size_t LZMS_BLOCK_BYTES = std::size_t{1} << 20;      // block size written
constexpr std::size_t LZMS_MAX_BLOCK_BYTES = std::size_t{1} << 26;  // largest block read
constexpr std::size_t LZMS_MIN_BLOCK_BYTES = 4096;  // smallest block size a container may give
// Blocks shorter than this are always stored verbatim: the decoder cannot be trusted with
// a coded stream that stands for only a few bytes.
constexpr std::size_t LZMS_MIN_CODED_BYTES = 8;

// Whether the codec could be set up, asked once per process.
struct CompressionService {
    int probed = 0;     // 1 once compression_api_available has probed
    int available = 0;  // 1 when an LZMS compressor and decompressor could be made
};

extern CompressionService compression_service;

// Forgets the probe, so the next compression_api_available asks again.
void reset_lzms_codec();

// 1 when LZMS compression can be used, else 0. The first call makes and frees one
// compressor and one decompressor; later calls return that answer.
int compression_api_available();

// Packs size bytes at data into out (replaced) as one container with 1 MiB blocks; a block
// that LZMS does not shrink is stored verbatim. Returns LZMS_OK, LZMS_MISSING, or
// LZMS_FAILED (out empty) when memory runs out.
int lzms_compress_buffer(const std::uint8_t* data, std::size_t size,
                         std::vector<std::uint8_t>& out);

// Unpacks the container of size bytes at data into out (replaced). The container's total
// size must not exceed max_output bytes. Returns LZMS_OK, LZMS_MISSING, or LZMS_FAILED
// (out empty) for a bad header (magic, header size, check byte, algorithm, block size), block
// records that do not add up to the total or leave bytes over, a coded block shorter than
// LZMS_MIN_CODED_BYTES, a corrupt block, a total above max_output or missing memory; nothing
// is allocated for the output before the header and every record were checked. A block that does
// not decode also prints "Cannot decompress data: %d.\n" with the decoder's code to the standard
// output.
int lzms_decompress_buffer(const std::uint8_t* data, std::size_t size, std::size_t max_output,
                           std::vector<std::uint8_t>& out);

// The CRC-32 (reflected polynomial 0xEDB88320) of size bytes, continuing from crc.
std::uint32_t crc32_update(std::uint32_t crc, const std::uint8_t* data, std::size_t size);
