// Sound: reading WAV headers (the images the sound bank holds), and the silent, recorded
// headless requests.
#include "platform/shell/sound.h"

#include "platform/shell/alsa_player.h"

#include <cstring>
#include <vector>

#include "shell_test_support.h"

using namespace platform;
using namespace shell_test;

namespace {

// Builds WAV images in memory, checks what parse_wav reads from them, and then checks the play
// requests. The small helpers append little-endian numbers and four-letter names to a byte vector,
// and make_wav joins them into a header, an optional extra chunk and samples as a WavSpec asks.
// The headless test reads the recorded calls, while the last one drives the ALSA player directly
// and looks at its worker thread.
void put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<std::uint8_t>(x >> (8 * i)));
}
void put16(std::vector<std::uint8_t>& v, unsigned x) {
    v.push_back(static_cast<std::uint8_t>(x));
    v.push_back(static_cast<std::uint8_t>(x >> 8));
}
void tag(std::vector<std::uint8_t>& v, const char* t) {
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<std::uint8_t>(t[i]));
}

// The defaults give a valid 16-bit stereo image. The cases below fill the members by position, so
// their order matters.
struct WavSpec {
    unsigned format = 1;
    unsigned channels = 2;
    std::uint32_t rate = 22050;
    unsigned bits = 16;
    bool list_chunk = false;  // an odd-sized chunk before the samples
    std::uint32_t data_bytes = 8;
    std::uint32_t data_claimed = 8;  // what the header says
};

std::vector<std::uint8_t> make_wav(const WavSpec& s) {
    std::vector<std::uint8_t> v;
    tag(v, "RIFF");
    // The overall size stays 0, and parse_wav is still expected to accept the image.
    put32(v, 0);
    tag(v, "WAVE");
    tag(v, "fmt ");
    // The length of the fields that follow: 2 + 2 + 4 + 4 + 2 + 2 = 16.
    put32(v, 16);
    put16(v, s.format);
    put16(v, s.channels);
    put32(v, s.rate);
    // Bytes per second, 22050 x 2 x 16 / 8 = 88200 for the defaults; the next field is the bytes
    // per sample frame, here 4.
    put32(v, s.rate * s.channels * s.bits / 8);
    put16(v, s.channels * s.bits / 8);
    put16(v, s.bits);
    if (s.list_chunk) {
        tag(v, "LIST");
        // The length leaves out the pad byte, so a reader must round 3 up to 4. The chunk takes 8
        // + 4 = 12 bytes and moves the samples from offset 44 to 56.
        put32(v, 3);
        v.insert(v.end(), {'a', 'b', 'c', 0});  // three bytes and the pad byte
    }
    tag(v, "data");
    put32(v, s.data_claimed);
    v.insert(v.end(), s.data_bytes, 0x80);
    return v;
}

class SoundTest : public ShellTest {};

TEST_F(SoundTest, WavHeaders) {
    struct Case {
        const char* what;
        WavSpec spec;
        int ok;
        std::size_t offset, size;
    } cases[] = {
        {"16-bit stereo", {}, 1, 44, 8},
        {"8-bit mono", {1, 1, 11025, 8}, 1, 44, 8},
        {"chunk before the samples", {1, 2, 22050, 16, true}, 1, 56, 8},
        {"samples cut short", {1, 2, 22050, 16, false, 6, 100}, 1, 44, 6},
        {"not PCM", {3, 2, 22050, 32}, 0, 0, 0},
        {"24-bit", {1, 2, 22050, 24}, 0, 0, 0},
        {"three channels", {1, 3, 22050, 16}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> v = make_wav(c.spec);
        WavFormat f;
        EXPECT_EQ(parse_wav(v.data(), v.size(), f), c.ok) << c.what;
        if (c.ok) {
            EXPECT_EQ(f.data_offset, c.offset) << c.what;
            // With 100 bytes claimed and 6 present, the size must come out as 6, so that a player
            // never reads past the image.
            EXPECT_EQ(f.data_size, c.size) << c.what;
        }
    }
    WavFormat f;
    const std::uint8_t junk[] = "RIFX....WAVE";
    EXPECT_EQ(parse_wav(junk, sizeof junk, f), 0);
    EXPECT_EQ(parse_wav(nullptr, 0, f), 0);
    std::vector<std::uint8_t> v = make_wav({});
    EXPECT_EQ(parse_wav(v.data(), 30, f), 0);  // the header itself cut off
}

TEST_F(SoundTest, HeadlessIsSilentAndRecordsEachRequest) {
    std::vector<std::uint8_t> v = make_wav({});
    play_sound(v.data(), v.size(), SoundMode::loop);
    play_sound(nullptr, 0, SoundMode::once);  // no sound: a stop
    play_system_alarm();
    // 52 is the whole image, 44 header bytes and 8 of samples.
    EXPECT_EQ(headless_state.calls,
              (std::vector<std::string>{"sound loop 52", "sound stop", "sound alarm"}));
}

}  // namespace

namespace {

// Wherever the library exists (with or without a sound device), a looped sound ends on
// stop and leaves no player thread behind.
TEST_F(SoundTest, LoopedSoundEndsOnStop) {
    if (!alsa_player_available()) GTEST_SKIP() << "no ALSA library";
    WavSpec spec;
    // Half a second of sound at 88200 bytes per second.
    spec.data_bytes = spec.data_claimed = 44100;
    std::vector<std::uint8_t> v = make_wav(spec);
    alsa_play(v.data(), v.size(), static_cast<int>(SoundMode::loop));
    alsa_play(v.data(), v.size(), static_cast<int>(SoundMode::loop));  // replaces the first
    alsa_stop();
    // A finished thread stays joinable until it is joined, so this asks for more than silence.
    EXPECT_FALSE(alsa_player_state.worker.joinable());
}

}  // namespace
