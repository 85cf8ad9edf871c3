// The game's bridge to the ads plug-in and the host activity: class-level operations for
// the placements, the banner-fitting factor, sharing, the exit prompt and the store page.
// The object form exists only to receive the ads plug-in's callbacks; the objects made by
// scaleAfterAd stay valid until the process exits. Main thread only.
#pragma once

#include <string>

#include "app_base/ads_plugin.h"
#include "engine/core/layer.h"

class BridgeClass : public engine::Layer, public AdsListener {
public:
    // The plug-in's last answer to whether "home" is available.
    static bool isAdShowing;

    // The factor by which a scene squeezes itself vertically to free the banner's strip;
    // never below 0.5, however tall the banner is reported.
    static float scaleMyView();
    // Marks the banner asked for and shows "home".
    static void showAd();
    // Shows the "gameover" interstitial.
    static void admobFullAd();
    // Makes a new bridge object the plug-in's listener.
    static void scaleAfterAd();
    // Asks the activity to share "ScreenShot.png".
    static void ShareMyImage();
    // Asks the activity for its exit prompt.
    static void exitGame();
    // Opens the store's developer page.
    static void MoreGame();

    // The store's developer page.
    static std::string moreGamesAddress();

    void adViewDidReceiveAd(const std::string& name) override;
};
