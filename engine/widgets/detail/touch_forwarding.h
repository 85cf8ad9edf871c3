// Registers a swallowing one-by-one listener that forwards every touch phase to the
// widget's own handlers (onTouchBegan/Moved/Ended/Cancelled). The widget must outlive
// the listener's registration, which the engine removes when the widget is destroyed.
#pragma once

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"

namespace engine::detail {

template <class Widget>
void forwardTouchesTo(Widget* widget) {
    auto listener = TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [widget](Touch* t) { return widget->onTouchBegan(t); };
    listener->onTouchMoved = [widget](Touch* t) { widget->onTouchMoved(t); };
    listener->onTouchEnded = [widget](Touch* t) { widget->onTouchEnded(t); };
    listener->onTouchCancelled = [widget](Touch* t) { widget->onTouchCancelled(t); };
    Director::getInstance().getEventDispatcher().addListenerWithSceneGraphPriority(std::move(listener),
                                                                                   widget);
}

}  // namespace engine::detail
