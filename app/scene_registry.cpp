/*
 * Keeps one factory per scene in a table indexed by the enum's value, filled by set() and read by
 * get().
 */
#include "app/scene_registry.h"

#include <array>
#include <stdexcept>
#include <string>

namespace {
constexpr const char* kSceneNames[] = {"", "spa", "makeup", "dress-up", "loading screen"};
// Sized by the name list, so a new scene needs a name there too. Entries start null, which get()
// takes as not set.
std::array<SceneFactory, std::size(kSceneNames)> g_factories{};

std::size_t slot(RegisteredScene scene) {
    return static_cast<std::size_t>(scene);
}
}  // namespace

namespace scene_registry {

void set(RegisteredScene scene, SceneFactory factory) {
    g_factories.at(slot(scene)) = factory;
}

SceneFactory get(RegisteredScene scene) {
    SceneFactory factory = g_factories.at(slot(scene));
    if (!factory)
        throw std::logic_error(std::string("no scene factory registered for the ") +
                               kSceneNames[slot(scene)]);
    return factory;
}

SceneFactory activityOfLevel(int level) {
    // Level 4 would be the loading screen, so the range ends at DressUp. A level in range whose
    // factory was not set throws from get() instead of giving nullptr.
    if (level < static_cast<int>(RegisteredScene::Spa) || level > static_cast<int>(RegisteredScene::DressUp))
        return nullptr;
    return get(static_cast<RegisteredScene>(level));
}

}  // namespace scene_registry
