// The scenes a screen opens whose code sits in a target above its own: the selection screen
// opens the activities by their level number (1 spa, 2 makeup, 3 dress-up), and the settings
// panel opens the loading screen from inside an activity. The game fills the table once at
// launch, before the first scene (game/register_scenes.cpp). Plain function pointers, no
// ownership. Main thread only.
#pragma once

#include <memory>

#include "engine/core/scene.h"

using SceneFactory = std::unique_ptr<engine::Scene> (*)();

// The activities keep their level numbers.
enum class RegisteredScene { Spa = 1, Makeup = 2, DressUp = 3, LoadingScreen = 4 };

namespace scene_registry {

// Sets (or replaces) the factory of `scene`.
void set(RegisteredScene scene, SceneFactory factory);
// The factory of `scene`; throws std::logic_error naming the scene when none was set.
SceneFactory get(RegisteredScene scene);
// The factory of the activity with level number `level`, or nullptr for a number that
// names no activity.
SceneFactory activityOfLevel(int level);

}  // namespace scene_registry
