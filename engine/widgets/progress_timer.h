// ProgressTimer: shows part of an image according to a percentage, as a bar that grows from a
// midpoint at the rates given per axis; ProgressTo moves the percentage over time. The timer
// owns the sprite it shows (kept out of the scene graph); its size and centre anchor are the
// sprite's. Main thread only; ProgressTo advances on the Director's frames like every action.
#pragma once

#include <memory>
#include <string>

#include "engine/core/action.h"
#include "engine/core/node.h"
#include "engine/core/sprite.h"

namespace engine {

class ProgressTimer : public Node {
public:
    // The bar is the only kind this engine draws.
    enum class Type { Bar };

    static std::unique_ptr<ProgressTimer> create(std::unique_ptr<Sprite> sprite);
    static std::unique_ptr<ProgressTimer> create(const std::string& imageFile) {
        return create(Sprite::create(imageFile));
    }
    ProgressTimer() { setAnchorPoint({0.5f, 0.5f}); }

    void setType(Type type) { type_ = type; }
    Type getType() const { return type_; }
    // Where the bar starts, as fractions of the image (0, 0 bottom-left; 1, 1 top-right).
    void setMidpoint(Vec2 midpoint);
    Vec2 getMidpoint() const { return midpoint_; }
    // How much each axis follows the percentage: (1, 0) grows in width only, keeping the full
    // height; (0, 0) always shows the whole image.
    void setBarChangeRate(Vec2 rate);
    Vec2 getBarChangeRate() const { return rate_; }
    // 0..100 (clamped).
    void setPercentage(float percentage);
    float getPercentage() const { return percentage_; }

    Sprite* getSprite() const { return sprite_.get(); }
    // The part of the node's box shown now, in node units.
    Rect shownRect() const;

    std::string shownImage() const override;
    void draw(DrawContext& ctx, const Affine& world, float opacity) override;

private:
    std::unique_ptr<Sprite> sprite_;
    Type type_ = Type::Bar;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 rate_{1, 1};
    float percentage_ = 0;
};

// Moves a ProgressTimer's percentage from its value at the start to `percentage` over the
// duration. On any other node it does nothing.
class ProgressTo : public FiniteTimeAction {
public:
    static std::unique_ptr<ProgressTo> create(double duration, float percentage) {
        return std::make_unique<ProgressTo>(duration, percentage);
    }
    ProgressTo(double duration, float percentage) : FiniteTimeAction(duration), to_(percentage) {}
    void startWithTarget(Node* target) override;
    void update(double progress) override;

private:
    ProgressTimer* timer_ = nullptr;
    float from_ = 0, to_;
};

}  // namespace engine
