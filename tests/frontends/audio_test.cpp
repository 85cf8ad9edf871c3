// Sound through SDL2_mixer on SDL's dummy audio driver (no sound card needed): mp3 effects
// play and stop by the engine's ids, music loops and pauses, files that do not decode stay
// silent, and a device that cannot open gives way to the dummy driver. Looping sounds are
// used wherever a check must not depend on how fast the mixer runs.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/backends/sdl/sdl_audio_device.h"
#include "tests/support/salon_run.h"

extern char** environ;

namespace {
// Encodes a quarter second of a 440 Hz tone as mp3 with lame; empty when lame is missing.
std::string toneWithLame(const std::string& dir) {
    std::string raw = dir + "/tone.raw", mp3 = dir + "/tone.mp3";
    {
        std::ofstream out(raw, std::ios::binary);
        for (int i = 0; i < 11025; ++i) {
            auto s = int16_t(8000 * std::sin(2 * 3.14159265 * 440 * i / 44100.0));
            out.put(char(s & 0xff)).put(char((s >> 8) & 0xff));
        }
    }
    std::vector<std::string> args = {"lame",     "--quiet",         "-r", "-s", "44.1", "--bitwidth", "16",
                                     "--signed", "--little-endian", "-m", "m",  raw,    mp3};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "lame", nullptr, nullptr, argv.data(), environ) != 0) return "";
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? mp3 : "";
}

// An mp3 to play: made with lame, else one from the asset pack; empty when neither exists.
std::string someMp3() {
    std::string made = toneWithLame(freshDirectory("audio"));
    if (!made.empty()) return made;
    std::error_code ec;
    for (auto& entry : std::filesystem::directory_iterator(SALON_BINARY_DIR "/assets", ec))
        if (entry.path().extension() == ".mp3") return entry.path().string();
    return "";
}

class Audio : public ::testing::Test {
protected:
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
};
}  // namespace

TEST_F(Audio, EffectsDecodeMp3OnTheDummyDriverAndStopByTheirId) {
    std::string mp3 = someMp3();
    if (mp3.empty()) GTEST_SKIP() << "no lame and no asset pack: no mp3 to play";
    engine::SdlAudioDevice audio;
    ASSERT_TRUE(audio.isOpen());
    EXPECT_EQ(audio.driverName(), "dummy");
    auto decoders = audio.effectDecoders();
    EXPECT_NE(std::find(decoders.begin(), decoders.end(), "MP3"), decoders.end());

    audio.playEffect(7, mp3, true, 1.0f, -0.5f, 0.5f);
    audio.playEffect(8, mp3, true, 1.2f, 1.0f, 1.0f);
    EXPECT_TRUE(audio.isEffectPlaying(7));
    EXPECT_TRUE(audio.isEffectPlaying(8));
    audio.stopEffect(7);
    EXPECT_FALSE(audio.isEffectPlaying(7));
    EXPECT_TRUE(audio.isEffectPlaying(8)) << "stopping one effect stops only that one";
    audio.setEffectsVolume(0.3f);
    EXPECT_TRUE(audio.isEffectPlaying(8));
    EXPECT_FALSE(audio.isEffectPlaying(9)) << "an id never played is not playing";
}

TEST_F(Audio, MoreEffectsThanTheFirstChannelsAllSoundTogether) {
    std::string mp3 = someMp3();
    if (mp3.empty()) GTEST_SKIP() << "no lame and no asset pack: no mp3 to play";
    engine::SdlAudioDevice audio;
    for (unsigned id = 1; id <= 40; ++id) audio.playEffect(id, mp3, true, 1, 0, 1);
    for (unsigned id = 1; id <= 40; ++id) EXPECT_TRUE(audio.isEffectPlaying(id)) << id;
}

TEST_F(Audio, MusicLoopsPausesAndResumes) {
    std::string mp3 = someMp3();
    if (mp3.empty()) GTEST_SKIP() << "no lame and no asset pack: no mp3 to play";
    engine::SdlAudioDevice audio;
    audio.playMusic(mp3, true);
    audio.setMusicVolume(0.2f);
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.pauseMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.resumeMusic();
    EXPECT_TRUE(audio.isMusicPlaying());
}

TEST_F(Audio, AFileThatDoesNotDecodeStaysSilent) {
    std::string bad = freshDirectory("audio") + "/broken.mp3";
    std::ofstream(bad) << "this is not an mp3 file";
    engine::SdlAudioDevice audio;
    for (int twice = 0; twice < 2; ++twice) {
        audio.playEffect(3, bad, true, 1, 0, 1);
        EXPECT_FALSE(audio.isEffectPlaying(3));
    }
    audio.playMusic(bad, true);
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.stopEffect(3);
}

TEST_F(Audio, WhenTheAudioDeviceCannotOpenTheDummyDriverStandsIn) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    engine::SdlAudioDevice audio;
    EXPECT_TRUE(audio.isOpen());
    EXPECT_EQ(audio.driverName(), "dummy");
}
