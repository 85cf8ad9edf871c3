// The application object the engine drives through the life of the process. The game
// derives from it; the front end calls the handlers. One instance at a time.
#pragma once

#include <functional>
#include <string>

namespace engine {

class Application {
public:
    Application();
    virtual ~Application();
    static Application* getInstance();

    // Called before the view is created, to set the context attributes.
    virtual void initGLContextAttrs() {}
    // Called once when the engine is ready; returns true when the game started.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // Asks the system to open `url` (traced); returns whether it was handed on.
    bool openURL(const std::string& url);
    // How URLs are opened here (set by the front end); without one, only traced.
    static void setUrlOpener(std::function<bool(const std::string&)> opener);
};

// The game's start hook: the front end calls it once, when the library is "loaded",
// before anything else. `env` is the host environment pointer (unused by the game).
void gameStartHook(void* env);

}  // namespace engine
