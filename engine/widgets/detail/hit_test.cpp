/*
 * Answers whether a window point reaches a node by testing the node's own box and then the box of
 * each scroll view above it.
 */
#include "engine/widgets/detail/hit_test.h"

#include <algorithm>

#include "engine/widgets/scroll_view.h"

namespace engine::detail {

bool boxContains(const Node& node, Vec2 world) {
    Size s = node.getContentSize();
    // The point is moved into node space, so a rotated or scaled node still needs only an upright
    // rectangle test.
    return Rect(0, 0, s.width, s.height).containsPoint(node.convertToNodeSpace(world));
}

bool touchReaches(const Node& node, Vec2 world) {
    if (!node.isRunning() || !node.isShown() || !boxContains(node, world)) return false;
    for (const Node* p = node.getParent(); p; p = p->getParent()) {
        // The scroll view's own box is its visible rectangle; its content moves inside it.
        if (dynamic_cast<const ScrollView*>(p) && !boxContains(*p, world)) return false;
    }
    return true;
}

ScrollView* enclosingScrollView(const Node& node) {
    for (Node* p = node.getParent(); p; p = p->getParent())
        if (auto* view = dynamic_cast<ScrollView*>(p)) return view;
    return nullptr;
}

Rect intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
    float x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
    // Spans 0 to 10 and 20 to 30 give x0 = 20 and x1 = 10, so the result is empty; rectangles that
    // merely share an edge also count as apart.
    if (x1 <= x0 || y1 <= y0) return Rect(x0, y0, 0, 0);
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace engine::detail
