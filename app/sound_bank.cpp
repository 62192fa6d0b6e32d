// The sound bank; see sound_bank.h.
#include "app/sound_bank.h"

#include <strings.h>

#include <cstdio>
#include <string>

#include "app/main_window_state.h"
#include "app/menu_marks.h"
#include "definitions/data_file.h"
#include "definitions/define_settings.h"
#include "platform/system.h"

// Holds the sound effects in memory and plays them by file name. A name is turned into an index,
// and that index picks the bytes in the bank, so the name table and the effects array share one
// order. Loading, playing and the switch command all go by define_settings.sound. The player is
// handed a pointer into the bank, so sound is stopped before the bank is freed.
SoundBank sound_bank;

// The position of a name is its effect's index. The list must fill all SOUND_EFFECT_COUNT places,
// since a missing name would be a null pointer passed to strcasecmp.
const char* const SOUND_EFFECT_FILES[SOUND_EFFECT_COUNT] = {
    "aircut1.wav", "cutting1.wav", "grinder1.wav", "grinder2.wav", "grindoff.wav",
    "hake.wav",    "hera1.wav",    "hera2.wav",    "heraoku.wav",  "kanoku.wav",
    "paper.wav",   "paperoku.wav", "pi.wav",       "pokin.wav",    "toolchg.wav",
    "press.wav",   "touch.wav",    "welding.wav",  "weldoku.wav",  "workset.wav",
};

namespace {

// The whole file at path into bytes; false when it cannot be opened or read.
bool read_whole_file(const std::string& path, std::vector<std::uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return false;
    std::vector<std::uint8_t> data;
    std::uint8_t chunk[8192];
    std::size_t n = 0;
    // fread gives 0 both at the end and on an error, so ferror decides below, before the file is
    // closed.
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        data.insert(data.end(), chunk, chunk + n);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    // Swapped in only after a complete read, so a failed attempt leaves nothing half-read for the
    // second folder's try.
    if (ok) bytes.swap(data);
    return ok;
}

}  // namespace

void reset_sound_bank() {
    sound_bank = SoundBank{};
}

void load_sound_bank() {
    if (!define_settings.sound || sound_bank.loaded) return;
    // Set even if files turn out to be missing, so they are not searched for again at each
    // switch-on.
    sound_bank.loaded = 1;
    for (int i = 0; i < SOUND_EFFECT_COUNT; ++i) {
        std::vector<std::uint8_t>& effect = sound_bank.effects[i];
        if (!read_whole_file(SOUND_EFFECT_FILES[i], effect))
            read_whole_file(join_path(platform::program_folder(), SOUND_EFFECT_FILES[i]), effect);
    }
}

void free_sound_bank() {
    if (!sound_bank.loaded) return;
    // Has to come before the reset, which releases the memory a playing sound may still be read
    // from.
    platform::stop_sound();
    reset_sound_bank();
}

int sound_effect_index(const char* wav_name) {
    for (int i = 0; i < SOUND_EFFECT_COUNT; ++i)
        if (strcasecmp(wav_name, SOUND_EFFECT_FILES[i]) == 0) return i;
    return -1;
}

void play_effect(const char* wav_name, platform::SoundMode mode) {
    if (!define_settings.sound) return;
    const int i = sound_effect_index(wav_name);
    if (i < 0) {
        platform::stop_sound();
        return;
    }
    const std::vector<std::uint8_t>& effect = sound_bank.effects[i];
    platform::play_sound(effect.data(), effect.size(), mode);
}

void sound_switch_command(platform::WindowId, platform::WParam, platform::LParam) {
    define_settings.sound = define_settings.sound ? 0 : 1;
    if (define_settings.sound)
        load_sound_bank();
    else
        platform::stop_sound();
    update_menu_marks(main_window_state.main_menu);
}
