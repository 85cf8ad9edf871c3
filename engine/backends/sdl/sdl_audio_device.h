// Sound through SDL2_mixer: mp3 effects on mixer channels (decoded once and cached by path),
// one looping music track, separate music and effects volumes. Opening tries the system's
// audio device first and falls back to SDL's "dummy" driver (a machine without a sound card
// still runs, silently); the driver used is written to stderr. The device owns every chunk
// and the music it loaded; create it after nothing and destroy it after the AudioEngine has
// let go of it (setDevice(nullptr)). Main thread only; SDL_mixer mixes on its own thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/audio_engine.h"

namespace engine {

class SdlAudioDevice final : public AudioDevice {
public:
    SdlAudioDevice();
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // False when no driver could be opened at all: every call then does nothing.
    bool isOpen() const;
    // SDL's name of the driver in use ("pulseaudio", "alsa", "dummy", ...), empty when closed.
    std::string driverName() const;
    // The formats effects can be decoded from ("WAVE", "MP3", ...), as SDL_mixer lists them.
    std::vector<std::string> effectDecoders() const;
    // Whether the effect the engine numbered `id` is still sounding.
    bool isEffectPlaying(unsigned id) const;
    bool isMusicPlaying() const;

    void playMusic(const std::string& path, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;
    // `pitch` is accepted and ignored (SDL_mixer cannot resample on the fly); `pan` in
    // -1 (left) .. 1 (right) and `gain` in 0..1 apply to the channel the effect plays on.
    void playEffect(unsigned id, const std::string& path, bool loop, float pitch, float pan,
                    float gain) override;
    void stopEffect(unsigned id) override;
    void setEffectsVolume(float volume) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
