// ALSA playback through dlopen: open the default device, set the WAV's format, write the
// samples in short blocks so a stop takes effect within one block, drain or drop, close.
#include "platform/shell/alsa_player.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/shell/sound.h"

namespace platform {

AlsaPlayerState alsa_player_state;

namespace {

// The library's stable numbers for stream, format and access.
constexpr int STREAM_PLAYBACK = 0;
constexpr int FORMAT_U8 = 1;
constexpr int FORMAT_S16_LE = 2;
constexpr int ACCESS_RW_INTERLEAVED = 3;
constexpr unsigned LATENCY_US = 100000;
constexpr unsigned long BLOCK_FRAMES = 1024;

AlsaPlayerState& player = alsa_player_state;

template <typename F>
bool bind(void* lib, const char* name, F& out) {
    out = reinterpret_cast<F>(dlsym(lib, name));
    return out != nullptr;
}

bool load_api() {
    if (player.tried) return player.tried > 0;
    player.tried = -1;
    void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return false;
    AlsaApi& a = player.api;
    bool ok = bind(lib, "snd_pcm_open", a.pcm_open) &&
              bind(lib, "snd_pcm_set_params", a.pcm_set_params) &&
              bind(lib, "snd_pcm_writei", a.pcm_writei) &&
              bind(lib, "snd_pcm_recover", a.pcm_recover) &&
              bind(lib, "snd_pcm_drain", a.pcm_drain) && bind(lib, "snd_pcm_drop", a.pcm_drop) &&
              bind(lib, "snd_pcm_close", a.pcm_close);
    player.tried = ok ? 1 : -1;
    // A sound still playing at exit is ended before the player's thread is destroyed.
    if (ok) std::atexit(alsa_stop);
    return ok;
}

// Plays the image once or looped; returns when it ended or a stop was asked for.
void play_image(const std::vector<std::uint8_t>& image, bool loop) {
    WavFormat f;
    if (!parse_wav(image.data(), image.size(), f)) return;
    const AlsaApi& a = player.api;
    void* pcm = nullptr;
    if (a.pcm_open(&pcm, "default", STREAM_PLAYBACK, 0) < 0) return;
    int format = f.bits_per_sample == 8 ? FORMAT_U8 : FORMAT_S16_LE;
    if (a.pcm_set_params(pcm, format, ACCESS_RW_INTERLEAVED, static_cast<unsigned>(f.channels),
                         static_cast<unsigned>(f.sample_rate), 1, LATENCY_US) < 0) {
        a.pcm_close(pcm);
        return;
    }
    std::size_t frame_bytes = static_cast<std::size_t>(f.channels * f.bits_per_sample / 8);
    unsigned long frames = f.data_size / frame_bytes;
    const std::uint8_t* samples = image.data() + f.data_offset;
    do {
        unsigned long done = 0;
        while (done < frames && !player.stop.load()) {
            unsigned long n = std::min(BLOCK_FRAMES, frames - done);
            long w = a.pcm_writei(pcm, samples + done * frame_bytes, n);
            if (w < 0) w = a.pcm_recover(pcm, static_cast<int>(w), 1);
            if (w < 0) break;
            done += static_cast<unsigned long>(w);
        }
    } while (loop && frames > 0 && !player.stop.load());
    if (player.stop.load())
        a.pcm_drop(pcm);
    else
        a.pcm_drain(pcm);
    a.pcm_close(pcm);
}

}  // namespace

int alsa_player_available() {
    return load_api() ? 1 : 0;
}

void alsa_stop() {
    player.stop.store(true);
    if (player.worker.joinable()) player.worker.join();
    player.stop.store(false);
}

void alsa_play(const std::uint8_t* data, std::size_t size, int mode) {
    alsa_stop();
    if (!data || size == 0 || !load_api()) return;
    std::vector<std::uint8_t> image(data, data + size);
    if (mode == static_cast<int>(SoundMode::wait)) {
        play_image(image, false);
        return;
    }
    bool loop = mode == static_cast<int>(SoundMode::loop);
    player.worker = std::thread([image = std::move(image), loop] { play_image(image, loop); });
}

}  // namespace platform
