// The run's sounds; see run_sounds.h.
#include "app/run_sounds.h"

#include "app/sound_bank.h"
#include "nc/run_shell_hooks.h"
#include "platform/shell/sound.h"

namespace {

// Maps a run sound code to a wave name and a play mode and hands both to play_effect, while the
// system alarm goes straight to the platform, so the sound switch is not asked here.
struct RunSoundRow {
    int sound;
    const char* wav_name;
    platform::SoundMode mode;
};

// The air-cut wave has two rows, looped and once, so the code alone decides the mode.
const RunSoundRow RUN_SOUNDS[] = {
    {RUN_SOUND_AIR_LOOP, "aircut1.wav", platform::SoundMode::loop},
    {RUN_SOUND_CUTTING_LOOP, "cutting1.wav", platform::SoundMode::loop},
    {RUN_SOUND_TOOL_CHANGE, "toolchg.wav", platform::SoundMode::wait},
    {RUN_SOUND_CHIME, "pokin.wav", platform::SoundMode::once},
    {RUN_SOUND_AIR_ONCE, "aircut1.wav", platform::SoundMode::once},
};

}  // namespace

void play_run_sound(int sound) {
    if (sound == RUN_SOUND_SYSTEM_HAND) {
        platform::play_system_alarm();
        return;
    }
    // A code without a row leaves the playing sound alone; play_effect would stop it for an
    // unknown name.
    for (const RunSoundRow& row : RUN_SOUNDS) {
        if (row.sound == sound) play_effect(row.wav_name, row.mode);
    }
}

void stop_run_sounds() {
    platform::stop_sound();
}
