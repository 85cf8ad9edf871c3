// Stand-in for the ads plug-in. Placements become available and are reported received
// when told so (the driver's ad-... commands, or the window's timer); every call the game
// makes is traced. The two per-frame queries (isAvailable, getCurrBannerHeight) are traced
// only when their answer changes, so traces stay readable. Main thread only.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app_base/ads_plugin.h"

class AdsStandIn : public AdsService {
public:
    void init() override;
    void cache(const std::string& name) override;
    void setListener(AdsListener* listener) override;
    void removeListener() override;
    bool isAvailable(const std::string& name) override;
    int getCurrBannerHeight(const std::string& name) override;
    void show(const std::string& name) override;

    // --- controls (driver and window) ----------------------------------------------------
    void setAvailable(const std::string& name, bool available);
    // Reports `name` received to the current listener, if any.
    void reportReceived(const std::string& name);
    void setBannerHeight(int pixels) { bannerHeight_ = pixels; }
    int bannerHeight() const { return bannerHeight_; }
    bool hasListener() const { return listener_ != nullptr; }
    // What is on screen: the banner (shown and available) and the interstitial.
    bool bannerShown() const;
    bool interstitialShown() const { return interstitialShown_; }
    void closeInterstitial();

    // --- load timers (the window: placements arrive a while after start) ------------------
    // `name` finishes loading `seconds` from now, on the clock that advance() runs.
    void loadAfter(const std::string& name, double seconds);
    // Runs the load timers on by `seconds`. Each placement whose time has come becomes
    // available and is reported received, in the order of their times; returns them so.
    std::vector<std::string> advance(double seconds);

private:
    AdsListener* listener_ = nullptr;
    std::map<std::string, bool> available_;
    std::map<std::string, bool> lastAvailableAnswer_;
    int lastHeightAnswer_ = -1;
    int bannerHeight_ = 0;
    bool bannerRequested_ = false;
    bool interstitialShown_ = false;
    std::vector<std::pair<std::string, double>> loading_;  // name, seconds left
};
