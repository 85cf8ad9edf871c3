// Sound for the game: one background-music track and any number of effects. The engine
// traces every call and forwards it to an AudioDevice backend chosen by the front end
// (SDL2_mixer in the window, a recorder headless). A missing sound file is reported once
// and plays as silence. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>

namespace engine {

// What an audio backend must provide. Paths are full paths of existing files.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual void playMusic(const std::string& path, bool loop) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void setMusicVolume(float volume) = 0;
    virtual void playEffect(unsigned id, const std::string& path, bool loop, float pitch, float pan,
                            float gain) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void setEffectsVolume(float volume) = 0;
};

class AudioEngine {
public:
    static AudioEngine& getInstance();

    // A sound effect file larger than this is not played (a log line names it): effects are
    // decoded whole, and the game's last a few seconds.
    static constexpr uintmax_t kMaxEffectFileBytes = uintmax_t(16) << 20;

    // The backend in use (not owned; must outlive its use). nullptr: trace only.
    void setDevice(AudioDevice* device) { device_ = device; }

    void playBackgroundMusic(const std::string& file, bool loop);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return musicVolume_; }
    bool isBackgroundMusicPlaying() const { return musicPlaying_ && !musicPaused_; }

    // Starts an effect and returns its id (never 0).
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    void stopEffect(unsigned id);
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return effectsVolume_; }

    void reset();

private:
    // The asset path of `file`, or empty (reported once) when it is missing or larger than
    // `maxBytes`: effects are decoded whole, music is streamed.
    std::string resolve(const std::string& file, uintmax_t maxBytes = UINTMAX_MAX);
    std::set<std::string> refused_;  // sounds refused as too large, reported once each

    AudioDevice* device_ = nullptr;
    std::string musicFile_;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
    unsigned nextId_ = 1;
};

}  // namespace engine
