// Building the makeup scene, the tool-bar paging, the choice of tool and the screenshot hooks.
#include "makeup/makeupview.h"

#include "app/member_name.h"
#include "app/node_states.h"
#include "app/thumbnail_strip.h"
#include "app_base/design_space.h"
#include "app_base/game_state.h"
#include "engine/core/action.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/layer.h"
#include "engine/core/sprite.h"
#include "engine/widgets/scroll_view.h"
#include "settings_panel/setting_panel.h"

using makeup::kCategories;
using makeup::kCategoryCount;
using makeup::kItemsPerCategory;
using makeup::kPageCount;

namespace {
// Where each strip stands (design x; all at y 270) and each tool sits within its page.
constexpr float kStripX[kCategoryCount] = {640, 630, 615, 610, 650, 630, 600, 635};
constexpr float kStripY = 270;
constexpr engine::Vec2 kToolPosition[kCategoryCount] = {{254, 106}, {523, 167}, {222, 166}, {506, 149},
                                                        {253, 135}, {515, 134}, {201, 111}, {527, 109}};
// Pages wait off screen to the right until the bar first slides them in.
constexpr float kPageParkX = 1536;
constexpr float kPageWidth = 768;

// A sprite of `file` at design position (x, y), scaled to the window.
std::unique_ptr<engine::Sprite> placedSprite(const std::string& file, float x, float y) {
    auto sprite = engine::Sprite::create(file);
    placeScaled(sprite.get(), x, y);
    return sprite;
}
}  // namespace

bool makeupview::init() {
    if (!ActivityLayer::init()) return false;

    category_index = 0;
    page_index = 0;
    // The host flag tells the panel whose tools to hide for a screenshot.
    attachSettingsPanel(1, setting_makeupview, isMackupArebik);
    background = addBackground("makeup_bg.png");

    buildCharacter();

    tool_panel = member(addChild(placedSprite("makeup_tool_panel.png", 383, 69), 0), "tool_panel");
    side_panel = member(addChild(placedSprite("makeup_side_panel.png", 690, 580), 0), "side_panel");

    buildToolBar();

    next_arrow = member(addChild(placedSprite("btn_next.png", 674, 110), 0), "next_arrow");
    next_arrow->setAnchorPoint({0.0f, 0.5f});
    previous_arrow = member(addChild(placedSprite("btn_previous.png", 95, 110), 0), "previous_arrow");
    previous_arrow->setAnchorPoint({1.0f, 0.5f});
    previous_arrow->setOpacity(node_state::kLocked);
    page_turner.attach(
        next_arrow, previous_arrow, [this](int index) { return tool_pages[size_t(index)]; },
        [](int offset) { return engine::Vec2(designX(kPageWidth * float(offset)), 0); });

    addTouchListener([this](engine::Touch* touch) { onTouchBegan(touch); });
    scheduleOnce(
        "KeyBackOn", [this](float) { KeyBackOn(); }, 2.0f);
    followBanner();
    return true;
}

void makeupview::buildCharacter() {
    auto layer = engine::Layer::create();
    layer->setPosition(0, 0);
    character_layer = member(addChild(std::move(layer)), "character_layer");

    // Added in drawing order, back to front: each later sprite lies over the earlier ones.
    eye_white =
        member(character_layer->addChild(placedSprite("makeup_eye_white.png", 395, 575)), "eye_white");
    addCategorySprite(0);
    character =
        member(character_layer->addChild(placedSprite("makeup_character.png", 378, 501)), "character");
    addCategorySprite(1);
    eyeliner = member(character_layer->addChild(placedSprite("makeup_eyelinear.png", 397, 580)), "eyeliner");
    addCategorySprite(2);
    addCategorySprite(3);
    addCategorySprite(4);
    addCategorySprite(6);
    eyebrow = member(character_layer->addChild(placedSprite("makeup_eyebrow.png", 402, 627)), "eyebrow");
    addCategorySprite(7);
    addCategorySprite(5);
}

