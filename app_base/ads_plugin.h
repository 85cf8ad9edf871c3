// The ads plug-in as the game calls it: class-level operations on placements named by
// string, and a listener for its callbacks. The operations forward to the AdsService
// installed by the front end (a stand-in here); with none installed they do nothing and
// report nothing available. Main thread only.
#pragma once

#include <string>

// Callbacks of the ads plug-in. The game overrides only what it acts on.
class AdsListener {
public:
    virtual ~AdsListener() = default;
    virtual void adViewDidReceiveAd(const std::string& name) { (void)name; }
    virtual void adViewDidFailToReceiveAdWithError(const std::string& name, const std::string& message) {
        (void)name;
        (void)message;
    }
    virtual void adViewWillPresentScreen(const std::string& name) { (void)name; }
    virtual void adViewDidDismissScreen(const std::string& name) { (void)name; }
    virtual void adViewWillDismissScreen(const std::string& name) { (void)name; }
    virtual void adViewWillLeaveApplication(const std::string& name) { (void)name; }
    virtual void reward(const std::string& name, const std::string& currency, double amount) {
        (void)name;
        (void)currency;
        (void)amount;
    }
};

// What an ads implementation provides (the stand-in in plugins/).
class AdsService {
public:
    virtual ~AdsService() = default;
    virtual void init() = 0;
    virtual void cache(const std::string& name) = 0;
    virtual void setListener(AdsListener* listener) = 0;  // not owned; must stay valid
    virtual void removeListener() = 0;
    virtual bool isAvailable(const std::string& name) = 0;
    virtual int getCurrBannerHeight(const std::string& name) = 0;  // device pixels
    virtual void show(const std::string& name) = 0;
};

class AdsPlugin {
public:
    static void setService(AdsService* service);  // front end; not owned
    static void init();
    static void cache(const std::string& name);
    static void setListener(AdsListener* listener);
    static void removeListener();
    static bool isAvailable(const std::string& name);
    static int getCurrBannerHeight(const std::string& name = "");
    static void show(const std::string& name);
};
