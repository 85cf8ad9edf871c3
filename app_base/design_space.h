// Mapping from the 768 x 1024 portrait design to the window, read afresh at every use.
// In portrait x is divided by 768 and y by 1024; in landscape the other way round; on a
// square window both by 1024.
#pragma once

#include "engine/core/node.h"

float designX(float x);
float designY(float y);
float designScale();

// The design point (x, y) in window points.
engine::Vec2 designPoint(float x, float y);
// Scales `node` to the window: x by designX(1), y by designY(1).
void scaleToWindow(engine::Node* node);
// Puts `node` at the design point (x, y), scaled to the window; returns it.
template <class T>
T* placeScaled(T* node, float x, float y) {
    node->setPosition(designPoint(x, y));
    scaleToWindow(node);
    return node;
}
