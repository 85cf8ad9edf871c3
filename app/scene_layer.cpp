/*
 * Supplies the behaviour screens have in common: a height that keeps following the banner factor,
 * input switches, sounds, touch conversion and the change of scene. The input switch belongs to
 * the director's one dispatcher, so a layer that disables it silences the other layers too, until
 * some call enables it again. Leaving is guarded by a mark on the scene, which its layers share.
 */
#include "app/scene_layer.h"

#include "app/praise.h"
#include "bridge/BridgeClass.h"
#include "engine/core/audio_engine.h"

void SceneLayer::viewScale() {
    setScaleY(BridgeClass::scaleMyView());
}

void SceneLayer::followBanner() {
    // Scaling works about the anchor, so a lower height keeps the top edge in place and frees room
    // at the bottom.
    setAnchorPoint({0.5f, 1.0f});
    viewScale();
    schedule("viewScale", [this](float) { viewScale(); });
}

void SceneLayer::Scale_Full() {
    // Were the callback left scheduled, its next run would overwrite the full height.
    unschedule("viewScale");
    setScaleY(1.0f);
}

void SceneLayer::Scale_View() {
    viewScale();
    schedule("viewScale", [this](float) { viewScale(); });
}

void SceneLayer::Touch_Enable() {
    engine::Director::getInstance().getEventDispatcher().setEnabled(true);
}

void SceneLayer::Touch_Disable() {
    engine::Director::getInstance().getEventDispatcher().setEnabled(false);
}

void SceneLayer::KeyBackOn() {
    setKeyboardEnabled(true);
}

void SceneLayer::leaveFor(SceneFactory next, double fade) {
    engine::Node* root = this;
    while (root->getParent()) root = root->getParent();
    // A layer whose topmost parent is not a Scene, such as one not yet added, has no mark to check
    // and goes straight to the replacement.
    auto* own = dynamic_cast<engine::Scene*>(root);
    if (own) {
        if (own->hasAskedToLeave()) return;
        // Marked before next() builds the new scene, so a request made during that build already
        // returns above.
        own->setAskedToLeave();
    }
    auto& director = engine::Director::getInstance();
    if (fade > 0)
        director.replaceSceneWithFade(next(), fade);
    else
        director.replaceScene(next());
}

void SceneLayer::Tap_Sound() {
    playOnce(tapSound_);
}

unsigned SceneLayer::playOnce(const std::string& file) {
    return engine::AudioEngine::getInstance().playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

engine::Vec2 SceneLayer::touchIn(const engine::Node* space, const engine::Touch* touch) {
    engine::Vec2 gl = engine::Director::getInstance().convertToGL(touch->getLocationInView());
    return space->convertToNodeSpace(gl);
}

std::shared_ptr<engine::TouchListener> SceneLayer::addTouchListener(
    std::function<void(engine::Touch*)> began, std::function<void(engine::Touch*)> moved,
    std::function<void(engine::Touch*)> ended) {
    auto listener = engine::TouchListener::create();
    listener->onTouchBegan = [began = std::move(began)](engine::Touch* t) {
        if (began) began(t);
        // The touch is claimed even when `began` is empty, so that its moves and end still reach
        // this listener.
        return true;
    };
    listener->onTouchMoved = std::move(moved);
    listener->onTouchEnded = std::move(ended);
    engine::Director::getInstance().getEventDispatcher().addListenerWithSceneGraphPriority(listener, this);
    return listener;
}

void playPraiseVoice(int number) {
    // The check also keeps the index inside the eight-entry array.
    if (number >= 1 && number <= 7)
        engine::AudioEngine::getInstance().playEffect(PRAISE_VOICES[number], false, 1.0f, 0.0f, 1.0f);
}
