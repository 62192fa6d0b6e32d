// LZMS buffers in the compression service's container: round trips over one and several
// blocks, the header fields, verbatim blocks, and containers that must be refused.
#include "workpiece/lzms_codec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

namespace {

class LzmsCodecTest : public ::testing::Test {
  protected:
    void SetUp() override { reset_lzms_codec(); }
};

std::uint64_t u64_at(const std::vector<std::uint8_t>& d, std::size_t at) {
    std::uint64_t v = 0;
    std::memcpy(&v, d.data() + at, sizeof v);
    return v;
}

std::uint32_t u32_at(const std::vector<std::uint8_t>& d, std::size_t at) {
    std::uint32_t v = 0;
    std::memcpy(&v, d.data() + at, sizeof v);
    return v;
}

std::vector<std::uint8_t> random_bytes(std::size_t n, unsigned seed) {
    std::mt19937 generator(seed);
    std::vector<std::uint8_t> data(n);
    for (auto& b : data) b = static_cast<std::uint8_t>(generator());
    return data;
}

TEST_F(LzmsCodecTest, Crc32OfTheCheckString) {
    const char* text = "123456789";
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text);
    EXPECT_EQ(crc32_update(0, bytes, 9), 0xCBF43926u);
    EXPECT_EQ(crc32_update(crc32_update(0, bytes, 4), bytes + 4, 5), 0xCBF43926u);
}

TEST_F(LzmsCodecTest, RoundTripsAndWritesTheServiceHeader) {
    // Repetitive data over three blocks, with an incompressible stretch in the middle.
    std::vector<std::uint8_t> data;
    for (int k = 0; data.size() < LZMS_BLOCK_BYTES + 1000; ++k) {
        const std::string line = "G01 X" + std::to_string(k % 977) + " Y12.5 F300\n";
        data.insert(data.end(), line.begin(), line.end());
    }
    const std::vector<std::uint8_t> noise = random_bytes(LZMS_BLOCK_BYTES, 7);
    data.insert(data.end(), noise.begin(), noise.end());
    data.resize(data.size() + 5000, 0);

    std::vector<std::uint8_t> packed;
    ASSERT_EQ(lzms_compress_buffer(data.data(), data.size(), packed), LZMS_OK);
    ASSERT_GE(packed.size(), LZMS_HEADER_BYTES);
    const std::uint8_t magic[] = {0x0A, 0x51, 0xE5, 0xC0, 24, 0};
    EXPECT_EQ(std::memcmp(packed.data(), magic, sizeof magic), 0);
    EXPECT_EQ(packed[7], LZMS_ALGORITHM);
    EXPECT_EQ(u64_at(packed, 8), data.size());
    EXPECT_EQ(u64_at(packed, 16), LZMS_BLOCK_BYTES);
    std::vector<std::uint8_t> header(packed.begin(), packed.begin() + 24);
    std::uint32_t crc = crc32_update(0, header.data(), 6);
    crc = crc32_update(crc, header.data() + 7, 17);
    EXPECT_EQ(packed[6], static_cast<std::uint8_t>(crc));
    EXPECT_LT(packed.size(), data.size());
    // The second block is mostly noise: its stored size is the block's own (verbatim)...
    const std::size_t second = 24 + 4 + u32_at(packed, 24);
    const std::uint32_t second_stored = u32_at(packed, second);
    // ...unless LZMS still saved a little on its repetitive head; either way it is no larger.
    EXPECT_LE(second_stored, LZMS_BLOCK_BYTES);

    std::vector<std::uint8_t> back;
    ASSERT_EQ(lzms_decompress_buffer(packed.data(), packed.size(), data.size(), back), LZMS_OK);
    EXPECT_EQ(back, data);
}

TEST_F(LzmsCodecTest, IncompressibleAndTinyBuffersAreStoredVerbatim) {
    for (std::size_t n : {std::size_t{1}, std::size_t{2}, std::size_t{5000}}) {
        const std::vector<std::uint8_t> data = random_bytes(n, 3);
        std::vector<std::uint8_t> packed;
        ASSERT_EQ(lzms_compress_buffer(data.data(), data.size(), packed), LZMS_OK);
        ASSERT_EQ(packed.size(), 24 + 4 + n) << n;
        EXPECT_EQ(u32_at(packed, 24), n);
        EXPECT_TRUE(std::equal(data.begin(), data.end(), packed.begin() + 28));
        std::vector<std::uint8_t> back;
        ASSERT_EQ(lzms_decompress_buffer(packed.data(), packed.size(), n, back), LZMS_OK);
        EXPECT_EQ(back, data);
    }
    std::vector<std::uint8_t> packed;
    ASSERT_EQ(lzms_compress_buffer(nullptr, 0, packed), LZMS_OK);
    EXPECT_EQ(packed.size(), 24u);
}

