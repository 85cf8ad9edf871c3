/*
 * Defines the game's shared variables with their launch values, plus small helpers over them. The
 * two item maps start empty and resetSelectionMaps creates their keys; a missing key and a reset
 * one both read as 0 through storedItem. The sound helpers take the switch state as an argument or
 * read isSound, and none of them changes it.
 */
#include "app_base/game_state.h"

#include "engine/core/audio_engine.h"

bool isIphon5 = false;
bool isIphon4 = false;
float ScaleXY = 1.0f;
float heightY = 0.0f;
int levelNo = -1;
int isSound = 1;
int whichCurrenLevel = 1;
int how_open = 1;
bool isSpa = false;
bool isMackupArebik = false;
bool isDressUpArebik = false;
bool adShown = false;

setting_panel* setting_Spa = nullptr;
setting_panel* setting_makeupview = nullptr;
setting_panel* setting_dressupview = nullptr;

engine::ValueMap mackup_values;
engine::ValueMap dreesup_values;

int storedItem(const engine::ValueMap& map, const std::string& key) {
    auto it = map.find(key);
    return it == map.end() ? 0 : it->second.asInt();
}

void resetSelectionMaps() {
    for (const char* key :
         {"EyeBall", "EyeShadow", "EyeLash", "Blush", "Lips", "Earring", "Necklash", "Hair"})
        mackup_values[key] = engine::Value(0);
    for (const char* key : {"Shoes", "Hair", "Dress", "Necklash", "Earring"})
        dreesup_values[key] = engine::Value(0);
}

void setEffectsVolumeFor(int on) {
    engine::AudioEngine::getInstance().setEffectsVolume(on == 0 ? 0.0f : 1.0f);
}

void setMusicVolumeFor(int on) {
    engine::AudioEngine::getInstance().setBackgroundMusicVolume(on == 0 ? 0.0f : 0.2f);
}

void applySoundVolumes() {
    setEffectsVolumeFor(isSound);
    setMusicVolumeFor(isSound);
}

// Returns the new state without storing it, so the caller must assign it to isSound before
// applySoundVolumes can act on it.
int flippedSound() {
    return isSound == 1 ? 0 : 1;
}

const char* speakerImage(int on) {
    return on == 0 ? "Speaker_OFF.png" : "Speaker_On.png";
}
