// The game's process-wide state: everything that survives a change of scene. Defined once
// (game_state.cpp) and read or written by the scenes on the main thread only.
#pragma once

#include <string>

#include "engine/core/value.h"

class setting_panel;

extern bool isIphon5;         // frame size is one of the phone sizes
extern bool isIphon4;         // set together with isIphon5
extern float ScaleXY;         // vertical squeeze for some spa sprites: 0.85 on phone sizes
extern float heightY;         // device frame height in pixels, taken at launch
extern int levelNo;           // copy of the stored "LevelNo"
extern int isSound;           // 1 sound on, 0 off (not persisted)
extern int whichCurrenLevel;  // carousel card at the centre: 1 spa, 2 makeup, 3 dress-up
extern int how_open;          // settings panel layout: 0 row (dress-up), else column
extern bool isSpa;            // the settings panel sits in the spa scene
extern bool isMackupArebik;   // ... in the makeup scene
extern bool isDressUpArebik;  // ... in the dress-up scene
extern bool adShown;          // the banner was asked to show (never reset)

// The panel last created by each activity (non-owning; nothing reads them).
extern setting_panel* setting_Spa;
extern setting_panel* setting_makeupview;
extern setting_panel* setting_dressupview;

// The look: item number per category (0 = nothing chosen).
extern engine::ValueMap mackup_values;
extern engine::ValueMap dreesup_values;

// The item number stored under `key`, 0 (nothing chosen) when the map lacks the key.
int storedItem(const engine::ValueMap& map, const std::string& key);

// Sets every makeup key and then every dress-up key to 0 (creating absent keys).
void resetSelectionMaps();

// The engine volumes of sound switch state `on` (an `isSound` value): on = effects 1.0 and
// music 0.2; off (0) = both 0.
void setEffectsVolumeFor(int on);
void setMusicVolumeFor(int on);

// Applies `isSound` to the engine volumes: the effects first, then the music.
void applySoundVolumes();

// The `isSound` value a tap on a speaker switches to.
int flippedSound();

// The speaker picture that shows switch state `on`: "Speaker_On.png" or "Speaker_OFF.png".
const char* speakerImage(int on = isSound);
