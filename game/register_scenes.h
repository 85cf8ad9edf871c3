// Fills the scene registry (app/scene_registry.h) with the factories of the activities and
// the loading screen, so that the screens below them in the link order can open them.
// Called at launch before the first scene; calling it again changes nothing. Main thread.
#pragma once

void registerScenes();
