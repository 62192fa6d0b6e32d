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

// A container header built by hand from the layout, its check byte worked out here.
std::vector<std::uint8_t> hand_header(std::uint64_t total, std::uint64_t block) {
    std::vector<std::uint8_t> c(24, 0);
    const std::uint8_t head[] = {0x0A, 0x51, 0xE5, 0xC0, 24, 0, 0, 5};
    std::memcpy(c.data(), head, sizeof head);
    std::memcpy(c.data() + 8, &total, 8);
    std::memcpy(c.data() + 16, &block, 8);
    std::uint32_t crc = crc32_update(0, c.data(), 6);
    crc = crc32_update(crc, c.data() + 7, 17);
    c[6] = static_cast<std::uint8_t>(crc);
    return c;
}

void append_block_record(std::vector<std::uint8_t>& c, const std::vector<std::uint8_t>& body) {
    const std::uint32_t stored = static_cast<std::uint32_t>(body.size());
    const auto* p = reinterpret_cast<const std::uint8_t*>(&stored);
    c.insert(c.end(), p, p + 4);
    c.insert(c.end(), body.begin(), body.end());
}

TEST_F(LzmsCodecTest, AContainerBuiltByHandWithAVerbatimBlockUnpacks) {
    std::vector<std::uint8_t> c = hand_header(5, 65536);
    append_block_record(c, {'h', 'e', 'l', 'l', 'o'});
    std::vector<std::uint8_t> out;
    ASSERT_EQ(lzms_decompress_buffer(c.data(), c.size(), 100, out), LZMS_OK);
    EXPECT_EQ(std::string(out.begin(), out.end()), "hello");
}

// Containers whose fields no writer produces: each is refused before any block is decoded
// or any output is made, however large a limit the caller allows.
TEST_F(LzmsCodecTest, UnsoundContainerFieldsAreRefusedBeforeDecoding) {
    const std::vector<std::uint8_t> coded(200, 0x5A);  // some bytes standing for a stream
    struct Case {
        const char* what;
        std::vector<std::uint8_t> container;
    };
    std::vector<Case> cases;
    cases.push_back({"check byte wrong", hand_header(5, 65536)});
    cases.back().container[6] ^= 0x01;
    append_block_record(cases.back().container, {'h', 'e', 'l', 'l', 'o'});
    for (std::uint64_t block : {1, 2}) {
        cases.push_back({"tiny block size", hand_header(1, block)});
        append_block_record(cases.back().container, coded);
    }
    // A coded block standing for one or two bytes: the decoder must never see it.
    for (std::uint64_t total : {1, 2}) {
        cases.push_back({"coded block of one or two bytes", hand_header(total, 65536)});
        append_block_record(cases.back().container, coded);
    }
    // 8 GiB announced by a container of about 230 bytes.
    cases.push_back(
        {"total beyond the blocks present", hand_header(std::uint64_t{8} << 30, 65536)});
    append_block_record(cases.back().container, coded);
    cases.push_back({"bytes after the last block", hand_header(5, 65536)});
    append_block_record(cases.back().container, {'h', 'e', 'l', 'l', 'o'});
    cases.back().container.push_back(0);
    cases.push_back({"header size other than 24", hand_header(5, 65536)});
    cases.back().container[4] = 25;
    append_block_record(cases.back().container, {'h', 'e', 'l', 'l', 'o'});
    for (const Case& c : cases) {
        std::vector<std::uint8_t> out(3, 1);
        const std::size_t no_limit = std::size_t{1} << 40;
        // The decoder reports every block it fails on; refused up front, it reports none.
        testing::internal::CaptureStdout();
        const int result =
            lzms_decompress_buffer(c.container.data(), c.container.size(), no_limit, out);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << c.what;
        EXPECT_EQ(result, LZMS_FAILED) << c.what;
        EXPECT_TRUE(out.empty()) << c.what;
    }
}

TEST_F(LzmsCodecTest, ShortBlocksAreAlwaysWrittenVerbatim) {
    // Short blocks that LZMS might shrink (all zeros) are still stored as they are, so
    // that a sound container never holds a coded block the reader refuses.
    for (std::size_t n : {std::size_t{2}, std::size_t{7}}) {
        const std::vector<std::uint8_t> zeros(n, 0);
        std::vector<std::uint8_t> packed;
        ASSERT_EQ(lzms_compress_buffer(zeros.data(), n, packed), LZMS_OK);
        EXPECT_EQ(u32_at(packed, 24), n);
        std::vector<std::uint8_t> back;
        ASSERT_EQ(lzms_decompress_buffer(packed.data(), packed.size(), n, back), LZMS_OK);
        EXPECT_EQ(back, zeros);
    }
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
