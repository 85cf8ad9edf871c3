#include "engine/backends/recording/recording_audio_device.h"

namespace engine {

void RecordingAudioDevice::playMusic(const std::string& path, bool loop) {
    musicPath = path;
    musicLoop = loop;
    musicPaused = false;
}

void RecordingAudioDevice::playEffect(unsigned id, const std::string& path, bool loop, float, float, float) {
    effects.push_back({id, path, loop});
    if (effects.size() <= kKeptEffects) return;
    // What is still playing (looping and not stopped) stays; the oldest of the rest goes.
    for (auto it = effects.begin(); it != effects.end(); ++it) {
        if (!it->loop || it->stopped) {
            effects.erase(it);
            return;
        }
    }
}

void RecordingAudioDevice::stopEffect(unsigned id) {
    for (auto& e : effects)
        if (e.id == id) e.stopped = true;
}

}  // namespace engine
