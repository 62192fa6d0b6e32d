// Sound requests through the backend (silent and recorded headless), and the WAV header.
#include "platform/shell/sound.h"

#include <cstring>
#include <string>

#include "platform/shell/backend.h"
#include "platform/shell/headless.h"

namespace platform {

namespace {

// Reads WAV headers and routes sound requests. parse_wav walks the image's chunks with the
// little-endian readers le32 and le16, independently of playback. The play and stop functions
// prefer the backend's function; without one, a native backend stays silent and a headless one
// records the request.
std::uint32_t le32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}
unsigned le16(const std::uint8_t* p) {
    return unsigned(p[0]) | (unsigned(p[1]) << 8);
}

const char* mode_name(SoundMode m) {
    switch (m) {
        case SoundMode::once:
            return "once";
        case SoundMode::wait:
            return "wait";
        default:
            return "loop";
    }
}

}  // namespace

int parse_wav(const std::uint8_t* data, std::size_t size, WavFormat& out) {
    out = WavFormat{};
    if (!data || size < 12 || std::memcmp(data, "RIFF", 4) != 0 ||
        std::memcmp(data + 8, "WAVE", 4) != 0) {
        return 0;
    }
    bool have_format = false;
    std::size_t pos = 12;
    // Every pass needs a whole 8-byte chunk header, which also keeps size - body from going below
    // zero.
    while (pos + 8 <= size) {
        const std::uint8_t* chunk = data + pos;
        std::size_t length = le32(chunk + 4);
        std::size_t body = pos + 8;
        std::size_t available = size - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The fields read below reach up to byte 16 of the chunk, so both the stated length
            // and the bytes present must cover them.
            if (length < 16 || available < 16) return 0;
            unsigned tag = le16(data + body);
            out.channels = static_cast<int>(le16(data + body + 2));
            out.sample_rate = static_cast<int>(le32(data + body + 4));
            out.bits_per_sample = static_cast<int>(le16(data + body + 14));
            if (tag != 1) return 0;
            have_format = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The format must come before the samples; a data chunk met first fails the image.
            if (!have_format) return 0;
            out.data_offset = body;
            // A length beyond the image is clipped: with 100 bytes, samples from 44 and a stated
            // 1000, data_size becomes 56.
            out.data_size = length < available ? length : available;
            bool ok = (out.channels == 1 || out.channels == 2) &&
                      (out.bits_per_sample == 8 || out.bits_per_sample == 16) &&
                      out.sample_rate > 0;
            return ok ? 1 : 0;
        }
        if (length > available) return 0;
        // Chunks are padded to an even length. A 16-byte format chunk with its body at 20 leads to
        // 36, while one of 5 bytes advances by 6.
        pos = body + length + (length & 1);
    }
    return 0;
}

void play_sound(const std::uint8_t* data, std::size_t size, SoundMode mode) {
    // A request without an image is a stop, so the mode is ignored.
    if (!data || size == 0) {
        stop_sound();
        return;
    }
    if (shell_backend.play_sound) {
        shell_backend.play_sound(data, size, static_cast<int>(mode));
        return;
    }
    if (shell_backend.native) return;  // a desktop without a player: silent
    record_call(std::string("sound ") + mode_name(mode) + " " + std::to_string(size));
}

void stop_sound() {
    if (shell_backend.stop_sound) {
        shell_backend.stop_sound();
        return;
    }
    if (!shell_backend.native) record_call("sound stop");
}

void play_system_alarm() {
    if (shell_backend.system_alarm) {
        shell_backend.system_alarm();
        return;
    }
    if (!shell_backend.native) record_call("sound alarm");
}

}  // namespace platform
