/*
 * Traces each sound request, updates the engine's own state, then forwards it to the device if one
 * is set. Files pass through resolve() first, and an empty path means the device is not asked to
 * play. The state therefore follows what the game requested, not what is audible.
 */
#include "engine/core/audio_engine.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"

namespace engine {

AudioEngine& AudioEngine::getInstance() {
    static AudioEngine engine;
    return engine;
}

std::string AudioEngine::resolve(const std::string& file, uintmax_t maxBytes) {
    std::string path = files::fullPathForFilename(file);
    if (!files::isFileExist(path)) {
        files::reportMissingAsset(file);
        return {};
    }
    std::error_code ec;
    // The error_code overload does not throw; when the size cannot be read, the file is let
    // through.
    const uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec && size > maxBytes) {
        // insert() reports true only for a name not yet in the set, so repeated plays of an
        // oversized file log once.
        if (refused_.insert(file).second)
            log("sound \"%s\" is %ju bytes, over the cap of %ju bytes for a sound decoded whole; not played",
                path.c_str(), size, maxBytes);
        return {};
    }
    return path;
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    trace::emit("music", {{"op", "play"}, {"file", file}, {"loop", loop}});
    musicFile_ = file;
    // Set before the file is looked up, so isBackgroundMusicPlaying() reports true even with a
    // missing file or no device.
    musicPlaying_ = true;
    musicPaused_ = false;
    std::string path = resolve(file);
    if (device_ && !path.empty()) device_->playMusic(path, loop);
}

void AudioEngine::pauseBackgroundMusic() {
    trace::emit("music", {{"op", "pause"}, {"file", musicFile_}});
    musicPaused_ = true;
    if (device_) device_->pauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    trace::emit("music", {{"op", "resume"}, {"file", musicFile_}});
    musicPaused_ = false;
    if (device_) device_->resumeMusic();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    // The trace and the device both get the clamped value: 1.5 becomes 1.
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    trace::emit("volume", {{"channel", "music"}, {"value", trace::real(musicVolume_)}});
    if (device_) device_->setMusicVolume(musicVolume_);
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    // Taken before the file is checked, so a missing sound uses up an id too and numbering does
    // not depend on the files or device present.
    unsigned id = nextId_++;
    trace::emit("effect", {{"file", file},
                           {"id", id},
                           {"loop", loop},
                           {"pitch", trace::real(pitch)},
                           {"pan", trace::real(pan)},
                           {"gain", trace::real(gain)}});
    std::string path = resolve(file, kMaxEffectFileBytes);
    if (device_ && !path.empty()) device_->playEffect(id, path, loop, pitch, pan, gain);
    return id;
}

void AudioEngine::stopEffect(unsigned id) {
    trace::emit("effect-stop", {{"id", id}});
    if (device_) device_->stopEffect(id);
}

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    trace::emit("volume", {{"channel", "effects"}, {"value", trace::real(effectsVolume_)}});
    if (device_) device_->setEffectsVolume(effectsVolume_);
}

// Resets the engine's own state without calling the device, which stays set. Ids start again from
// 1, and refused_ keeps its names, so those files are not logged again.
void AudioEngine::reset() {
    musicFile_.clear();
    musicVolume_ = effectsVolume_ = 1.0f;
    musicPlaying_ = musicPaused_ = false;
    nextId_ = 1;
}

}  // namespace engine
