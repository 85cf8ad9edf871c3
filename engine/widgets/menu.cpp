/*
 * Ties a finger to one item and carries it through to activation or a silent drop. The state is
 * split: the menu keeps the finger id, while the item keeps the tracking and selected flags. Each
 * phase finds the item again by scanning the children, so touchId_ means something only while an
 * item is tracked.
 */
#include "engine/widgets/menu.h"

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/widgets/detail/hit_test.h"
#include "engine/widgets/detail/touch_forwarding.h"

namespace engine {

Menu::Menu() {
    detail::forwardTouchesTo(this);
}

std::unique_ptr<Menu> Menu::create() {
    return std::make_unique<Menu>();
}

std::unique_ptr<Menu> Menu::create(std::unique_ptr<MenuItemImage> item) {
    auto menu = create();
    menu->addChild(std::move(item));
    return menu;
}

void Menu::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) dropTouch();
}

MenuItemImage* Menu::trackedItem() const {
    // The state lives in the item, so an item removed mid-touch simply drops out.
    for (const auto& child : getChildren()) {
        auto* item = dynamic_cast<MenuItemImage*>(child.get());
        if (item && item->tracking_) return item;
    }
    return nullptr;
}

void Menu::dropTouch() {
    if (MenuItemImage* item = trackedItem()) item->selected_ = item->tracking_ = false;
}

bool Menu::otherThanTracked(const Touch& touch) const {
    // The isTouchDown test keeps a finger lost without its end from blocking new touches.
    return trackedItem() && touch.getId() != touchId_ &&
           Director::getInstance().getEventDispatcher().isTouchDown(touchId_);
}

bool Menu::onTouchBegan(Touch* touch) {
    if (otherThanTracked(*touch)) return false;
    // A tracked finger that is no longer down was lost without its end (a scene change).
    dropTouch();
    if (!enabled_ || !isShown()) return false;
    auto children = sortedChildren();
    // Front-most item first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItemImage*>(*it);
        // A disabled or missed item is skipped, so an enabled one behind it can still claim the
        // touch.
        if (!item || !item->isEnabled() || !detail::touchReaches(*item, touch->getLocation())) continue;
        item->tracking_ = item->selected_ = true;
        touchId_ = touch->getId();
        return true;
    }
    return false;
}

void Menu::onTouchMoved(Touch* touch) {
    MenuItemImage* item = trackedItem();
    if (!item || touch->getId() != touchId_) return;
    // tracking_ stays set off the item, so sliding back selects it again.
    item->selected_ = item->isEnabled() && detail::touchReaches(*item, touch->getLocation());
}

void Menu::onTouchEnded(Touch* touch) {
    MenuItemImage* item = trackedItem();
    if (!item || touch->getId() != touchId_) return;
    bool inside = enabled_ && item->isEnabled() && detail::touchReaches(*item, touch->getLocation());
    // Cleared before activate, whose call-back may remove the item or this menu; nothing is
    // touched after it.
    item->selected_ = item->tracking_ = false;
    if (inside) item->activate();
}

void Menu::onTouchCancelled(Touch* touch) {
    // A leftover id is harmless here, as dropTouch does nothing without a tracked item.
    if (touch->getId() == touchId_) dropTouch();
}

}  // namespace engine
