// The sound bank: the program's 20 sound effects, read once into memory so that they
// play without touching the disk, and the switch command that turns sound on and off.
// Sound is on while define_settings.sound is set ([Define] SOUND, off by default); the bank
// is read the first time sound is on (at start-up or by the switch) and never again. An
// effect whose file is in neither the current folder nor the program folder stays empty;
// playing an empty effect stops the sound that plays. Only one sound plays at a time.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/shell/shell_types.h"
#include "platform/shell/sound.h"

constexpr int SOUND_EFFECT_COUNT = 20;

// The effects' file names in the bank's order ("aircut1.wav" first, "workset.wav" last).
extern const char* const SOUND_EFFECT_FILES[SOUND_EFFECT_COUNT];

struct SoundBank {
    int loaded = 0;                                         // the files have been read
    std::vector<std::uint8_t> effects[SOUND_EFFECT_COUNT];  // whole WAV images, or empty
};

extern SoundBank sound_bank;

// Frees the effects and forgets that they were read.
void reset_sound_bank();

// When sound is on and the bank is not loaded: marks it loaded and reads each file from the
// current folder, else the program folder.
void load_sound_bank();

// Releases the effects (at exit).
void free_sound_bank();

// The effect's index 0..19 for its file name (compared without case), -1 for none.
int sound_effect_index(const char* wav_name);

// Plays the named effect from memory when sound is on (an empty or unknown effect stops
// the sound that plays). mode: once in the background, to its end, or looped.
void play_effect(const char* wav_name, platform::SoundMode mode = platform::SoundMode::once);

// 32794: flips [Define] SOUND; switching on loads the bank, switching off stops the sound
// that plays; then the menu marks.
void sound_switch_command(platform::WindowId window, platform::WParam wparam,
                          platform::LParam lparam);
