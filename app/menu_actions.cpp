/*
 * Builds button animations as actions handed to the node that runs them, and tests a point against
 * a node's box.
 */
#include "app/menu_actions.h"

#include <cmath>

void runPulse(engine::Node* node, double factor, float restX, float restY, double down, double up,
              std::function<void()> then) {
    using namespace engine;
    auto shrink = ScaleTo::create(down, float(factor * restX), float(factor * restY));
    auto back = ScaleTo::create(up, restX, restY);
    // Calling an empty std::function throws, so the call step is added only when there is
    // something to call.
    if (then)
        node->runAction(
            Sequence::create(std::move(shrink), std::move(back), CallFunc::create(std::move(then))));
    else
        node->runAction(Sequence::create(std::move(shrink), std::move(back)));
}

void HopInPlace::startWithTarget(engine::Node* target) {
    FiniteTimeAction::startWithTarget(target);
    // The base height is read at each start, not at construction, so the hop rises from where the
    // node then stands.
    baseY_ = target->getPositionY();
}

void HopInPlace::update(double t) {
    // With 3 jumps, t = 0.5 gives frac 0.5 and the full height (4 x 0.5 x 0.5 = 1). At the end
    // frac is forced to 0, so the node lands exactly on its base.
    double frac = t >= 1.0 ? 0.0 : std::fmod(t * jumps_, 1.0);
    target_->setPositionY(float(baseY_ + height_ * 4.0 * frac * (1.0 - frac)));
}

void runHopLoop(engine::Node* node, double before, float height, double after) {
    using namespace engine;
    node->runAction(RepeatForever::create(Sequence::create(
        DelayTime::create(before), HopInPlace::create(1.0, height, 3), DelayTime::create(after))));
}

bool hits(const engine::Node* node, engine::Vec2 point) {
    engine::Rect box = node->getBoundingBox();
    return box.size.width > 0 && box.size.height > 0 && box.containsPoint(point);
}
