#include "app/activity_layer.h"

#include "app_base/design_space.h"
#include "engine/core/action.h"

void ActivityLayer::pulseChosen(engine::Node* node) {
    float rest = designScale();
    auto pulse = engine::Sequence::create(engine::ScaleTo::create(0.3, 1.1f * rest), engine::ScaleTo::create(0.3, rest));
    node->runAction(engine::Repeat::create(std::move(pulse), 4294967295u));
}
