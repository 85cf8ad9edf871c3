// Menu: a full-window node that holds MenuItemImage children and delivers touches to them. Like a
// layer, its position names its bottom-left corner; items are placed in its space, so an item at
// (0, 0) is centred on the menu's position. The menu owns its items (they are its children); it
// listens at scene-graph priority and swallows the touches it claims. One finger at a time: while
// a finger is on an item, other fingers are not claimed (they pass to what lies behind) until it
// lifts. Main thread only.
#pragma once

#include <memory>

#include "engine/core/layer.h"
#include "engine/widgets/detail/touch_forwarding.h"
#include "engine/widgets/menu_item_image.h"

namespace engine {

class Touch;

class Menu : public Layer {
public:
    // An empty menu at (0, 0); add items with addChild.
    static std::unique_ptr<Menu> create();
    // A menu holding `item` alone.
    static std::unique_ptr<Menu> create(std::unique_ptr<MenuItemImage> item);
    Menu();

    // A disabled menu takes no touches; a touch in progress is dropped without a call-back.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

private:
    template <class W>
    friend void detail::forwardTouchesTo(W* widget);
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled(Touch* touch);
    // The item the current touch began on, if it is still one of this menu's items.
    MenuItemImage* trackedItem() const;
    // Whether `touch` is another finger than the one on an item, which is still down.
    bool otherThanTracked(const Touch& touch) const;
    void dropTouch();

    bool enabled_ = true;
    int touchId_ = 0;  // the finger on the tracked item
};

}  // namespace engine
