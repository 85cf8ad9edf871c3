#include "engine/backends/sdl/sdl_audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace engine {
namespace {
struct ChunkFree {
    void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
};
struct MusicFree {
    void operator()(Mix_Music* m) const { Mix_FreeMusic(m); }
};
using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkFree>;
using MusicPtr = std::unique_ptr<Mix_Music, MusicFree>;

constexpr int kFirstChannels = 16;
constexpr int kMostChannels = 256;

int mixerVolume(float v) {
    return int(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// Opens the mixer on the audio driver SDL picks (or the one named by SDL_AUDIODRIVER).
bool openMixer(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
        error = SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) < 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}
}  // namespace

struct SdlAudioDevice::Impl {
    bool open = false;
    std::string driver;
    // Loaded chunks by path; a path that failed to load maps to nullptr so it is reported once.
    std::map<std::string, ChunkPtr> chunks;
    MusicPtr music;
    std::vector<std::string> failedMusic;
    // Per mixer channel: the engine's id of the effect last started on it, and its gain.
    std::vector<unsigned> channelEffect;
    std::vector<float> channelGain;
    float effectsVolume = 1.0f;

    Mix_Chunk* chunk(const std::string& path) {
        auto it = chunks.find(path);
        if (it == chunks.end()) {
            ChunkPtr loaded(Mix_LoadWAV(path.c_str()));
            if (!loaded)
                std::fprintf(stderr, "audio: cannot decode \"%s\": %s\n", path.c_str(), Mix_GetError());
            it = chunks.emplace(path, std::move(loaded)).first;
        }
        return it->second.get();
    }

    // A channel with nothing on it; opens more channels rather than cut a sound short.
    int freeChannel() {
        int channel = Mix_GroupAvailable(-1);
        while (channel < 0 && int(channelEffect.size()) < kMostChannels) {
            int more = std::min(kMostChannels, int(channelEffect.size()) * 2);
            Mix_AllocateChannels(more);
            channelEffect.resize(size_t(more), 0);
            channelGain.resize(size_t(more), 1.0f);
            channel = Mix_GroupAvailable(-1);
        }
        return channel;
    }

    int channelOf(unsigned id) const {
        if (id == 0) return -1;
        for (size_t ch = 0; ch < channelEffect.size(); ++ch)
            if (channelEffect[ch] == id && Mix_Playing(int(ch))) return int(ch);
        return -1;
    }
};

SdlAudioDevice::SdlAudioDevice() : impl_(std::make_unique<Impl>()) {
    // The mp3 decoder must be loaded before the mixer opens, or chunks cannot decode mp3.
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0)
        std::fprintf(stderr, "audio: no mp3 decoder: %s\n", Mix_GetError());
    std::string error;
    bool open = openMixer(error);
    if (!open) {
        // No usable sound card: SDL's dummy driver consumes the sound, so the game still runs.
        std::fprintf(stderr, "audio: cannot open the audio device (%s); using the dummy driver\n",
                     error.c_str());
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        open = openMixer(error);
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (!open)
            std::fprintf(stderr, "audio: cannot open the dummy driver either (%s); no sound\n",
                         error.c_str());
    }
    if (!open) {
        Mix_Quit();
        return;
    }
    impl_->open = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    impl_->driver = driver ? driver : "";
    std::fprintf(stderr, "audio: driver %s\n", impl_->driver.c_str());
    Mix_AllocateChannels(kFirstChannels);
    impl_->channelEffect.assign(kFirstChannels, 0);
    impl_->channelGain.assign(kFirstChannels, 1.0f);
}

SdlAudioDevice::~SdlAudioDevice() {
    if (!impl_->open) return;
    // Silence everything before freeing what the mixer thread reads.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    impl_->chunks.clear();
    impl_->music.reset();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioDevice::isOpen() const {
    return impl_->open;
}

std::string SdlAudioDevice::driverName() const {
    return impl_->driver;
}

std::vector<std::string> SdlAudioDevice::effectDecoders() const {
    std::vector<std::string> out;
    for (int i = 0; i < Mix_GetNumChunkDecoders(); ++i) out.emplace_back(Mix_GetChunkDecoder(i));
    return out;
}

bool SdlAudioDevice::isEffectPlaying(unsigned id) const {
    return impl_->open && impl_->channelOf(id) >= 0;
}

bool SdlAudioDevice::isMusicPlaying() const {
    return impl_->open && Mix_PlayingMusic() && !Mix_PausedMusic();
}

void SdlAudioDevice::playMusic(const std::string& path, bool loop) {
    if (!impl_->open) return;
    Mix_HaltMusic();
    impl_->music.reset(Mix_LoadMUS(path.c_str()));
    if (!impl_->music) {
        auto& failed = impl_->failedMusic;
        if (std::find(failed.begin(), failed.end(), path) == failed.end()) {
            failed.push_back(path);
            std::fprintf(stderr, "audio: cannot decode music \"%s\": %s\n", path.c_str(), Mix_GetError());
        }
        return;
    }
    if (Mix_PlayMusic(impl_->music.get(), loop ? -1 : 1) < 0)
        std::fprintf(stderr, "audio: cannot play music \"%s\": %s\n", path.c_str(), Mix_GetError());
}

void SdlAudioDevice::pauseMusic() {
    if (impl_->open) Mix_PauseMusic();
}

void SdlAudioDevice::resumeMusic() {
    if (impl_->open) Mix_ResumeMusic();
}

void SdlAudioDevice::setMusicVolume(float volume) {
    if (impl_->open) Mix_VolumeMusic(mixerVolume(volume));
}

void SdlAudioDevice::playEffect(unsigned id, const std::string& path, bool loop, float /*pitch*/, float pan,
                                float gain) {
    if (!impl_->open) return;
    Mix_Chunk* c = impl_->chunk(path);
    if (!c) return;
    int channel = impl_->freeChannel();
    if (channel < 0) {
        std::fprintf(stderr, "audio: no free channel for \"%s\"\n", path.c_str());
        return;
    }
    // Volume and panning go on while the channel is silent, then the sound starts.
    impl_->channelEffect[size_t(channel)] = id;
    impl_->channelGain[size_t(channel)] = std::clamp(gain, 0.0f, 1.0f);
    Mix_Volume(channel, mixerVolume(impl_->effectsVolume * impl_->channelGain[size_t(channel)]));
    float p = std::clamp(pan, -1.0f, 1.0f);
    // Full volume on both sides unregisters the panning effect of a reused channel.
    auto left = Uint8(std::lround(255.0f * std::min(1.0f, 1.0f - p)));
    auto right = Uint8(std::lround(255.0f * std::min(1.0f, 1.0f + p)));
    Mix_SetPanning(channel, left, right);
    if (Mix_PlayChannel(channel, c, loop ? -1 : 0) < 0)
        std::fprintf(stderr, "audio: cannot play \"%s\": %s\n", path.c_str(), Mix_GetError());
}

void SdlAudioDevice::stopEffect(unsigned id) {
    if (!impl_->open) return;
    int channel = impl_->channelOf(id);
    if (channel >= 0) Mix_HaltChannel(channel);
}

void SdlAudioDevice::setEffectsVolume(float volume) {
    impl_->effectsVolume = std::clamp(volume, 0.0f, 1.0f);
    if (!impl_->open) return;
    for (size_t ch = 0; ch < impl_->channelGain.size(); ++ch)
        Mix_Volume(int(ch), mixerVolume(impl_->effectsVolume * impl_->channelGain[ch]));
}

}  // namespace engine
