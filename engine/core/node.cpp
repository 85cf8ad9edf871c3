/*
 * Implements the scene tree: ownership of children, entering and leaving the stage, transforms,
 * opacity and drawing order. Actions, timers and deferred destruction are delegated to the
 * Director's managers, which know a node by its raw pointer. The running flag spreads down the
 * tree through onEnter and onExit, while visit carries the accumulated transform and opacity down
 * to each draw call.
 */
#include "engine/core/node.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/action.h"
#include "engine/core/action_manager.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/scheduler.h"

namespace engine {
namespace {
// Shared by all nodes and only ever increased, so arrival numbers given by adding or reordering do
// not repeat among siblings.
unsigned long g_arrival = 0;
}

Node::Node() = default;

// The managers are told first because they refer to this node by address. The children's parent
// pointers are then cleared, so that a child destroyed along with children_ finds no
// half-destroyed parent.
Node::~Node() {
    Director& d = Director::getInstance();
    d.getScheduler().unscheduleAll(this);
    d.getActionManager().removeAll(this);
    d.getEventDispatcher().removeListenersForNode(this);
    for (auto& c : children_) c->parent_ = nullptr;
}

void Node::addChildImpl(std::unique_ptr<Node> child, int z) {
    if (!child) return;
    Node* raw = child.get();
    raw->parent_ = this;
    raw->z_ = z;
    raw->arrival_ = ++g_arrival;
    children_.push_back(std::move(child));
    // Under a parent that is not running, the child waits and enters with the parent's own
    // onEnter.
    if (running_) raw->onEnter();
}

std::unique_ptr<Node> Node::detachChild(Node* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == child; });
    if (it == children_.end()) return nullptr;
    std::unique_ptr<Node> owned = std::move(*it);
    children_.erase(it);
    // The child has already left children_, but parent_ is cleared only afterwards, so an onExit
    // override can still reach its parent.
    if (owned->running_) owned->onExit();
    owned->parent_ = nullptr;
    return owned;
}

void Node::removeFromParent() {
    if (!parent_) return;
    Director::getInstance().destroyLater(parent_->detachChild(this));
}

void Node::removeAllChildren() {
    while (!children_.empty()) children_.back()->removeFromParent();
}

Node* Node::getChildByTag(int tag) const {
    for (auto& c : children_)
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

std::vector<Node*> Node::sortedChildren() const {
    std::vector<Node*> out;
    out.reserve(children_.size());
    for (auto& c : children_) out.push_back(c.get());
    // Arrival numbers break ties in z, so the order is fully determined although std::sort is not
    // stable.
    std::sort(out.begin(), out.end(),
              [](Node* a, Node* b) { return a->z_ != b->z_ ? a->z_ < b->z_ : a->arrival_ < b->arrival_; });
    return out;
}

void Node::setLocalZOrder(int z) {
    // Setting the same z again keeps the node's place among its equals.
    if (z == z_) return;
    z_ = z;
    // A reordered child goes after its new equals, as if it had just been added.
    arrival_ = ++g_arrival;
}

Affine Node::nodeToParentTransform() const {
    double ax = anchor_.x * contentSize_.width, ay = anchor_.y * contentSize_.height;
    double px = position_.x, py = position_.y;
    if (ignoreAnchor_) {
        px += ax;
        py += ay;
    }
    double r = rotation_ * std::numbers::pi / 180.0;
    double cs = std::cos(r), sn = std::sin(r);
    // Clockwise rotation, then scale, around the anchor point.
    Affine m{cs * scaleX_, -sn * scaleX_, sn * scaleY_, cs * scaleY_, 0, 0};
    // Chooses the translation that puts the anchor point at (px, py). For size 100x50, anchor
    // (0.5, 0.5), scale 2, no rotation and position (200, 100), the anchor offset (50, 25) scales
    // to (100, 50), giving a translation of (100, 50).
    m.tx = px - (m.a * ax + m.c * ay);
    m.ty = py - (m.b * ax + m.d * ay);
    return m;
}

Affine Node::nodeToWorldTransform() const {
    Affine m = nodeToParentTransform();
    // Each ancestor multiplies from the left, so a point passes through this node's own transform
    // first and the root's last.
    for (const Node* p = parent_; p; p = p->parent_) m = p->nodeToParentTransform() * m;
    return m;
}

Rect Node::getBoundingBox() const {
    return nodeToParentTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

float Node::displayedOpacity() const {
    float o = opacity_;
    // Opacity 128 under a parent of 128 gives 128 * 128 / 255, about 64.
    for (const Node* p = parent_; p; p = p->parent_) o = o * p->opacity_ / 255.0f;
    return o;
}

bool Node::isShown() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

Action* Node::runAction(std::unique_ptr<Action> action) {
    if (!action) return nullptr;
    return Director::getInstance().getActionManager().add(this, std::move(action));
}

void Node::stopAllActions() {
    Director::getInstance().getActionManager().removeAll(this);
}

void Node::stopAction(Action* action) {
    Director::getInstance().getActionManager().remove(action);
}

int Node::getNumberOfRunningActions() const {
    return Director::getInstance().getActionManager().count(this);
}

void Node::schedule(const std::string& key, std::function<void(float)> fn, float interval) {
    Director::getInstance().getScheduler().schedule(this, key, std::move(fn), interval, false, 0);
}

void Node::scheduleOnce(const std::string& key, std::function<void(float)> fn, float delay) {
    Director::getInstance().getScheduler().schedule(this, key, std::move(fn), 0, true, delay);
}

void Node::unschedule(const std::string& key) {
    Director::getInstance().getScheduler().unschedule(this, key);
}

void Node::unscheduleAll() {
    Director::getInstance().getScheduler().unscheduleAll(this);
}

bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance().getScheduler().isScheduled(this, key);
}

void Node::onEnter() {
    // Set before the children enter, so a sibling added by a child's onEnter is entered by
    // addChildImpl. That sibling is not in the copied list, so this loop does not enter it a
    // second time.
    running_ = true;
    // Copy: a child's onEnter may add siblings.
    std::vector<Node*> kids;
    for (auto& c : children_) kids.push_back(c.get());
    for (Node* c : kids) c->onEnter();
}

void Node::onExit() {
    // Cleared first, so a child added while the others are leaving does not enter.
    running_ = false;
    std::vector<Node*> kids;
    for (auto& c : children_) kids.push_back(c.get());
    for (Node* c : kids) c->onExit();
}

// An invisible node skips its whole subtree. Otherwise children with negative z are drawn before
// the node's own items and the rest after: z -1, the node, z 0, z 1.
void Node::visit(DrawContext& ctx, const Affine& parentWorld, float parentOpacity) {
    if (!visible_) return;
    Affine world = parentWorld * nodeToParentTransform();
    float opacity = parentOpacity * opacity_ / 255.0f;
    visitChildren(ctx, world, opacity, true);
    draw(ctx, world, opacity);
    visitChildren(ctx, world, opacity, false);
}

void Node::visitChildren(DrawContext& ctx, const Affine& world, float opacity, bool negative) {
    for (Node* c : sortedChildren()) {
        if ((c->z_ < 0) == negative) c->visit(ctx, world, opacity);
    }
}

void Node::draw(DrawContext&, const Affine&, float) {}

std::string Node::className() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // The demangler allocates the result with malloc, so it is released with free; on failure the
    // mangled name is used instead.
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    // Drop namespaces: traces name the class as the code writes it ("Sprite", "main_screen").
    if (size_t colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

}  // namespace engine
