// Playing sounds: a complete WAV image held in memory, played once in the background,
// once to its end, or looped until another sound or a stop replaces it. Only one sound
// plays at a time. A request with no image stops the sound. The system alarm is the
// desktop's warning sound. Headless everything is silent and each request is recorded.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

enum class SoundMode { once, wait, loop };  // background once, once to the end, looped

struct WavFormat {
    int channels = 0;             // 1 or 2
    int sample_rate = 0;          // frames per second
    int bits_per_sample = 0;      // 8 or 16
    std::size_t data_offset = 0;  // bytes from the start of the image to the samples
    std::size_t data_size = 0;    // bytes of samples (clipped to the image)
};

// Reads the header of a RIFF/WAVE image of PCM samples; returns 1 when it is one this
// program can play (PCM, 1-2 channels, 8 or 16 bits), else 0.
int parse_wav(const std::uint8_t* data, std::size_t size, WavFormat& out);

// Plays the image (null or empty: stops the sound that plays).
void play_sound(const std::uint8_t* data, std::size_t size, SoundMode mode);
void stop_sound();
void play_system_alarm();

}  // namespace platform
