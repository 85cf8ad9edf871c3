#include "bridge/BridgeClass.h"

#include <memory>
#include <vector>

#include "app_base/activity.h"
#include "app_base/game_state.h"
#include "engine/core/application.h"
#include "engine/core/director.h"
#include "engine/core/java_bridge.h"
#include "engine/core/log.h"

bool BridgeClass::isAdShowing = false;

namespace {
// Listener objects live to the end of the process: the plug-in may call any of them.
std::vector<std::unique_ptr<BridgeClass>>& listeners() {
    static std::vector<std::unique_ptr<BridgeClass>> all;
    return all;
}
}  // namespace

float BridgeClass::scaleMyView() {
    isAdShowing = AdsPlugin::isAvailable("home");
    if (!isAdShowing || !adShown) return 1.0f;
    int h = AdsPlugin::getCurrBannerHeight("");
    float H = engine::Director::getInstance().getWinSize().height;
    // Single-precision, in this order, so every scene computes the same factor.
    float a = float(h) * H;
    float b = a / heightY;
    float c = b / H;
    float factor = 1.0f - c;
    // A banner as tall as the frame (or taller) would leave no screen, or flip it.
    constexpr float kLeast = 0.5f;
    if (!(factor >= kLeast)) {
        static int loggedHeight = -1;
        if (loggedHeight != h) {
            loggedHeight = h;
            engine::log(
                "banner of %d px leaves too little of a %.0f px frame; the scene keeps half its height", h,
                double(heightY));
        }
        factor = kLeast;
    }
    return factor;
}

void BridgeClass::showAd() {
    adShown = true;
    AdsPlugin::show("home");
}

void BridgeClass::admobFullAd() {
    AdsPlugin::show("gameover");
}

void BridgeClass::scaleAfterAd() {
    // Make sure the Director exists before the first listener, so it outlives them all.
    engine::Director::getInstance();
    listeners().push_back(std::make_unique<BridgeClass>());
    AdsPlugin::setListener(listeners().back().get());
}

void BridgeClass::adViewDidReceiveAd(const std::string& name) {
    if (name == "home") showAd();
}

void BridgeClass::ShareMyImage() {
    engine::log("Share Image Android JNI");
    engine::log("Share Image Android");
    engine::java::StaticMethodInfo info;
    if (engine::java::getStaticMethodInfo(info, AppActivityClassName, kShareImageMethod,
                                          kShareImageSignature)) {
        engine::java::callStaticVoidMethod(info, kScreenshotFile);
        engine::java::deleteLocalRef(info);
    }
}

void BridgeClass::exitGame() {
    engine::java::StaticMethodInfo info;
    if (engine::java::getStaticMethodInfo(info, AppActivityClassName, kExitPromptMethod,
                                          kExitPromptSignature)) {
        engine::java::callStaticVoidMethod(info);
        engine::java::deleteLocalRef(info);
    }
}

std::string BridgeClass::moreGamesAddress() {
    return "https://play.google.com/store/apps/developer?id=Brackwyn";
}

void BridgeClass::MoreGame() {
    if (auto* app = engine::Application::getInstance()) app->openURL(moreGamesAddress());
}
