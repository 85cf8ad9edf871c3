// What the window shows over the game for the plug-in stand-ins and the host activity: the
// banner strip along the bottom, the interstitial (a dark full-window panel with a close
// box), the review prompt (a small panel with a close button) and the exit prompt ("Leave
// the game?" with Yes / No). Laid out in design points (768 x 1024, origin bottom-left,
// y up) like the game's touches; it reads the stand-ins' state at every call and owns none
// of it. Main thread only.
#pragma once

#include "engine/core/draw_list.h"
#include "engine/core/renderer.h"
#include "frontends/host/host_activity.h"
#include "plugins/ads_standin.h"
#include "plugins/review_standin.h"

// What lies under a point, from the top-most overlay down.
enum class OverlayTarget {
    Game,               // nothing over the game there: the touch is the game's
    Blocked,            // an overlay that only swallows the touch
    InterstitialClose,  // the interstitial's close box
    ReviewClose,        // the review prompt's close button
    PromptYes,
    PromptNo,
};

class Overlays {
public:
    // `frameHeight`: the device frame's height in pixels, the unit of the banner's height.
    Overlays(const AdsStandIn& ads, const ReviewStandIn& review, const HostActivity& activity,
             float frameHeight);

    OverlayTarget hit(engine::Vec2 designPoint) const;
    // What the back key does: closes the top-most overlay that can be closed, else (Game)
    // the key is the game's.
    OverlayTarget backTarget() const;

    // Items to draw over the game's frame (empty when nothing is shown).
    engine::DrawList drawList(engine::Renderer& renderer) const;

    // Height of the banner strip in design points while it is shown, else 0.
    float bannerHeight() const;

    // Layout, in design points (tests click on these).
    static engine::Rect interstitialCloseBox();
    static engine::Rect reviewCloseButton();
    static engine::Rect promptYesButton();
    static engine::Rect promptNoButton();

private:
    const AdsStandIn& ads_;
    const ReviewStandIn& review_;
    const HostActivity& activity_;
    float frameHeight_;
};
