// Audio backend for the browser page: hands every call to the page's Web Audio player
// (page.js), which decodes the pack's sounds ahead and starts making sound at the first touch,
// as browsers require. Paths are those of the page's in-memory file system. Main thread only.
#pragma once

#include "engine/core/audio_engine.h"

namespace engine {

class WebAudioDevice : public AudioDevice {
public:
    // Asks the page to decode every .mp3 file in `assetDirectory` now.
    explicit WebAudioDevice(const std::string& assetDirectory);

    void playMusic(const std::string& path, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;
    void playEffect(unsigned id, const std::string& path, bool loop, float pitch, float pan,
                    float gain) override;
    void stopEffect(unsigned id) override;
    void setEffectsVolume(float volume) override;
};

}  // namespace engine
