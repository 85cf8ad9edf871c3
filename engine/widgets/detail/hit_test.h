// Touch hit testing shared by every widget that takes touches (menu items, buttons): whether a
// point in window space reaches a node, honouring visibility and the visible rectangle of every
// scroll view the node sits in. Plain functions over nodes owned elsewhere. Main thread only.
#pragma once

#include "engine/core/node.h"
#include "engine/core/types.h"

namespace engine {
class ScrollView;
}

namespace engine::detail {

// True when `world` (window points) lies inside the node's own box (0, 0, content size),
// edges included. Works for any transform, rotation included.
bool boxContains(const Node& node, Vec2 world);

// True when a touch at `world` can reach `node`: the node is on stage and shown, the point is in
// its box, and it is inside the visible rectangle of every enclosing scroll view.
bool touchReaches(const Node& node, Vec2 world);

// The nearest scroll view above `node`, or nullptr.
ScrollView* enclosingScrollView(const Node& node);

// Intersection of two rectangles; an empty (0 x 0) rectangle when they do not meet.
Rect intersect(const Rect& a, const Rect& b);

}  // namespace engine::detail