engine::Sprite* makeupview::addCategorySprite(int category) {
    const makeup::Category& c = kCategories[category];
    auto sprite = placedSprite(c.startImage, c.x, c.y);
    sprite->setName(c.key);
    sprite->setVisible(c.startsVisible);
    engine::Sprite* s = category_sprites[category] =
        member(character_layer->addChild(std::move(sprite)), indexed("category_sprites", category));

    // The look chosen on an earlier visit (or in the dress-up scene) is drawn again. A missing
    // key counts as nothing chosen.
    int number = storedItem(mackup_values, c.key);
    if (number > 0) {
        s->setTexture(makeup::appliedImage(category, number));
        s->setVisible(true);
    }
    return s;
}

void makeupview::buildToolBar() {
    for (int i = 0; i < kCategoryCount; ++i) {
        if (i < kPageCount) {
            tool_pages[i] = member(addChild(engine::Layer::create(), 0), indexed("tool_pages", i));
            tool_pages[i]->setPosition(designX(kPageParkX), 0);
        }
        auto tool = engine::Sprite::create(makeup::toolImage(i));
        scaleToWindow(tool.get());
        tool_sprites[i] = member(tool_pages[i / 2]->addChild(std::move(tool)), indexed("tool_sprites", i));
        buildStrip(i);
    }

    for (int i = 0; i < kCategoryCount; ++i)
        thumb_strips[i]->setPosition(designX(kStripX[i]), designY(kStripY));
    thumb_strips[0]->scrollToBottom(3.0f, true);
    thumb_strips[0]->setVisible(true);

    for (int i = 0; i < kCategoryCount; ++i)
        tool_sprites[i]->setPosition(designX(kToolPosition[i].x), designY(kToolPosition[i].y));
    tool_pages[0]->setPosition(0, 0);
}

void makeupview::buildStrip(int category) {
    // The strip is as wide as its first thumbnail and shows 600 points of the stack.
    static constexpr ThumbnailStripShape shape{0, 0, false, 1, 600};
    engine::ScrollView* strip = thumb_strips[category] = buildThumbnailStrip(
        this, size_t(category), shape, thumb_buttons[category],
        [category](int n) { return makeup::thumbnailImage(category, n); }, 10 * category,
        [this](engine::Button* sender, engine::Button::TouchPhase phase) { onButtonClick(sender, phase); });
    strip->setPosition(designX(655), designY(kStripY));
    stackThumbnails(strip, thumb_buttons[category], [](engine::Button* button, float y) {
        button->setPosition(button->getContentSize().width / 2, designY(y));
    });
}

void makeupview::onTouchBegan(engine::Touch* touch) {
    touch_point = touchIn(this, touch);
    page_touch_point = convertToWorldSpace(tool_pages[page_index]->convertToNodeSpace(touch_point));

    // An arrow reacts when it is not pulsing and not dimmed at the end of the bar.
    if (page_turner.arrowTouched(touch_point)) return;
    // A tool answers only while its page stands still on screen. After a match the later tools
    // are still tried, against the newly chosen category.
    for (int i = 0; i < kCategoryCount; ++i) {
        if (i == category_index) continue;
        if (tool_sprites[i]->getBoundingBox().containsPoint(page_touch_point) &&
            tool_pages[i / 2]->getPositionX() == 0)
            chooseTool(i);
    }
}

void makeupview::chooseTool(int tool) {
    Tap_Sound();
    tool_sprites[category_index]->stopAllActions();
    pulseChosen(tool_sprites[tool]);
    thumb_strips[category_index]->setVisible(false);
    category_index = tool;
    thumb_strips[tool]->scrollToBottom(3.0f, false);
    thumb_strips[tool]->setVisible(true);
}

void makeupview::Tool_Hide() {
    side_panel->setVisible(false);
    for (engine::Layer* page : tool_pages) page->setVisible(false);
    for (engine::ScrollView* strip : thumb_strips) strip->setVisible(false);
}

void makeupview::Tool_Show() {
    side_panel->setVisible(true);
    for (engine::Layer* page : tool_pages) page->setVisible(true);
    thumb_strips[category_index]->setVisible(true);
}

void makeupview::onKeyReleased(int keyCode) {
    if (keyCode == engine::KEY_BACK) setKeyboardEnabled(false);
}
