// One finger on the screen, named by its id: every phase of one touch carries the same id, and
// no two touches in progress share one (an id is free again once its finger lifts). Locations
// are kept in GL space (window points, origin bottom-left, y up); view space has its origin at
// the top-left with y down.
#pragma once

#include "engine/core/types.h"

namespace engine {

class Touch {
public:
    Touch(int id, Vec2 glLocation, Vec2 glPrevious, float windowHeight)
        : id_(id), location_(glLocation), previous_(glPrevious), windowHeight_(windowHeight) {}

    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getLocationInView() const { return {location_.x, windowHeight_ - location_.y}; }
    Vec2 getPreviousLocationInView() const { return {previous_.x, windowHeight_ - previous_.y}; }

private:
    int id_;
    Vec2 location_, previous_;
    float windowHeight_;
};

}  // namespace engine
