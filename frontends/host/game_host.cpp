/*
 * Plugs the host's renderer, audio device and plug-in services into the engine's singletons,
 * passes launch, background and foreground events to the game, and unplugs everything on
 * destruction. The singletons hold plain pointers to members of this object, so each one set in
 * the constructor is cleared in the destructor. launch() relies on that setup being done.
 */
#include "frontends/host/game_host.h"

#include "app_base/ads_plugin.h"
#include "app_base/review_plugin.h"
#include "engine/core/application.h"
#include "engine/core/audio_engine.h"
#include "engine/core/director.h"
#include "engine/core/file_utils.h"
#include "engine/core/gl_view.h"
#include "engine/core/java_bridge.h"
#include "engine/core/random.h"
#include "engine/core/trace.h"

GameHost::GameHost(const Options& o, engine::AudioDevice* audio, bool window)
    : renderer_(o.renderThreads), activity_(std::make_unique<HostActivity>(window)) {
    engine::files::setAssetDirectory(o.assets);
    engine::files::setWritablePath(o.data);
    engine::seedRandom(o.seed);
    engine::GLView::setDefaultFrameSize({float(o.frameWidth), float(o.frameHeight)});
    engine::Director::getInstance().setRenderer(&renderer_);
    engine::AudioEngine::getInstance().setDevice(audio);
    // One option governs both services: with ads off, the review service is left unset too.
    if (o.ads) {
        AdsPlugin::setService(&ads_);
        ReviewPlugin::setService(&review_);
    }
    // Without a window nothing is opened, yet the game is told that it worked.
    engine::Application::setUrlOpener(
        [window](const std::string& url) { return window ? HostActivity::openWithDesktop(url) : true; });
}

GameHost::~GameHost() {
    auto& director = engine::Director::getInstance();
    // Reset comes first, while the renderer, audio device and services are still reachable during
    // teardown; the members themselves die after this body.
    director.reset();
    director.setRenderer(nullptr);
    engine::AudioEngine::getInstance().setDevice(nullptr);
    AdsPlugin::setService(nullptr);
    ReviewPlugin::setService(nullptr);
    engine::Application::setUrlOpener(nullptr);
}

void GameHost::launch() {
    engine::gameStartHook(nullptr);
    engine::Application* app = engine::Application::getInstance();
    app->initGLContextAttrs();
    app->applicationDidFinishLaunching();
}

void GameHost::enterBackground() {
    // Traced before the handler runs, so anything the handler emits follows it.
    engine::trace::emit("app", {{"op", "background"}});
    engine::Application::getInstance()->applicationDidEnterBackground();
}

void GameHost::enterForeground() {
    engine::trace::emit("app", {{"op", "foreground"}});
    engine::Application::getInstance()->applicationWillEnterForeground();
}
