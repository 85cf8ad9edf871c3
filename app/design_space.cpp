/*
 * Converts design lengths to window points with one factor per axis, the window's orientation
 * choosing each divisor.
 */
#include "app/design_space.h"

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

float designX(float x) { return horizontalFactor() * x; }
float designY(float y) { return verticalFactor() * y; }
// The mean of both factors scales without distortion: a 768 x 2048 window gives (1 + 2) / 2 = 1.5.
float designScale() { return (horizontalFactor() + verticalFactor()) * 0.5f; }
