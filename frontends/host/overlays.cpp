/*
 * Answers which overlay lies under a point and builds the solid rectangles and texts that show the
 * overlays. Both sides work from the same fixed rectangles in design points, so a button is hit
 * exactly where it is drawn. hit() and backTarget() ask about the overlays from the top-most down,
 * while drawList() appends them from the lowest up, so a change to one order has to be made in the
 * others as well. Painter gathers the items of one drawList() call, and the finished list is moved
 * out of it.
 */
#include "frontends/host/overlays.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
using engine::Color3B;
using engine::DrawItem;
using engine::DrawList;
using engine::Rect;
using engine::Vec2;

constexpr float kWidth = 768, kHeight = 1024;

// Colours: a warm banner, a night-blue interstitial, white dialogs with bold buttons.
constexpr Color3B kBannerFill{255, 244, 214}, kBannerEdge{214, 170, 110}, kBannerText{120, 82, 40};
constexpr Color3B kAdPanel{46, 52, 88}, kAdText{255, 255, 255}, kAdNote{186, 192, 220};
constexpr Color3B kDialog{255, 255, 255}, kDialogText{60, 40, 70}, kDialogNote{120, 110, 130};
constexpr Color3B kBlack{0, 0, 0}, kWhite{255, 255, 255}, kCloseMark{40, 40, 48};
constexpr Color3B kYes{226, 78, 120}, kNo{96, 140, 214}, kReviewButton{226, 78, 120};

// Each rectangle is x, y, width, height from its bottom-left corner. The panels are centred across
// the design width: 84 + 600 + 84 and 124 + 520 + 124 both give 768. The interstitial's close box
// sits outside its panel, near the top right corner of the window.
const Rect kInterstitialPanel{84, 332, 600, 380};
const Rect kInterstitialClose{656, 912, 88, 88};
const Rect kReviewPanel{124, 382, 520, 280};
const Rect kReviewClose{284, 412, 200, 76};
const Rect kPromptPanel{124, 392, 520, 260};
// Inside the 520-wide panel the two buttons leave 40 points at either side and 40 between them
// (164 to 364, then 404 to 604), so no point belongs to both.
const Rect kPromptYes{164, 422, 200, 80};
const Rect kPromptNo{404, 422, 200, 80};

class Painter {
public:
    explicit Painter(engine::Renderer& r) : renderer_(r) {}

    void fill(const Rect& r, Color3B colour, float opacity = 1.0f) {
        DrawItem item;
        item.kind = DrawItem::Kind::Solid;
        // The source starts at zero and carries only the size; the position is all in the
        // transform.
        item.source = Rect(0, 0, r.size.width, r.size.height);
        item.transform = engine::Affine::translation(r.origin.x, r.origin.y);
        item.tint = colour;
        item.opacity = opacity;
        items.push_back(item);
    }

    // A bar of `length` x `thickness` centred on `centre`, turned by `degrees` (counter-clockwise).
    void bar(Vec2 centre, float length, float thickness, double degrees, Color3B colour) {
        const double t = degrees * std::numbers::pi / 180.0;
        DrawItem item;
        item.kind = DrawItem::Kind::Solid;
        item.source = Rect(0, 0, length, thickness);
        engine::Affine rotate{std::cos(t), std::sin(t), -std::sin(t), std::cos(t), centre.x, centre.y};
        // The right-hand translation acts first and brings the bar's middle to the origin, so the
        // turn is about the middle and not a corner. At 45 degrees the end of a 56-long bar lands
        // about 19.8 points across and 19.8 up from `centre`.
        item.transform = rotate * engine::Affine::translation(-length / 2.0, -thickness / 2.0);
        item.tint = colour;
        items.push_back(item);
    }

    // The edges lie inside `r`, so a framed panel grows no larger. The strips overlap at the
    // corners, which doesn't show because they are opaque.
    void frame(const Rect& r, float width, Color3B colour) {
        fill({r.minX(), r.minY(), r.size.width, width}, colour);
        fill({r.minX(), r.maxY() - width, r.size.width, width}, colour);
        fill({r.minX(), r.minY(), width, r.size.height}, colour);
        fill({r.maxX() - width, r.minY(), width, r.size.height}, colour);
    }

    // `text` centred on `centre`, in the fallback font.
    void text(const std::string& text, float size, Vec2 centre, Color3B colour) {
        DrawItem item;
        item.kind = DrawItem::Kind::Text;
        item.text = text;
        item.style.fontSize = size;
        // The size is known only to the renderer, which is why drawList() needs one. The origin is
        // then rounded to whole points: a text 101 wide centred on 384 would start at 333.5 and is
        // put at 334.
        engine::Size s = renderer_.textSize(item.style, text);
        item.transform = engine::Affine::translation(std::round(centre.x - s.width / 2),
                                                     std::round(centre.y - s.height / 2));
        item.tint = colour;
        items.push_back(item);
    }

    void button(const Rect& r, const std::string& label, Color3B colour) {
        fill(r, colour);
        text(label, 34, {r.midX(), r.midY()}, kWhite);
    }

    DrawList items;

private:
    engine::Renderer& renderer_;
};
}  // namespace

