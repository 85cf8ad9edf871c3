/*
 * Runs the game's frames: stepFrame advances a fixed-step clock, delivers queued input, ticks
 * actions and then the scheduler, moves a fade along and applies a requested scene change; render
 * composes the result. A change asked for inside a frame waits in pending_ until the ticks are
 * done, and a replaced scene goes to graveyard_, so code still running in it stays valid. render
 * remembers its last draw list and target in order to repaint only damaged rectangles.
 */
#include "engine/core/director.h"

#include <algorithm>

#include "engine/core/damage.h"
#include "engine/core/trace.h"

namespace engine {

Director& Director::getInstance() {
    static Director director;
    return director;
}

Director::~Director() {
    reset();
}

Size Director::getWinSize() const {
    if (!view_) return GLView::defaultFrameSize();
    Size d = view_->getDesignResolutionSize();
    return d.width > 0 && d.height > 0 ? d : view_->getFrameSize();
}

Scene* Director::getCurrentScene() const {
    // The incoming scene counts as current from the start of a fade, although running_ still holds
    // the old one.
    if (transition_) return transition_->incoming.get();
    if (pending_ && !running_) return pending_->scene.get();
    return running_.get();
}

void Director::emitSceneEvent(Scene* scene) const {
    trace::emit("scene", {{"class", scene->layerClassName()}});
}

void Director::runWithScene(std::unique_ptr<Scene> scene) {
    if (running_) {
        replaceScene(std::move(scene));
        return;
    }
    setRunning(std::move(scene));
}

void Director::setRunning(std::unique_ptr<Scene> scene) {
    if (running_) {
        running_->onExit();
        destroyLater(std::move(running_));
    }
    running_ = std::move(scene);
    dispatcher_.resetTouch();
    if (running_) {
        running_->onEnter();
        emitSceneEvent(running_.get());
    }
}

void Director::replaceScene(std::unique_ptr<Scene> scene) {
    if (!scene) return;
    // A later request overwrites one still waiting, whose scene is then destroyed without having
    // been entered; a fade of 0 means a plain cut.
    pending_ = Pending{std::move(scene), 0};
    if (!inFrame_) applyPending();
}

void Director::replaceSceneWithFade(std::unique_ptr<Scene> scene, double seconds) {
    if (!scene) return;
    pending_ = Pending{std::move(scene), seconds};
    if (!inFrame_) applyPending();
}

void Director::applyPending() {
    if (!pending_) return;
    // The request is taken out before any onExit or onEnter runs, so a change asked for by those
    // callbacks becomes a new request and is not wiped here.
    Pending p = std::move(*pending_);
    pending_.reset();
    if (transition_) finishTransition();  // a new change ends the one in progress
    if (!running_ || p.fade <= 0) {
        setRunning(std::move(p.scene));
        return;
    }
    trace::emit("transition", {{"kind", "fade"}, {"duration", p.fade}, {"to", p.scene->layerClassName()}});
    dispatcher_.resetTouch();
    transition_ = Transition{std::move(p.scene), p.fade};
    // Entered at the start of the fade, so both scenes are live during it and finishTransition
    // must not call onEnter again.
    transition_->incoming->onEnter();
}

void Director::finishTransition() {
    std::unique_ptr<Scene> incoming = std::move(transition_->incoming);
    transition_.reset();
    if (running_) {
        running_->onExit();
        destroyLater(std::move(running_));
    }
    running_ = std::move(incoming);
    dispatcher_.resetTouch();
    emitSceneEvent(running_.get());
}

void Director::queueTouch(TouchPhase phase, Vec2 glPoint, int id) {
    input_.push_back({false, phase, glPoint, 0, id});
}

void Director::queueKeyReleased(int keyCode) {
    input_.push_back({true, TouchPhase::Began, {}, keyCode});
}

void Director::deliverInput() {
    // Input that cannot be delivered is popped all the same, so touches made during a fade are
    // lost, not replayed after it.
    while (!input_.empty()) {
        QueuedInput in = input_.front();
        input_.pop_front();
        // During a transition neither scene takes input.
        if (!running_ || transition_) continue;
        if (in.key)
            dispatcher_.dispatchKeyReleased(running_.get(), in.keyCode);
        else
            dispatcher_.dispatchTouch(running_.get(), in.phase, in.touchId, in.point, getWinSize().height);
    }
}

void Director::stepFrame() {
    ++frames_;
    // Computed from the frame count, not summed, so rounding errors do not build up over a long
    // run.
    time_ = double(frames_) * kFrameStep;
    trace::setTime(time_);
    // While not animating, frames and time still count, but input is discarded, and a pending
    // change and graveyard_ wait.
    if (!animating_) {
        input_.clear();
        return;
    }
    inFrame_ = true;
    // Opened before input is delivered, so that what a touch handler adds counts as fresh and
    // first runs in the next frame.
    actions_.beginFrame();
    scheduler_.beginFrame();
    deliverInput();
    actions_.tick(kFrameStep);
    scheduler_.tick(kFrameStep);
    actions_.endFrame();
    scheduler_.endFrame();
    // The fade in progress advances before a change asked for this frame is applied: a fade
    // that starts now has run for no time yet, so one of d seconds ends d x 60 frames later.
    if (transition_) {
        transition_->elapsed += kFrameStep;
        // The tolerance covers rounding in the sum: sixty steps of 1/60 may fall just short of 1,
        // yet the fade must end there.
        if (transition_->elapsed + 1e-7 >= transition_->duration) finishTransition();
    }
    applyPending();
    inFrame_ = false;
    // Emptied last, when this frame's input handlers, actions and scheduled callbacks have
    // returned and none is still running inside a node being freed.
    graveyard_.clear();
}

void Director::destroyLater(std::unique_ptr<Node> node) {
    // Even between frames (a host callback replacing the scene), the caller may be a member
    // of what goes: destruction always waits for the end of the next frame or a reset.
    if (node) graveyard_.push_back(std::move(node));
}

DrawList Director::drawListFor(Node* node) const {
    DrawList items;
    DrawContext ctx{items, std::nullopt};
    Affine parentWorld = node->getParent() ? node->getParent()->nodeToWorldTransform() : Affine::identity();
    float parentOpacity = node->getParent() ? node->getParent()->displayedOpacity() / 255.0f : 1.0f;
    if (node->getParent() && !node->getParent()->isShown()) return items;
    node->visit(ctx, parentWorld, parentOpacity);
    return items;
}

bool Director::render(Canvas& target) {
    DrawList items;
    Scene* shown = running_.get();
    float black = 0;
    if (transition_) {
        // First half: the old scene darkens to black; second half: the new one appears.
        double half = transition_->duration / 2;
        // With a duration of 1, elapsed 0.25 gives the old scene at black 0.5, elapsed 0.5 the new
        // one fully black, and 0.75 the new one at black 0.5.
        double e = transition_->elapsed;
        if (e < half) {
            black = float(half > 0 ? e / half : 1);
        } else {
            shown = transition_->incoming.get();
            black = float(half > 0 ? 1 - (e - half) / half : 0);
        }
    }
    if (shown) items = drawListFor(shown);
    if (black > 0) {
        DrawItem fade;
        fade.kind = DrawItem::Kind::Solid;
        fade.source = Rect(0, 0, getWinSize().width, getWinSize().height);
        fade.tint = {0, 0, 0};
        fade.opacity = std::clamp(black, 0.0f, 1.0f);
        items.push_back(fade);
    }
    const int w = target.width, h = target.height;
    // A canvas shown in itself reads pixels this very composition changes: always composed whole.
    const bool readsTarget = std::any_of(items.begin(), items.end(), [&](const DrawItem& i) {
        return i.kind == DrawItem::Kind::Canvas && i.canvas == &target;
    });
    // A partial repaint needs a target that still holds the last picture; the pixel pointer and
    // size also reveal a canvas that was resized or given another buffer.
    const bool holdsLast = lastTarget_ == &target && lastPixels_ == target.pixels.data() && lastWidth_ == w &&
                           lastHeight_ == h && !readsTarget;
    if (holdsLast) {
        damage_ = findDamage(lastDrawn_, items, w, h, [this](const DrawItem& i) {
            return renderer_ ? renderer_->textSize(i.style, i.text) : i.source.size;
        });
    } else {
        damage_.assign(1, PixelRect{0, 0, w, h});
    }
    lastDrawn_ = std::move(items);
    lastTarget_ = &target;
    lastPixels_ = target.pixels.data();
    lastWidth_ = w, lastHeight_ = h;
    if (damage_.empty() || w <= 0 || h <= 0) return false;
    if (renderer_) {
        renderer_->drawRegion(lastDrawn_, target, damage_, Canvas::argb(255, 0, 0, 0));
    } else {
        NullRenderer().drawRegion(lastDrawn_, target, damage_, Canvas::argb(255, 0, 0, 0));
    }
    return true;
}

void Director::reset() {
    // A scene still pending was never entered, so it goes without onExit.
    pending_.reset();
    if (transition_) {
        transition_->incoming->onExit();
        transition_.reset();
    }
    if (running_) {
        running_->onExit();
        running_.reset();
    }
    graveyard_.clear();
    scheduler_.clear();
    actions_.clear();
    dispatcher_.clear();
    input_.clear();
    lastDrawn_.clear();
    damage_.clear();
    // With no last target, the next render composes everything.
    lastTarget_ = nullptr;
    view_.reset();
    time_ = 0;
    frames_ = 0;
    animating_ = true;
    ended_ = false;
    trace::setTime(0);
}

}  // namespace engine
