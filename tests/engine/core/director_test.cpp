/*
 * Switches scenes at once and by fade, and checks which scene gets timers and touches. Each scene
 * is owned by a unique_ptr that moves into the Director, so the tests take a raw pointer to its
 * layer beforehand. frames() steps time by 1/60 s, and events() returns the records of one kind: a
 * fade leaves a "transition" record when it starts and a "scene" record when it hands over. The
 * last test covers the window size instead.
 */
#include "engine/core/director.h"

#include <gtest/gtest.h>

#include "tests/support/engine_fixture.h"

using namespace engine;

class Scenes : public EngineFixture {};

namespace {
// Two empty layers that differ only in class name, which is what the "scene" and "transition"
// records show for a scene.
class Named : public Layer {};
class Other : public Layer {};

template <class T>
std::unique_ptr<Scene> sceneWith() {
    auto s = Scene::create();
    s->addChild(std::make_unique<T>());
    return s;
}
}  // namespace

TEST_F(Scenes, ReplacingTheSceneFromItsOwnCallbackIsSafe) {
    auto& d = Director::getInstance();
    auto first = sceneWith<Named>();
    Node* layer = first->getChildren().front().get();
    d.runWithScene(std::move(first));
    layer->scheduleOnce(
        "go",
        [&, layer](float) {
            d.replaceScene(sceneWith<Other>());
            // Touching the layer after the replacement is the point of the test: its scene must
            // not be destroyed while one of its own timers is still running.
            layer->setPosition(5, 5);  // the old scene lives until the frame ends
        },
        0.1f);
    frames(10);
    ASSERT_EQ(events("scene").size(), 2u);
    EXPECT_EQ(events("scene")[0]["class"], "Named");
    EXPECT_EQ(events("scene")[1]["class"], "Other");
}

TEST_F(Scenes, AFadeEntersTheNewSceneAtOnceAndHandsOverAtItsEnd) {
    auto& d = Director::getInstance();
    d.runWithScene(sceneWith<Named>());
    auto next = sceneWith<Other>();
    Node* incoming = next->getChildren().front().get();
    int ticks = 0;
    incoming->schedule("t", [&](float) { ++ticks; });
    d.replaceSceneWithFade(std::move(next), 1.0);
    // No frame has run yet, so the record is written by the call itself.
    ASSERT_EQ(events("transition").size(), 1u);
    EXPECT_EQ(events("transition")[0]["to"], "Other");
    EXPECT_EQ(events("transition")[0]["duration"], 1.0);
    frames(59);
    EXPECT_TRUE(d.isInTransition());
    // The incoming scene is already the current one while the fade is still running.
    EXPECT_EQ(d.getCurrentScene()->getChildren().front()->className(), "Other");
    frames(1);
    EXPECT_FALSE(d.isInTransition());
    EXPECT_EQ(ticks, 60);  // its timers ran through the whole fade
    EXPECT_EQ(events("scene").back()["class"], "Other");
}

TEST_F(Scenes, AFadeAskedForByATimerLastsItsSixtyFramesToo) {
    auto& d = Director::getInstance();
    auto first = sceneWith<Named>();
    Node* layer = first->getChildren().front().get();
    d.runWithScene(std::move(first));
    layer->scheduleOnce(
        "go", [&](float) { d.replaceSceneWithFade(sceneWith<Other>(), 1.0); }, 0.1f);
    // The timer fires on the sixth frame. That frame does not count towards the fade, which
    // therefore ends 60 frames later and not 59.
    frames(6);
    ASSERT_TRUE(d.isInTransition());
    const double start = events("transition").at(0)["t"].get<double>();
    frames(59);
    EXPECT_TRUE(d.isInTransition());
    frames(1);
    EXPECT_FALSE(d.isInTransition());
    EXPECT_NEAR(events("scene").back()["t"].get<double>() - start, 1.0, 1e-9);
}

TEST_F(Scenes, InputDuringAFadeReachesNeitherScene) {
    auto& d = Director::getInstance();
    auto first = sceneWith<Named>();
    int began = 0;
    auto l = TouchListener::create();
    // The comma expression counts the call and then returns true.
    l->onTouchBegan = [&](Touch*) { return ++began, true; };
    d.getEventDispatcher().addListenerWithSceneGraphPriority(l, first->getChildren().front().get());
    d.runWithScene(std::move(first));
    d.replaceSceneWithFade(sceneWith<Other>(), 1.0);
    d.queueTouch(TouchPhase::Began, {1, 1});
    // Queued touches are delivered with a frame, so one has to run during the fade before the
    // count means anything.
    frames(1);
    EXPECT_EQ(began, 0);
    // The fade holds input back without using the dispatcher's own switch, so a setting made by
    // other code survives it.
    EXPECT_TRUE(d.getEventDispatcher().isEnabled());  // the switch itself is untouched
}

TEST_F(Scenes, WindowSizeIsTheDesignResolutionWhateverTheFrame) {
    auto& d = Director::getInstance();
    // The default has to be set before create(), which takes its frame size from it.
    GLView::setDefaultFrameSize({640, 1136});
    d.setOpenGLView(GLView::create("test"));
    d.getOpenGLView()->setDesignResolutionSize(768, 1024, ResolutionPolicy::ExactFit);
    EXPECT_EQ(d.getWinSize(), Size(768, 1024));
    EXPECT_EQ(d.getOpenGLView()->getFrameSize(), Size(640, 1136));
    // The default is shared by all views, so it is put back for later tests. The checks above are
    // expectations and do not return early, so this line is reached when they fail.
    GLView::setDefaultFrameSize({768, 1024});
}
