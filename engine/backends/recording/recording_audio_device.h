// The recording audio backend of headless runs: plays nothing and records what it was asked
// to play, so tests can check the sound side without a sound card. It keeps the effects still
// looping and the latest others, up to kKeptEffects, so a long run does not grow without end.
// Main thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/audio_engine.h"

namespace engine {

class RecordingAudioDevice : public AudioDevice {
public:
    struct Effect {
        unsigned id;
        std::string path;
        bool loop;
        bool stopped = false;
    };

    void playMusic(const std::string& path, bool loop) override;
    void pauseMusic() override { musicPaused = true; }
    void resumeMusic() override { musicPaused = false; }
    void setMusicVolume(float v) override { musicVolume = v; }
    void playEffect(unsigned id, const std::string& path, bool loop, float pitch, float pan,
                    float gain) override;
    void stopEffect(unsigned id) override;
    void setEffectsVolume(float v) override { effectsVolume = v; }

    std::string musicPath;
    bool musicLoop = false;
    bool musicPaused = false;
    float musicVolume = 1.0f;
    float effectsVolume = 1.0f;
    // Oldest first; at most kKeptEffects, plus any looping ones beyond that still playing.
    std::vector<Effect> effects;
    static constexpr size_t kKeptEffects = 64;
};

}  // namespace engine
