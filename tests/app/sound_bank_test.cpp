// The sound bank: nothing is read while sound is off, the files are read once (current
// folder before program folder) when sound comes on at start or by the switch command,
// each request plays the effect's own bytes from memory, an effect that is missing stops
// the sound, and the run's sounds map onto their effects and modes.
#include "app/sound_bank.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/run_sounds.h"
#include "app_test_fixture.h"
#include "platform/shell/menus.h"

namespace {

// Small files with made-up contents are put in the test folder and in a program folder below it,
// then loaded into the bank. The tests check the loaded bytes and the lines the headless player
// records. Such a line names the mode and the number of bytes played, so contents of different
// length show which effect was used. The sound setting has to be chosen before loading, because
// loading does nothing while it is off.
class SoundBankTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The program folder is a global setting, so it is kept here and put back in TearDown for
        // the tests that follow.
        saved_program_folder_ = platform::system_state.program_folder;
        platform::system_state.program_folder = (folder_ / "program").string();
        std::filesystem::create_directories(folder_ / "program");
    }
    void TearDown() override {
        platform::system_state.program_folder = saved_program_folder_;
        ShellTest::TearDown();
    }
    static void write_file(const std::filesystem::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string effect_text(int index) {
        const auto& e = sound_bank.effects[index];
        return std::string(e.begin(), e.end());
    }
    // The line the headless player records for the request that came last.
    static std::string last_sound_call() {
        // Searches from the newest call backwards, as other calls may have been recorded after the
        // sound. The result is empty when no sound was requested.
        for (auto it = platform::headless_state.calls.rbegin();
             it != platform::headless_state.calls.rend(); ++it) {
            if (it->rfind("sound ", 0) == 0) return *it;
        }
        return "";
    }
    std::string saved_program_folder_;
};

constexpr int WORKSET = 19;  // "workset.wav", the last effect
constexpr int PI = 12;       // "pi.wav"

}  // namespace

TEST_F(SoundBankTest, TheEffectsAreNamedInTheirFixedOrder) {
    EXPECT_STREQ(SOUND_EFFECT_FILES[0], "aircut1.wav");
    EXPECT_STREQ(SOUND_EFFECT_FILES[PI], "pi.wav");
    EXPECT_STREQ(SOUND_EFFECT_FILES[14], "toolchg.wav");
    EXPECT_STREQ(SOUND_EFFECT_FILES[WORKSET], "workset.wav");
    // The lookup ignores upper and lower case, and an unknown name gives -1.
    EXPECT_EQ(sound_effect_index("WorkSet.WAV"), WORKSET);
    EXPECT_EQ(sound_effect_index("beep.wav"), -1);
}

TEST_F(SoundBankTest, OnlyWorksetPresentPlaysItsBytesAndEveryOtherRequestIsSilent) {
    write_file(folder_ / "workset.wav", "RIFF-workset-bytes");
    define_settings.sound = 1;
    load_sound_bank();
    EXPECT_EQ(sound_bank.loaded, 1);
    EXPECT_EQ(effect_text(WORKSET), "RIFF-workset-bytes");
    // A missing file is no error: its entry stays empty and the bank still counts as loaded.
    for (int i = 0; i < WORKSET; ++i) EXPECT_TRUE(sound_bank.effects[i].empty()) << i;

    std::filesystem::remove(folder_ / "workset.wav");  // playing never reads the disk
    play_effect("workset.wav");
    // 18 is the length of "RIFF-workset-bytes", so the whole effect went to the player.
    EXPECT_EQ(last_sound_call(), "sound once 18");
    // This effect has no bytes, so the request ends in a stop and the loop mode has no effect.
    play_effect("toolchg.wav", platform::SoundMode::loop);
    EXPECT_EQ(last_sound_call(), "sound stop");
}

