/*
 * Passes the game's calls on to whichever ads and review services were last installed through
 * setService. Until one is installed its pointer is null: commands do nothing and queries answer
 * false or 0, so callers need no check. Calls made earlier are dropped, not replayed, so install a
 * service before init or setListener.
 */
#include "app_base/ads_plugin.h"
#include "app_base/review_plugin.h"

namespace {
AdsService* g_ads = nullptr;
ReviewService* g_review = nullptr;
}  // namespace

void AdsPlugin::setService(AdsService* service) {
    g_ads = service;
}
void AdsPlugin::init() {
    if (g_ads) g_ads->init();
}
void AdsPlugin::cache(const std::string& name) {
    if (g_ads) g_ads->cache(name);
}
void AdsPlugin::setListener(AdsListener* listener) {
    if (g_ads) g_ads->setListener(listener);
}
void AdsPlugin::removeListener() {
    if (g_ads) g_ads->removeListener();
}
bool AdsPlugin::isAvailable(const std::string& name) {
    return g_ads && g_ads->isAvailable(name);
}
int AdsPlugin::getCurrBannerHeight(const std::string& name) {
    return g_ads ? g_ads->getCurrBannerHeight(name) : 0;
}
void AdsPlugin::show(const std::string& name) {
    if (g_ads) g_ads->show(name);
}

void ReviewPlugin::setService(ReviewService* service) {
    g_review = service;
}
void ReviewPlugin::init(const char* config) {
    if (g_review) g_review->init(config);
}
void ReviewPlugin::show(bool force) {
    if (g_review) g_review->show(force);
}
