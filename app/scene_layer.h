// The members every screen of the game shares: banner following, the input gates, the
// back-key switch, the tap sound, the touch-to-layer conversion, the scene factory and the
// one way every screen leaves for the next.
// A screen derives from SceneLayer; the scene graph owns it. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/layer.h"
#include "engine/core/scene.h"

class SceneLayer : public engine::Layer {
public:
    // Creates an empty scene, builds a T with init() and adds it as the scene's only child.
    // When init() fails the layer is discarded and the scene stays empty.
    template <class T>
    static std::unique_ptr<engine::Scene> createSceneWith() {
        auto scene = engine::Scene::create();
        auto layer = std::make_unique<T>();
        if (layer->init()) scene->addChild(std::move(layer));
        return scene;
    }

    // Vertical scale = the banner-fitting factor.
    void viewScale();
    // Stops the per-frame banner fitting and shows the layer at full height.
    void Scale_Full();
    // Fits once now and again every frame.
    void Scale_View();
    // The whole application's input on / off.
    void Touch_Enable();
    void Touch_Disable();
    // Key events for this layer on.
    void KeyBackOn();
    // The screen's button-tap effect.
    void Tap_Sound();

protected:
    using SceneFactory = std::unique_ptr<engine::Scene> (*)();

    // Replaces the running scene by a new one from `next`, through a fade of `fade` seconds
    // when above 0. A scene leaves once: after any of its layers has asked, later requests
    // from the scene do nothing (the next scene is not even built).
    void leaveFor(SceneFactory next, double fade = 0);

    explicit SceneLayer(std::string tapSound = "tap button.mp3") : tapSound_(std::move(tapSound)) {}

    // Anchor at the top centre, fit now and every frame: call at the end of init().
    void followBanner();
    // Plays `file` once: no loop, pitch 1, pan 0, gain 1.
    static unsigned playOnce(const std::string& file);
    // The touch's location converted to GL and then into `space`'s node space.
    static engine::Vec2 touchIn(const engine::Node* space, const engine::Touch* touch);
    // A one-by-one listener at this layer's scene-graph priority; began claims the touch.
    std::shared_ptr<engine::TouchListener> addTouchListener(std::function<void(engine::Touch*)> began,
                                                            std::function<void(engine::Touch*)> moved = {},
                                                            std::function<void(engine::Touch*)> ended = {});

private:
    std::string tapSound_;
};
