// Node: the element of the scene graph. A node owns its children (unique_ptr); everybody
// else keeps plain, non-owning pointers that stay valid until the node is removed. Removal
// and scene replacement defer destruction to the end of the frame, so a callback may
// remove the node that is calling it. Timers and actions of a node run only while the
// node is part of the running scene (between onEnter and onExit). Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/draw_list.h"
#include "engine/core/types.h"

namespace engine {

class Action;

// What a node's draw() appends to; `clip` is the scissor in force (scroll views).
struct DrawContext {
    DrawList& items;
    std::optional<Rect> clip;
};

class Node {
public:
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // --- tree ---------------------------------------------------------------------------
    // Adds `child` (taking ownership) at z-order `z`; returns the child for convenience.
    template <class T>
    T* addChild(std::unique_ptr<T> child, int z = 0) {
        T* raw = child.get();
        addChildImpl(std::unique_ptr<Node>(std::move(child)), z);
        return raw;
    }
    // Detaches the node from its parent; it is destroyed at the end of the current frame
    // (or at once when no frame is running).
    void removeFromParent();
    void removeAllChildren();
    Node* getParent() const { return parent_; }
    const std::vector<std::unique_ptr<Node>>& getChildren() const { return children_; }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // Children in drawing order (z ascending, then order of arrival).
    std::vector<Node*> sortedChildren() const;

    // --- geometry -----------------------------------------------------------------------
    void setPosition(Vec2 p) { position_ = p; }
    void setPosition(float x, float y) { position_ = {x, y}; }
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { position_.x = x; }
    void setPositionY(float y) { position_.y = y; }

    void setAnchorPoint(Vec2 a) { anchor_ = a; }
    Vec2 getAnchorPoint() const { return anchor_; }
    // When true (layers), the position names the bottom-left corner; scaling and rotation
    // still happen around the anchor point.
    void setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchor_ = ignore; }
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScale(float sx, float sy) {
        scaleX_ = sx;
        scaleY_ = sy;
    }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    float getScale() const { return scaleX_; }

    // Degrees, clockwise.
    void setRotation(float degrees) { rotation_ = degrees; }
    float getRotation() const { return rotation_; }

    void setContentSize(Size s) { contentSize_ = s; }
    Size getContentSize() const { return contentSize_; }

    // The node's box in its parent's space.
    Rect getBoundingBox() const;
    Affine nodeToParentTransform() const;
    Affine nodeToWorldTransform() const;
    Affine worldToNodeTransform() const { return nodeToWorldTransform().inverted(); }
    Vec2 convertToNodeSpace(Vec2 world) const { return worldToNodeTransform().apply(world); }
    Vec2 convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }

    // --- appearance ---------------------------------------------------------------------
    void setOpacity(uint8_t o) { opacity_ = o; }
    uint8_t getOpacity() const { return opacity_; }
    // The opacity drawn: own opacity times every ancestor's, 0..255.
    float displayedOpacity() const;
    void setColor(Color3B c) { color_ = c; }
    Color3B getColor() const { return color_; }
    void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    // Visible itself and through every ancestor.
    bool isShown() const;

    void setLocalZOrder(int z);
    int getLocalZOrder() const { return z_; }
    void setTag(int t) { tag_ = t; }
    int getTag() const { return tag_; }
    void setName(const std::string& n) { name_ = n; }
    const std::string& getName() const { return name_; }
    // The name of the game member that points at this node ("soap_item", "pimples[3]"), for
    // inspection only (tree traces); it changes nothing in behaviour or drawing.
    void setMemberName(const std::string& m) { member_ = m; }
    const std::string& getMemberName() const { return member_; }

    // --- actions ------------------------------------------------------------------------
    // Starts `action` on this node; the action manager owns it. Returns it (non-owning).
    Action* runAction(std::unique_ptr<Action> action);
    void stopAllActions();
    void stopAction(Action* action);
    int getNumberOfRunningActions() const;

    // --- scheduling ---------------------------------------------------------------------
    // Calls `fn(dt)` every `interval` seconds (0: every frame) until unscheduled. A key
    // names the timer; scheduling a key again replaces it.
    void schedule(const std::string& key, std::function<void(float)> fn, float interval = 0.0f);
    // Calls `fn(dt)` once after `delay` seconds.
    void scheduleOnce(const std::string& key, std::function<void(float)> fn, float delay);
    void unschedule(const std::string& key);
    void unscheduleAll();
    bool isScheduled(const std::string& key) const;

    // --- lifetime on stage --------------------------------------------------------------
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onExit();

    // --- drawing seam -------------------------------------------------------------------
    // Appends this node and its subtree, back to front, to `ctx`. `parentWorld` is the
    // parent's node-to-world transform, `parentOpacity` its displayed opacity (0..1).
    virtual void visit(DrawContext& ctx, const Affine& parentWorld, float parentOpacity);
    // Appends this node's own items (not its children). `world` maps node space to the target.
    virtual void draw(DrawContext& ctx, const Affine& world, float opacity);

    // The class name as written in the code ("Sprite", "main_screen"), for traces.
    std::string className() const;
    // The image file the node shows, as the game named it; empty when it shows none.
    virtual std::string shownImage() const { return {}; }

    // Serial number of arrival among siblings (stable ordering of equal z).
    unsigned long orderOfArrival() const { return arrival_; }

protected:
    void visitChildren(DrawContext& ctx, const Affine& world, float opacity, bool negative);

private:
    void addChildImpl(std::unique_ptr<Node> child, int z);
    std::unique_ptr<Node> detachChild(Node* child);

    // First, within 32 bytes of the start: what a frame's actions and timers read and write
    // (whether the node runs, its place, scale, turn and opacity), so a node mostly costs them
    // one cache line.
    Vec2 position_;
    float scaleX_ = 1, scaleY_ = 1, rotation_ = 0;
    uint8_t opacity_ = 255;
    bool running_ = false;
    bool visible_ = true;
    bool ignoreAnchor_ = false;
    Node* parent_ = nullptr;
    Vec2 anchor_;
    Size contentSize_;
    Color3B color_;
    int z_ = 0;
    int tag_ = -1;
    std::vector<std::unique_ptr<Node>> children_;
    std::string name_;
    std::string member_;
    unsigned long arrival_ = 0;
};

}  // namespace engine
