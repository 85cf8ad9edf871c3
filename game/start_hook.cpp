// The start hook: the host calls it once when it loads the game.
#include <memory>

#include "engine/core/log.h"
#include "game/AppDelegate.h"

namespace {
// Owns the application object for the life of the process.
std::unique_ptr<AppDelegate> g_application;
}  // namespace

namespace engine {

void gameStartHook(void* /*env*/) {
    engine::androidLog(engine::LogPriority::Debug, "main", "gameStartHook");
    // A second call replaces (and destroys) the first object.
    g_application = std::make_unique<AppDelegate>();
}

}  // namespace engine
