/*
 * Runs the launch sequence and stops or restarts the frame loop and music as the app changes
 * state. Launch fills the scene registry and starts the plugins, then sets up the view, whose
 * frame size decides the phone flags and scale. The saved level, music and selection maps follow,
 * and the title scene runs last because its init already lays out nodes and reads shared game
 * state.
 */
#include "game/AppDelegate.h"

#include <utility>

#include "app_base/ads_plugin.h"
#include "app_base/game_state.h"
#include "app_base/review_plugin.h"
#include "engine/core/audio_engine.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "game/register_scenes.h"
#include "menus/main_screen.h"

namespace {
// Frame sizes (pixels) of the phone size class.
constexpr std::pair<float, float> kPhoneFrames[] = {{640, 960},  {640, 1136}, {960, 640},
                                                    {960, 1704}, {1136, 640}, {1704, 960}};
}  // namespace

AppDelegate::~AppDelegate() = default;

void AppDelegate::initGLContextAttrs() {
    engine::GLView::setGLContextAttrs({8, 8, 8, 8, 24, 8});
}

bool AppDelegate::applicationDidFinishLaunching() {
    registerScenes();
    ReviewPlugin::init(nullptr);
    AdsPlugin::init();
    AdsPlugin::cache("home");
    AdsPlugin::cache("gameover");
    AdsPlugin::cache("rewarded");

    auto& director = engine::Director::getInstance();
    if (!director.getOpenGLView()) director.setOpenGLView(engine::GLView::create("Larkspindle"));
    engine::GLView* view = director.getOpenGLView();
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0f / 60);
    // The scenes place their nodes on this 768 by 1024 grid, with 384, 512 as its centre.
    view->setDesignResolutionSize(768, 1024, engine::ResolutionPolicy::ExactFit);

    engine::Size frame = view->getFrameSize();
    // Only an exact match counts, and it sets both flags, so testing isIphon5 below is enough: 640
    // by 1136 gets ScaleXY 0.85, while 768 by 1024 matches no entry and leaves ScaleXY alone.
    for (auto [w, h] : kPhoneFrames) {
        if (frame.width == w && frame.height == h) {
            isIphon4 = true;
            isIphon5 = true;
        }
    }
    if (isIphon5) ScaleXY = 0.85f;

    auto& store = engine::SettingsStore::getInstance();
    // The key is true once an earlier launch has written it. The first launch stores -1 and does
    // not touch levelNo.
    if (!store.getBoolForKey("FirstTime")) {
        // Both keys reach the disk together: a store with "FirstTime" but no "LevelNo" would
        // read level 0 on every later launch.
        engine::SettingsStore::WriteBatch together(store);
        store.setBoolForKey("FirstTime", true);
        store.setIntegerForKey("LevelNo", -1);
    } else {
        levelNo = store.getIntegerForKey("LevelNo");
    }

    heightY = view->getFrameSize().height;
    engine::log("quillmoss(tempScreenSize Height %f)", double(heightY));

    auto& audio = engine::AudioEngine::getInstance();
    audio.playBackgroundMusic("Background_music.mp3", true);
    audio.setBackgroundMusicVolume(0.2f);

    resetSelectionMaps();

    director.runWithScene(main_screen::createScene());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director::getInstance().stopAnimation();
    engine::AudioEngine::getInstance().pauseBackgroundMusic();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Director::getInstance().startAnimation();
    engine::AudioEngine::getInstance().resumeBackgroundMusic();
}
