// Small helpers the spa's files share for placing and scaling its sprites in design space.
#pragma once

#include <string>

#include "app/member_name.h"
#include "app_base/design_space.h"
#include "app_base/game_state.h"
#include "engine/core/node.h"

namespace spa {

// The horizontal and vertical design factors.
inline float sx() {
    return designX(1);
}
inline float sy() {
    return designY(1);
}

// The window position of design point `design`.
inline engine::Vec2 placed(engine::Vec2 design) {
    return designPoint(design.x, design.y);
}

// k x scaled to the window: x k*sx, y k*sy.
inline void scaleWindow(engine::Node* node, float k = 1.0f) {
    node->setScale(k * sx(), k * sy());
}
// k x scaled tall: x k*sx, y k*sy*ScaleXY.
inline void scaleTall(engine::Node* node, float k = 1.0f) {
    node->setScale(k * sx(), k * sy() * ScaleXY);
}

// Tagging a node with the name of the member that points at it: the app's shared helpers.
using ::indexed;
using ::member;

}  // namespace spa
