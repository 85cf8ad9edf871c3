// Putting makeup items on and taking them off: the thumbnail release, the face sprite's new
// look, the shared selection maps, the sparkle burst and the praise voice.
#include "app/praise.h"
#include "app_base/design_space.h"
#include "app_base/game_state.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/sprite.h"
#include "engine/particles/particle_system.h"
#include "makeup/makeupview.h"

void makeupview::onButtonClick(engine::Button* sender, engine::Button::TouchPhase phase) {
    if (phase != engine::Button::TouchPhase::Ended) return;
    engine::log("Button clicked ENDED");
    // Only the chosen category's strip is ever visible, so the tag gives just the item.
    int item = sender->getTag() % makeup::kItemsPerCategory;
    Tap_Sound();
    if (item_selected[category_index][item])
        takeOff(category_index);
    else
        putOn(category_index, item);
}

void makeupview::takeOff(int category) {
    const makeup::Category& c = makeup::kCategories[category];
    engine::Sprite* sprite = category_sprites[category];
    if (c.startsVisible)
        sprite->setTexture(c.startImage);
    else
        sprite->setVisible(false);
    if (c.sharedWithDressUp) dreesup_values[c.key] = 0;
    item_selected[category].fill(false);
    mackup_values[c.key] = 0;
}

void makeupview::putOn(int category, int item) {
    const makeup::Category& c = makeup::kCategories[category];
    // One item per category: a new one replaces the old without taking it off first.
    item_selected[category].fill(false);
    item_selected[category][item] = true;
    changeTexture(item);
    if (c.sharedWithDressUp) dreesup_values[c.key] = item + 1;
    mackup_values[c.key] = item + 1;
}

void makeupview::changeTexture(int n) {
    if (engine::randomInt(1, 3) == 2) Appriciation();
    engine::Sprite* sprite = category_sprites[category_index];
    sprite->setVisible(true);
    sprite->setTexture(makeup::appliedImage(category_index, n + 1));
    // The character layer sits at the origin unscaled, so the sprite's position is also a
    // position in this layer.
    Particle(sprite->getPosition());
}

void makeupview::Particle(engine::Vec2 point) {
    auto burst = engine::ParticleSystem::create("MV_ToolCompleteParticle.plist");
    burst->setPosition(point);
    burst->setScale(designX(1), designY(1));
    engine::ParticleSystem* emitter = addChild(std::move(burst), 20);
    // A spent burst goes, so a long session does not pile up emitters.
    emitter->schedule("removeWhenSpent", [emitter](float) {
        if (!emitter->isActive() && emitter->getParticleCount() == 0) emitter->removeFromParent();
    });
}

void makeupview::Appriciation() {
    playPraiseVoice(engine::randomInt(1, 7));
}
