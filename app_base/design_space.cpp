/*
 * Maps design coordinates to window points with a separate factor for each axis, and scales nodes
 * by the same factors.
 */
#include "app_base/design_space.h"

#include "engine/core/director.h"

namespace {
float horizontalFactor() {
    engine::Size w = engine::Director::getInstance().getWinSize();
    return w.width / (w.height > w.width ? 768.0f : 1024.0f);
}
float verticalFactor() {
    engine::Size w = engine::Director::getInstance().getWinSize();
    return w.height / (w.width > w.height ? 768.0f : 1024.0f);
}
}  // namespace

float designX(float x) {
    return horizontalFactor() * x;
}
float designY(float y) {
    return verticalFactor() * y;
}
float designScale() {
    return (horizontalFactor() + verticalFactor()) * 0.5f;
}

engine::Vec2 designPoint(float x, float y) {
    // In a 768 x 1536 window the factors are 1 and 1.5, so (100, 100) becomes (100, 150).
    return {designX(x), designY(y)};
}

void scaleToWindow(engine::Node* node) {
    // The axes scale separately, so a picture stretches when the window's proportions differ from
    // the design's.
    node->setScale(designX(1), designY(1));
}