Overlays::Overlays(const AdsStandIn& ads, const ReviewStandIn& review, const HostActivity& activity,
                   float frameHeight)
    : ads_(ads), review_(review), activity_(activity), frameHeight_(frameHeight) {}

Rect Overlays::interstitialCloseBox() {
    return kInterstitialClose;
}
Rect Overlays::reviewCloseButton() {
    return kReviewClose;
}
Rect Overlays::promptYesButton() {
    return kPromptYes;
}
Rect Overlays::promptNoButton() {
    return kPromptNo;
}

float Overlays::bannerHeight() const {
    // Written as !(x > 0) so that a NaN height is turned away along with zero and negative ones
    // before the division below. A banner of 164 pixels on a frame 2048 high gives 164 / 2048 *
    // 1024 = 82 points.
    if (!ads_.bannerShown() || !(frameHeight_ > 0)) return 0;
    // The stand-in reports device pixels; the game squeezes by the same share of its height.
    return std::min(kHeight, float(ads_.bannerHeight()) / frameHeight_ * kHeight);
}

OverlayTarget Overlays::hit(Vec2 p) const {
    // An open prompt answers for every point, so nothing beneath it can be reached: with the exit
    // prompt over the interstitial, a click on the interstitial's close box is Blocked.
    if (activity_.exitPromptOpen()) {
        if (kPromptYes.containsPoint(p)) return OverlayTarget::PromptYes;
        if (kPromptNo.containsPoint(p)) return OverlayTarget::PromptNo;
        return OverlayTarget::Blocked;
    }
    if (ads_.interstitialShown())
        return kInterstitialClose.containsPoint(p) ? OverlayTarget::InterstitialClose
                                                   : OverlayTarget::Blocked;
    if (review_.promptShown())
        return kReviewClose.containsPoint(p) ? OverlayTarget::ReviewClose : OverlayTarget::Blocked;
    // The banner takes its own touches, as the plug-in's view does on a phone.
    if (p.y < bannerHeight()) return OverlayTarget::Blocked;
    return OverlayTarget::Game;
}

OverlayTarget Overlays::backTarget() const {
    // Back answers the exit prompt with No, so pressing the key again does not leave the game. The
    // banner has no case here because it has nothing to close.
    if (activity_.exitPromptOpen()) return OverlayTarget::PromptNo;
    if (ads_.interstitialShown()) return OverlayTarget::InterstitialClose;
    if (review_.promptShown()) return OverlayTarget::ReviewClose;
    return OverlayTarget::Game;
}

DrawList Overlays::drawList(engine::Renderer& renderer) const {
    Painter paint(renderer);
    if (float h = bannerHeight(); h > 0) {
        paint.fill({0, 0, kWidth, h}, kBannerFill);
        paint.fill({0, h - 3, kWidth, 3}, kBannerEdge);
        // The label shrinks with a low strip: from about 81 points of height it stays at 34, while
        // a strip of 50 gets 21.
        paint.text("Advertisement", std::min(34.0f, h * 0.42f), {kWidth / 2, h / 2}, kBannerText);
    }
    if (review_.promptShown()) {
        // Covers the banner too, so the strip is dimmed along with the game.
        paint.fill({0, 0, kWidth, kHeight}, kBlack, 0.45f);
        paint.fill(kReviewPanel, kDialog);
        paint.text("Enjoying the game?", 38, {kWidth / 2, kReviewPanel.maxY() - 60}, kDialogText);
        paint.text("Rate it in the store whenever you like.", 24, {kWidth / 2, kReviewPanel.maxY() - 112},
                   kDialogNote);
        paint.button(kReviewClose, "Close", kReviewButton);
    }
    if (ads_.interstitialShown()) {
        paint.fill({0, 0, kWidth, kHeight}, kBlack, 0.88f);
        paint.fill(kInterstitialPanel, kAdPanel);
        paint.frame(kInterstitialPanel, 4, kAdNote);
        paint.text("Advertisement", 58, {kWidth / 2, kInterstitialPanel.midY() + 40}, kAdText);
        paint.text("Click the close box to go back to the game", 24,
                   {kWidth / 2, kInterstitialPanel.midY() - 50}, kAdNote);
        paint.fill(kInterstitialClose, kWhite);
        paint.frame(kInterstitialClose, 4, kCloseMark);
        Vec2 c{kInterstitialClose.midX(), kInterstitialClose.midY()};
        paint.bar(c, 56, 10, 45, kCloseMark);
        paint.bar(c, 56, 10, -45, kCloseMark);
    }
    if (activity_.exitPromptOpen()) {
        paint.fill({0, 0, kWidth, kHeight}, kBlack, 0.55f);
        paint.fill(kPromptPanel, kDialog);
        paint.text("Leave the game?", 44, {kWidth / 2, kPromptPanel.maxY() - 80}, kDialogText);
        paint.button(kPromptYes, "Yes", kYes);
        paint.button(kPromptNo, "No", kNo);
    }
    // `items` is a member of a local object, which a plain return would copy; the move hands the
    // list over.
    return std::move(paint.items);
}
