/*
 * Carries the engine's audio calls over to JavaScript, where Module.salonAudio does the playing.
 * Each method passes its arguments to one of the EM_JS functions and keeps no state of its own.
 * Module.salonAudio must exist before a device is constructed, because the constructor already
 * calls it. Strings cross as pointers into the program's memory and are copied by UTF8ToString
 * during the call, so c_str() need only stay valid until it returns.
 */
#include "frontends/web/web_audio_device.h"

#include <emscripten.h>

// The page's player (page.js) is Module.salonAudio.
EM_JS(void, js_audio_prepare, (const char* dir), { Module.salonAudio.prepare(UTF8ToString(dir)); });
// The flag crosses as a number; `!!loop` gives the player a real JavaScript boolean.
EM_JS(void, js_audio_music, (const char* path, int loop),
      { Module.salonAudio.playMusic(UTF8ToString(path), !!loop); });
EM_JS(void, js_audio_pause, (), { Module.salonAudio.pauseMusic(); });
EM_JS(void, js_audio_resume, (), { Module.salonAudio.resumeMusic(); });
EM_JS(void, js_audio_music_volume, (float v), { Module.salonAudio.setMusicVolume(v); });
// The caller picks the id, and js_audio_stop later names the effect by the same number, so nothing
// has to be returned.
EM_JS(void, js_audio_effect, (unsigned id, const char* path, int loop, float pitch, float pan, float gain),
      { Module.salonAudio.playEffect(id, UTF8ToString(path), !!loop, pitch, pan, gain); });
EM_JS(void, js_audio_stop, (unsigned id), { Module.salonAudio.stopEffect(id); });
EM_JS(void, js_audio_effects_volume, (float v), { Module.salonAudio.setEffectsVolume(v); });

namespace engine {

WebAudioDevice::WebAudioDevice(const std::string& assetDirectory) {
    js_audio_prepare(assetDirectory.c_str());
}

void WebAudioDevice::playMusic(const std::string& path, bool loop) {
    js_audio_music(path.c_str(), loop);
}
void WebAudioDevice::pauseMusic() {
    js_audio_pause();
}
void WebAudioDevice::resumeMusic() {
    js_audio_resume();
}
void WebAudioDevice::setMusicVolume(float volume) {
    js_audio_music_volume(volume);
}
void WebAudioDevice::playEffect(unsigned id, const std::string& path, bool loop, float pitch, float pan,
                                float gain) {
    js_audio_effect(id, path.c_str(), loop, pitch, pan, gain);
}
void WebAudioDevice::stopEffect(unsigned id) {
    js_audio_stop(id);
}
void WebAudioDevice::setEffectsVolume(float volume) {
    js_audio_effects_volume(volume);
}

}  // namespace engine