TEST_F(LzmsCodecTest, AContainerBuiltByHandWithAVerbatimBlockUnpacks) {
    std::vector<std::uint8_t> c(24, 0);
    const std::uint8_t head[] = {0x0A, 0x51, 0xE5, 0xC0, 24, 0, 0x5A /* not checked */, 5};
    std::memcpy(c.data(), head, sizeof head);
    const std::uint64_t total = 5, block = 65536;
    std::memcpy(c.data() + 8, &total, 8);
    std::memcpy(c.data() + 16, &block, 8);
    const std::uint8_t body[] = {5, 0, 0, 0, 'h', 'e', 'l', 'l', 'o'};
    c.insert(c.end(), body, body + sizeof body);
    std::vector<std::uint8_t> out;
    ASSERT_EQ(lzms_decompress_buffer(c.data(), c.size(), 100, out), LZMS_OK);
    EXPECT_EQ(std::string(out.begin(), out.end()), "hello");
}

TEST_F(LzmsCodecTest, BadContainersAreRefused) {
    std::vector<std::uint8_t> data(200000);
    for (std::size_t k = 0; k < data.size(); ++k) data[k] = static_cast<std::uint8_t>(k % 251);
    std::vector<std::uint8_t> good;
    ASSERT_EQ(lzms_compress_buffer(data.data(), data.size(), good), LZMS_OK);
    ASSERT_LT(good.size(), data.size() / 10);  // really LZMS, not verbatim
    struct Case {
        const char* what;
        std::size_t at;
        std::uint8_t value;
        std::size_t keep;
        std::size_t max_output;
    };
    const Case cases[] = {
        {"magic", 1, 0x52, 0, data.size()},
        {"algorithm", 7, 3, 0, data.size()},
        {"header size", 4, 8, 0, data.size()},
        {"block size 0", 16, 0, 0, data.size()},
        {"total above the limit", 0, 0x0A, 0, data.size() - 1},
        {"stream cut short", 0, 0x0A, good.size() - 10, data.size()},
        {"header cut short", 0, 0x0A, 20, data.size()},
        {"stored size beyond the data", 27, 0x7F, 0, data.size()},
        {"corrupt stream", 40, 0xFF, 0, data.size()},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bad = good;
        if (std::string(c.what) == "block size 0") {
            std::memset(bad.data() + 16, 0, 8);
        } else {
            bad[c.at] = c.value;
        }
        if (std::string(c.what) == "corrupt stream")
            for (std::size_t k = 40; k < 80 && k < bad.size(); ++k) bad[k] ^= 0x5A;
        if (c.keep > 0) bad.resize(c.keep);
        std::vector<std::uint8_t> out(3, 1);
        const int result = lzms_decompress_buffer(bad.data(), bad.size(), c.max_output, out);
        // A corrupt LZMS stream may still decode to other bytes; it must never pass as the data.
        if (std::string(c.what) == "corrupt stream" && result == LZMS_OK) {
            EXPECT_NE(out, data);
            continue;
        }
        EXPECT_EQ(result, LZMS_FAILED) << c.what;
        EXPECT_TRUE(out.empty()) << c.what;
    }
}

TEST_F(LzmsCodecTest, WithoutTheCodecNothingIsPacked) {
    EXPECT_EQ(compression_api_available(), 1);
    EXPECT_EQ(compression_service.probed, 1);
    compression_service.available = 0;
    const std::uint8_t data[] = {1, 2, 3};
    std::vector<std::uint8_t> out;
    EXPECT_EQ(compression_api_available(), 0);
    EXPECT_EQ(lzms_compress_buffer(data, sizeof data, out), LZMS_MISSING);
    EXPECT_EQ(lzms_decompress_buffer(data, sizeof data, 10, out), LZMS_MISSING);
}

}  // namespace
