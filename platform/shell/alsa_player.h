// A WAV player on the system's ALSA library, bound at run time (libasound.so.2), so the
// program builds without audio headers and stays silent where there is no library or no
// sound device. One sound plays at a time on a player thread; a new request or a stop ends
// the one that plays. The Qt backend plays its sounds here.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>

namespace platform {

// The entry points used, bound from the library.
struct AlsaApi {
    int (*pcm_open)(void**, const char*, int, int) = nullptr;
    int (*pcm_set_params)(void*, int, int, unsigned, unsigned, int, unsigned) = nullptr;
    long (*pcm_writei)(void*, const void*, unsigned long) = nullptr;
    int (*pcm_recover)(void*, int, int) = nullptr;
    int (*pcm_drain)(void*) = nullptr;
    int (*pcm_drop)(void*) = nullptr;
    int (*pcm_close)(void*) = nullptr;
};

struct AlsaPlayerState {
    int tried = 0;  // 0 not yet, 1 bound, -1 missing
    AlsaApi api;
    std::thread worker;             // plays background and looped sounds
    std::atomic<bool> stop{false};  // asks the worker to end
};
extern AlsaPlayerState alsa_player_state;

// 1 when the library was found and bound (bound on the first call).
int alsa_player_available();

// Plays a WAV image (mode as SoundMode: 0 once, 1 to the end, 2 looped); the image is
// copied, so the caller's buffer may go away.
void alsa_play(const std::uint8_t* data, std::size_t size, int mode);

// Ends the sound that plays and waits for the player thread.
void alsa_stop();

}  // namespace platform
