/*
 * Keeps the state of the ads in memory and writes trace events for what is asked of it. An ad
 * becomes available through setAvailable(), or through loadAfter() once advance() has used up its
 * seconds, which also informs the listener. show() records what was requested, and bannerShown()
 * and closeInterstitial() work from that record.
 */
#include "plugins/ads_standin.h"

#include <algorithm>

#include "engine/core/trace.h"

namespace {
void traceAds(const std::string& op, const std::string& name,
              engine::trace::Event extra = engine::trace::Event::object()) {
    extra["op"] = op;
    extra["name"] = name;
    engine::trace::emit("ads", std::move(extra));
}
}  // namespace

void AdsStandIn::init() {
    traceAds("init", "");
}

void AdsStandIn::cache(const std::string& name) {
    traceAds("cache", name);
}

void AdsStandIn::setListener(AdsListener* listener) {
    listener_ = listener;
    traceAds("set-listener", "");
}

void AdsStandIn::removeListener() {
    listener_ = nullptr;
    traceAds("remove-listener", "");
}

bool AdsStandIn::isAvailable(const std::string& name) {
    bool answer = available_.count(name) && available_[name];
    auto it = lastAvailableAnswer_.find(name);
    // Traces the first answer for a name and after that only a changed one, so repeated polling
    // does not flood the trace.
    if (it == lastAvailableAnswer_.end() || it->second != answer) {
        lastAvailableAnswer_[name] = answer;
        traceAds("is-available", name, {{"value", answer}});
    }
    return answer;
}

int AdsStandIn::getCurrBannerHeight(const std::string& name) {
    if (bannerHeight_ != lastHeightAnswer_) {
        lastHeightAnswer_ = bannerHeight_;
        traceAds("banner-height", name, {{"value", bannerHeight_}});
    }
    return bannerHeight_;
}

void AdsStandIn::show(const std::string& name) {
    traceAds("show", name);
    // A banner request is remembered even before the ad is there, so bannerShown() turns true once
    // "home" becomes available. An interstitial request without an available ad is simply lost.
    if (name == "home") bannerRequested_ = true;
    if (name == "gameover" && available_.count(name) && available_[name]) interstitialShown_ = true;
}

void AdsStandIn::setAvailable(const std::string& name, bool available) {
    available_[name] = available;
}

void AdsStandIn::reportReceived(const std::string& name) {
    traceAds("received", name, {{"listener", listener_ != nullptr}});
    if (listener_) listener_->adViewDidReceiveAd(name);
}

bool AdsStandIn::bannerShown() const {
    auto it = available_.find("home");
    return bannerRequested_ && it != available_.end() && it->second;
}

void AdsStandIn::closeInterstitial() {
    if (!interstitialShown_) return;
    // Cleared before the callbacks, so a listener that calls show() again can set it anew.
    interstitialShown_ = false;
    traceAds("dismissed", "gameover");
    if (listener_) {
        listener_->adViewWillDismissScreen("gameover");
        listener_->adViewDidDismissScreen("gameover");
    }
}

void AdsStandIn::loadAfter(const std::string& name, double seconds) {
    loading_.emplace_back(name, seconds);
}

std::vector<std::string> AdsStandIn::advance(double seconds) {
    // Sixty steps of 1/60 s add up to slightly less than one second; allow for it.
    constexpr double kSlack = 1e-9;
    std::vector<std::pair<std::string, double>> due;
    for (auto& [name, left] : loading_) {
        left -= seconds;
        if (left <= kSlack) due.emplace_back(name, left);
    }
    // Finished entries leave the list before any listener runs, so a callback may call loadAfter()
    // without disturbing a loop over loading_.
    std::erase_if(loading_, [](const auto& l) { return l.second <= kSlack; });
    // The smallest remainder arrived first: after advance(1.0), loads of 0.8 and 0.3 s stand at
    // -0.2 and -0.7, so the second is reported first. Ties keep their loading order.
    std::stable_sort(due.begin(), due.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
    std::vector<std::string> arrived;
    for (auto& [name, left] : due) {
        // Set before the report, so a listener that asks isAvailable() in its callback gets true.
        setAvailable(name, true);
        reportReceived(name);
        arrived.push_back(name);
    }
    return arrived;
}
