/*
 * Checks the geometry and the tree rules of nodes: bounding boxes, conversions between local and
 * world space, drawing order, removal, and what children take over from their ancestors. Test
 * nodes mostly come from one helper that sets size and anchor, and are measured alone or under the
 * fixture's stage. Angles are in degrees, clockwise, with y pointing up. Only the removal test
 * needs frames to run; the others read their results at once.
 */
#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/core/sprite.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

class Nodes : public EngineFixture {};

namespace {
// The anchor is in the middle, so a node's position names its centre. The caller owns the node
// until it hands it to `addChild`.
std::unique_ptr<Node> box(float w, float h) {
    auto n = std::make_unique<Node>();
    n->setContentSize({w, h});
    n->setAnchorPoint({0.5f, 0.5f});
    return n;
}
}  // namespace

TEST_F(Nodes, BoundingBoxFollowsPositionAnchorScaleAndRotation) {
    auto n = box(100, 50);
    n->setPosition(200, 300);
    // Left edge 200 - 100 / 2 = 150, bottom edge 300 - 50 / 2 = 275.
    EXPECT_EQ(n->getBoundingBox(), Rect(150, 275, 100, 50));
    n->setScale(2.0f, 0.5f);
    // Scaling works around the anchor: the size becomes 200 by 25, so the corner moves to (200 -
    // 100, 300 - 12.5).
    EXPECT_EQ(n->getBoundingBox(), Rect(100, 287.5f, 200, 25));
    n->setScale(1.0f);
    n->setRotation(90);
    // A quarter turn swaps width and height and leaves the centre alone. The sine and cosine are
    // not exact in floating point, hence the tolerances.
    Rect r = n->getBoundingBox();
    EXPECT_NEAR(r.size.width, 50, 1e-3);
    EXPECT_NEAR(r.size.height, 100, 1e-3);
    EXPECT_NEAR(r.midX(), 200, 1e-3);
}

TEST_F(Nodes, ClockwiseRotationTurnsTheXAxisDownward) {
    auto n = box(10, 10);
    // With the anchor and the position at the origin, the transform is the rotation alone.
    n->setAnchorPoint({0, 0});
    n->setRotation(90);
    Vec2 p = n->nodeToParentTransform().apply({10, 0});
    EXPECT_NEAR(p.x, 0, 1e-4);
    EXPECT_NEAR(p.y, -10, 1e-4);
}

TEST_F(Nodes, NodeAndWorldSpaceConversionsAreInverse) {
    Layer* layer = stage();
    layer->setAnchorPoint({0.5f, 1.0f});
    layer->setScaleY(0.9f);
    Node* child = layer->addChild(box(40, 40));
    child->setPosition(300, 500);
    child->setRotation(30);
    Vec2 world{310, 480};
    Vec2 local = child->convertToNodeSpace(world);
    // Going there and back shows only that the two conversions agree with each other. The next
    // test pins down actual world positions.
    Vec2 back = child->convertToWorldSpace(local);
    EXPECT_NEAR(back.x, world.x, 1e-3);
    EXPECT_NEAR(back.y, world.y, 1e-3);
}

TEST_F(Nodes, WorldPositionsComposeAParentsRotationAndScale) {
    Node* parent = stage()->addChild(box(100, 100));
    parent->setAnchorPoint({0, 0});
    parent->setPosition(400, 500);
    parent->setScale(2.0f, 0.5f);
    parent->setRotation(90);  // clockwise: the parent's x axis points down, its y axis right
    Node* child = parent->addChild(box(10, 10));
    child->setPosition(10, 20);
    // (5, 5) is the child's centre and anchor, so it lands on the child's position, (10, 20) in
    // the parent's space.
    Vec2 centre = child->convertToWorldSpace({5, 5});
    // (10, 20) scaled to (20, 10), then turned clockwise by 90 degrees to (10, -20).
    EXPECT_NEAR(centre.x, 410, 1e-3);
    // Adding (10, -20) to the parent's position (400, 500) gives (410, 480).
    EXPECT_NEAR(centre.y, 480, 1e-3);
    Vec2 local = child->convertToNodeSpace({410, 480});
    EXPECT_NEAR(local.x, 5, 1e-3);
    EXPECT_NEAR(local.y, 5, 1e-3);
}

TEST_F(Nodes, ALayerScaledAroundItsTopCentreKeepsItsTopEdge) {
    Layer* layer = stage();
    layer->setAnchorPoint({0.5f, 1.0f});
    layer->setScaleY(0.9f);
    Vec2 top = layer->convertToWorldSpace({0, 1024});
    Vec2 bottom = layer->convertToWorldSpace({0, 0});
    EXPECT_NEAR(top.y, 1024, 1e-3);
    // The anchor lies on the top edge, so the bottom rises to 1024 - 0.9 * 1024 = 102.4.
    EXPECT_NEAR(bottom.y, 1024 * 0.1, 1e-3);
}

TEST_F(Nodes, EqualZKeepsOrderOfArrivalAndReorderingMovesANodeLast) {
    Node* root = stage();
    Node* a = root->addChild(box(1, 1), 1);
    Node* b = root->addChild(box(1, 1), 1);
    Node* c = root->addChild(box(1, 1), 0);
    EXPECT_EQ(root->sortedChildren(), (std::vector<Node*>{c, a, b}));
    // Returning to its old z counts as a new arrival, so the node now comes after `b`.
    a->setLocalZOrder(0);
    a->setLocalZOrder(1);
    EXPECT_EQ(root->sortedChildren(), (std::vector<Node*>{c, b, a}));
}

TEST_F(Nodes, ANodeRemovedInsideItsOwnCallbackIsDestroyedAfterTheFrame) {
    Node* n = stage()->addChild(box(1, 1));
    bool ran = false;
    // The callback holds a plain pointer, which works only because removal detaches the node at
    // once but puts off its destruction.
    n->scheduleOnce(
        "bye",
        [&, n](float) {
            n->removeFromParent();
            n->setPosition(1, 1);  // still valid for the rest of the frame
            ran = true;
        },
        0.1f);
    frames(10);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(stage()->getChildren().empty());
}

TEST_F(Nodes, DisplayedOpacityAndShownFollowAncestors) {
    Node* parent = stage()->addChild(box(1, 1));
    Node* child = parent->addChild(box(1, 1));
    parent->setOpacity(128);
    child->setOpacity(128);
    // Opacities multiply as fractions of 255: 128 * 128 / 255 is about 64.25, not rounded to a
    // whole number.
    EXPECT_NEAR(child->displayedOpacity(), 64.25, 0.01);
    parent->setVisible(false);
    // Hiding the parent leaves the child's own flag alone; only `isShown` takes the ancestors into
    // account.
    EXPECT_TRUE(child->isVisible());
    EXPECT_FALSE(child->isShown());
}

TEST_F(Nodes, AMissingImageGivesAnEmptySpriteAndTheClassNameIsReadable) {
    // A missing file still gives a usable sprite, of zero size, that remembers the name it was
    // asked for.
    auto s = Sprite::create("nope.png");
    EXPECT_EQ(s->getContentSize(), Size(0, 0));
    EXPECT_EQ(s->className(), "Sprite");
    EXPECT_EQ(s->shownImage(), "nope.png");
}
