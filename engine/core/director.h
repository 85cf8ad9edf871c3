// The Director runs the game: the view, the running scene and scene changes, the frame
// loop on a fixed time step, and the services every node uses (scheduler, actions, input).
// One per process (getInstance). A frame: deliver queued input -> actions, then timers
// (each in the order they were started) -> advance the transition in progress -> swap in
// a pending scene -> destroy what was removed during the frame. Drawing happens on request
// (render). Replacing the scene from any callback is safe: the old scene is destroyed only
// after the frame's callbacks have run. Main thread only.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/action_manager.h"
#include "engine/core/canvas.h"
#include "engine/core/draw_list.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/gl_view.h"
#include "engine/core/renderer.h"
#include "engine/core/scene.h"
#include "engine/core/scheduler.h"

namespace engine {

class Director {
public:
    // Every frame advances the game by exactly this much (the virtual clock); the animation
    // interval is only what the game asks the host to aim for.
    static constexpr double kFrameStep = 1.0 / 60.0;

    static Director& getInstance();
    ~Director();

    // --- view ---------------------------------------------------------------------------
    GLView* getOpenGLView() const { return view_.get(); }
    void setOpenGLView(std::unique_ptr<GLView> view) { view_ = std::move(view); }
    // The window in design points (the design resolution once set, else the frame size).
    Size getWinSize() const;
    Size getVisibleSize() const { return getWinSize(); }
    Vec2 getVisibleOrigin() const { return {}; }
    // View space (origin top-left, y down) to GL space (origin bottom-left, y up).
    Vec2 convertToGL(Vec2 viewPoint) const { return {viewPoint.x, getWinSize().height - viewPoint.y}; }
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }
    // While stopped, frames advance nothing: no input, timers, actions or drawing.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }

    // --- scenes -------------------------------------------------------------------------
    void runWithScene(std::unique_ptr<Scene> scene);
    // Replaces the running scene at the end of this frame.
    void replaceScene(std::unique_ptr<Scene> scene);
    // Replaces it through a fade to black of `seconds` (half out, half in).
    void replaceSceneWithFade(std::unique_ptr<Scene> scene, double seconds);
    Scene* getRunningScene() const { return running_.get(); }
    // The scene being entered during a transition, else the running scene.
    Scene* getCurrentScene() const;
    bool isInTransition() const { return transition_.has_value(); }
    // Asks the process to end; the front end stops after this frame.
    void end() { ended_ = true; }
    bool isEnded() const { return ended_; }

    // --- frames -------------------------------------------------------------------------
    // One phase of touch `id` (the finger; 0 for the first), delivered at the next frame.
    void queueTouch(TouchPhase phase, Vec2 glPoint, int id = 0);
    void queueKeyReleased(int keyCode);
    void stepFrame();
    unsigned long getTotalFrames() const { return frames_; }
    double getTime() const { return time_; }

    // --- drawing ------------------------------------------------------------------------
    void setRenderer(Renderer* renderer) {
        renderer_ = renderer;
        lastTarget_ = nullptr;  // another renderer may draw the same list otherwise
    }
    Renderer* getRenderer() const { return renderer_; }
    // Composes the current frame (transition included) onto `target` (window size). When the
    // target holds the frame this drew last (the same canvas, pixels untouched since), only the
    // rectangles where the picture can differ are composed (see findDamage). Returns false,
    // composing nothing, when nothing changed on the target since then.
    bool render(Canvas& target);
    // The rectangles the last render() composed, and the list it composed there.
    const std::vector<PixelRect>& getLastDamage() const { return damage_; }
    const DrawList& getLastDrawList() const { return lastDrawn_; }
    // The draw list of `node` and its subtree as placed in the world.
    DrawList drawListFor(Node* node) const;

    // --- services -----------------------------------------------------------------------
    Scheduler& getScheduler() { return scheduler_; }
    ActionManager& getActionManager() { return actions_; }
    EventDispatcher& getEventDispatcher() { return dispatcher_; }

    // Keeps a removed node alive until the end of the frame.
    void destroyLater(std::unique_ptr<Node> node);
    // Destroys every scene and forgets all state (tests and front-end shutdown).
    void reset();

private:
    Director() = default;
    void setRunning(std::unique_ptr<Scene> scene);
    void applyPending();
    void finishTransition();
    void deliverInput();
    void emitSceneEvent(Scene* scene) const;

    struct QueuedInput {
        bool key;
        TouchPhase phase;
        Vec2 point;
        int keyCode;
        int touchId = 0;
    };
    struct Transition {
        std::unique_ptr<Scene> incoming;
        double duration;
        double elapsed = 0;
    };
    struct Pending {
        std::unique_ptr<Scene> scene;
        double fade;  // 0: direct replacement
    };

    // Services first: they outlive the scenes below, whose nodes unregister on destruction.
    Scheduler scheduler_;
    ActionManager actions_;
    EventDispatcher dispatcher_;
    std::unique_ptr<GLView> view_;
    Renderer* renderer_ = nullptr;
    std::unique_ptr<Scene> running_;
    std::optional<Transition> transition_;
    std::optional<Pending> pending_;
    std::vector<std::unique_ptr<Node>> graveyard_;
    std::deque<QueuedInput> input_;
    DrawList lastDrawn_;
    std::vector<PixelRect> damage_;
    // The target the last list was composed onto, as it was then (a canvas replaced by another
    // of the same address has other pixels).
    const Canvas* lastTarget_ = nullptr;
    const uint32_t* lastPixels_ = nullptr;
    int lastWidth_ = 0, lastHeight_ = 0;
    double interval_ = 1.0 / 60.0;
    double time_ = 0;
    unsigned long frames_ = 0;
    bool animating_ = true;
    bool displayStats_ = false;
    bool ended_ = false;
    bool inFrame_ = false;
};

}  // namespace engine