TEST_F(SoundBankTest, CurrentFolderComesBeforeTheProgramFolder) {
    write_file(folder_ / "workset.wav", "here");
    write_file(folder_ / "program" / "workset.wav", "program side");
    write_file(folder_ / "program" / "pi.wav", "program pi");
    define_settings.sound = 1;
    load_sound_bank();
    EXPECT_EQ(effect_text(WORKSET), "here");
    // The search is made file by file: finding workset.wav in the current folder does not keep
    // pi.wav from being taken from the program folder.
    EXPECT_EQ(effect_text(PI), "program pi");
}

TEST_F(SoundBankTest, SoundOffReadsNothingAndTheSwitchLoadsOnce) {
    // The switch arrives as a window command and ticks a menu item, so this test needs the main
    // window.
    platform::WindowId window = make_main_window();
    ASSERT_NE(window, 0u);
    write_file(folder_ / "workset.wav", "first");
    define_settings.sound = 0;
    load_sound_bank();
    // The bank must not count as loaded after this call, or the switch below would find nothing to
    // read.
    EXPECT_EQ(sound_bank.loaded, 0);
    EXPECT_TRUE(sound_bank.effects[WORKSET].empty());
    platform::headless_state.calls.clear();
    play_effect("workset.wav");
    EXPECT_EQ(last_sound_call(), "");  // sound off: nothing sounds

    platform::send_message(window, platform::WM_COMMAND, CMD_SOUND, 0);
    EXPECT_EQ(define_settings.sound, 1);
    EXPECT_EQ(platform::menu_item_checked(main_window_state.main_menu, CMD_SOUND,
                                          platform::MenuBy::command),
              1);
    EXPECT_EQ(effect_text(WORKSET), "first");

    // The changed contents would show up in the bank if switching on again read the disk.
    write_file(folder_ / "workset.wav", "second");
    platform::send_message(window, platform::WM_COMMAND, CMD_SOUND, 0);  // off: stops
    EXPECT_EQ(define_settings.sound, 0);
    EXPECT_EQ(last_sound_call(), "sound stop");
    platform::send_message(window, platform::WM_COMMAND, CMD_SOUND, 0);  // on again
    EXPECT_EQ(effect_text(WORKSET), "first");                            // not read a second time
}

TEST_F(SoundBankTest, RunSoundsPlayTheirEffectsInTheirModes) {
    // The four texts are 3, 4, 6 and 7 bytes long, so the number in each recorded line identifies
    // its effect.
    write_file(folder_ / "aircut1.wav", "air");
    write_file(folder_ / "cutting1.wav", "cut!");
    write_file(folder_ / "toolchg.wav", "change");
    write_file(folder_ / "pokin.wav", "chime!!");
    define_settings.sound = 1;
    load_sound_bank();
    // The system hand sound uses no file from the bank and is recorded as an alarm, without a
    // length.
    const std::pair<int, const char*> cases[] = {
        {RUN_SOUND_AIR_LOOP, "sound loop 3"},    {RUN_SOUND_CUTTING_LOOP, "sound loop 4"},
        {RUN_SOUND_TOOL_CHANGE, "sound wait 6"}, {RUN_SOUND_CHIME, "sound once 7"},
        {RUN_SOUND_AIR_ONCE, "sound once 3"},    {RUN_SOUND_SYSTEM_HAND, "sound alarm"},
    };
    for (const auto& [sound, call] : cases) {
        play_run_sound(sound);
        EXPECT_EQ(platform::headless_state.calls.back(), call) << sound;
    }
    stop_run_sounds();
    EXPECT_EQ(platform::headless_state.calls.back(), "sound stop");
}

TEST_F(SoundBankTest, TheShippedEffectsArePlayableWaveImages) {
    for (const char* name : SOUND_EFFECT_FILES) {
        std::ifstream in(std::string(KIRNEX_RESOURCES) + "/sounds/" + name, std::ios::binary);
        // The extra parentheses keep this line from being read as a function declaration.
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        platform::WavFormat format;
        ASSERT_EQ(platform::parse_wav(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                      bytes.size(), format),
                  1)
            << name;
        // A file with a valid header but no samples would pass the parse, so the amount of sound
        // data is checked as well.
        EXPECT_GT(format.data_size, 0u) << name;
    }
}
