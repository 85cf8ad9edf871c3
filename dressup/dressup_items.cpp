// Choosing in the dress-up scene: category buttons open their strip, thumbnails put an item on
// or take the worn one off, and the choices go into the shared selection maps (hair, necklace
// and earrings into the makeup selections as well).
#include <algorithm>

#include "app/praise.h"
#include "app_base/design_space.h"
#include "app_base/game_state.h"
#include "dressup/dressupview.h"
#include "engine/core/action.h"
#include "engine/core/random.h"

void dressupview::onButtonClick(engine::Button* sender, engine::Button::TouchPhase phase) {
    if (phase != engine::Button::TouchPhase::Ended) return;

    last_tag = sender->getTag();
    tap_sound();
    if (last_tag >= 1 && last_tag <= kCategories) {
        dress_category = last_tag;
        show_panel();
    }
    item_index = last_tag % 10 == 0 ? 10 : last_tag % 10;
    // The item belongs to the open category: only its strip can be touched.
    if (last_tag > kCategories) toggleItem(item_index);
}

void dressupview::toggleItem(int k) {
    int c = dress_category;
    auto& selected = item_selected[c - 1];
    if (selected[k - 1]) {
        takeOff(c, k);
        return;
    }
    selected.fill(false);
    playOnce("tool_particle.mp3");
    selected[k - 1] = true;
    changeTexture(k);
    if (categories[c - 1].shared_with_makeup) mackup_values[categories[c - 1].key] = k;
}

void dressupview::takeOff(int c, int k) {
    const Category& category = categories[c - 1];
    tap_sound();
    item_selected[c - 1][k - 1] = false;
    if (category.default_image)
        wornSprite(c)->setTexture(category.default_image);
    else
        wornSprite(c)->setVisible(false);
    dreesup_values[category.key] = 0;
    if (category.shared_with_makeup) mackup_values[category.key] = 0;
}

void dressupview::show_panel() {
    if (last_tag < 1 || last_tag > kCategories) return;
    engine::Button* chosen = category_buttons[last_tag - 1];
    if (chosen->getNumberOfRunningActions() > 0) return;

    for (int c = 1; c <= kCategories; ++c) {
        thumb_strips[c - 1]->setVisible(false);
        // A button stopped mid-pulse keeps the scale it has reached.
        category_buttons[c - 1]->stopAllActions();
    }
    pulseChosen(chosen);
    thumb_strips[last_tag - 1]->setVisible(true);
    dropThumbnails(last_tag);
}

void dressupview::changeTexture(int k) {
    int c = dress_category;
    engine::Sprite* worn = wornSprite(c);
    Appriciation();
    tool_particle->resetSystem();
    worn->setVisible(true);
    worn->setTexture(applied_images[c - 1][k - 1]);
    dreesup_values[worn->getName()] = k;
    category_done[c - 1] = true;
    // The character layer sits unscaled at the origin, so the sprite's position is valid here.
    tool_particle->setPosition(worn->getPosition());

    bool all_done = std::all_of(category_done.begin(), category_done.end(), [](bool done) { return done; });
    if (all_done && !final_done) {
        final_done = true;
        final_particle->setPosition(designX(512), designY(384));
        final_particle->resetSystem();
    }
}

void dressupview::Appriciation() {
    int value = engine::randomInt(0, 13);
    // 7..13 play nothing: about half of the items are praised.
    if (value <= 6) playPraiseVoice(value + 1);
}

void dressupview::tap_sound() {
    Tap_Sound();
}
