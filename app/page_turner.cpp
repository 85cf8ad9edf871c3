/*
 * Turns a row of pages by one step: a touch on a ready arrow closes the input for a while, moves
 * the scene's page index, then starts the arrow's press and the slide of two pages. The animations
 * run on afterwards as actions of the nodes, so the index already names the new page while that
 * page is still moving. attach() must have supplied the arrows and pages before a touch is passed
 * in.
 */
#include "app/page_turner.h"

#include <cassert>
#include <utility>
#include <vector>

#include "app/node_states.h"
#include "app/scene_layer.h"
#include "app_base/design_space.h"
#include "engine/core/action.h"

bool PageTurner::ready(const engine::Sprite* arrow) const {
    // Any action running on the arrow counts, not only the press animation.
    return arrow->getOpacity() >= timings_.gate.readyOpacity && arrow->getNumberOfRunningActions() == 0;
}

bool PageTurner::arrowTouched(engine::Vec2 point) {
    // The next arrow is tested first, so it wins where both boxes contain the point.
    for (auto [arrow, step] : {std::pair{next_, +1}, std::pair{previous_, -1}}) {
        if (arrow->getBoundingBox().containsPoint(point) && ready(arrow)) {
            turn(step);
            return true;
        }
    }
    return false;
}

void PageTurner::turn(int step) {
    int target = index_ + step;
    // Past either end the turn stops before touching the input, the sound, the index or the
    // callback.
    if (target < first_ || target > last_) return;
    assert(next_ && previous_ && page_ && spot_ && "attach() the arrows and pages first");
    engine::Sprite* pressed = step > 0 ? next_ : previous_;
    engine::Sprite* opposite = step > 0 ? previous_ : next_;

    // All input rests while the pages slide, so a turn cannot be doubled.
    if (timings_.gate.tapBeforeRest) scene_.Tap_Sound();
    scene_.Touch_Disable();
    // The callback holds the scene's pointer and nothing of the turner.
    SceneLayer* scene = &scene_;
    scene_.scheduleOnce(
        "Touch_Enable", [scene](float) { scene->Touch_Enable(); }, timings_.gate.inputRest);
    if (!timings_.gate.tapBeforeRest) scene_.Tap_Sound();

    index_ = target;
    if (onTurn_) onTurn_(step);
    // After a step there is a page to go back to, so the opposite arrow answers again even if it
    // was dimmed.
    opposite->setOpacity(node_state::kUsable);
    // With pages 0 to 3, a step of +1 from page 2 reaches 3, and the next arrow is the one to dim.
    bool atEnd = index_ == (step > 0 ? last_ : first_);
    if (atEnd && !timings_.press.dimAfterPress) pressed->setOpacity(node_state::kLocked);
    pressArrow(pressed, step, atEnd);
    slide(index_, step);
}

void PageTurner::slide(int index, int step) {
    // A step of +1 onto page 3 sends page 2 to offset -1 and page 3 to offset 0. The incoming page
    // is not placed first: it slides from wherever it stands.
    slidePage(index - step, -step);
    slidePage(index, 0);
}

void PageTurner::pressArrow(engine::Sprite* arrow, int step, bool atEnd) {
    using namespace engine;
    // By default k affects the width only; the height stays at designY(1) throughout the press.
    auto scaled = [this](float k) { return scale_ ? scale_(k) : Vec2(k * designX(1), designY(1)); };
    Vec2 pressedScale = scaled(timings_.press.scale);
    Vec2 rest = scaled(1.0f);
    std::vector<ActionPtr> steps;
    steps.push_back(ScaleTo::create(0.2, pressedScale.x, pressedScale.y));
    if (timings_.press.kind == PageTurnTimings::ArrowPress::Kind::Pulse) {
        steps.push_back(ScaleTo::create(0.2, rest.x, rest.y));
        steps.push_back(DelayTime::create(0.4));
    } else {
        // With a swing of 15 degrees and swingFollowsStep set, the previous arrow turns by -15.
        // The second rotation undoes the first, so the arrow ends at its starting angle.
        float swing = timings_.press.swingFollowsStep ? timings_.press.swingAngle * float(step)
                                                      : timings_.press.swingAngle;
        steps.push_back(EaseBackOut::create(RotateBy::create(0.2, swing)));
        steps.push_back(EaseBackOut::create(RotateBy::create(0.2, -swing)));
        steps.push_back(EaseBackOut::create(ScaleTo::create(0.1, rest.x, rest.y)));
    }
    // Appended last, this runs when the press is over: after 0.2 + 0.2 + 0.4 = 0.8 s for a pulse.
    if (timings_.press.dimAfterPress)
        steps.push_back(CallFunc::create(
            [arrow, atEnd] { arrow->setOpacity(atEnd ? node_state::kLocked : node_state::kUsable); }));
    arrow->runAction(std::make_unique<Sequence>(std::move(steps)));
}

void PageTurner::slidePage(int index, int offset) {
    using namespace engine;
    Node* page = page_(index);
    // Without stopFirst, actions already running on the page go on beside the new slide.
    if (timings_.slide.stopFirst) page->stopAllActions();
    auto move = MoveTo::create(timings_.slide.time, spot_(offset));
    switch (timings_.slide.ease) {
        case PageTurnTimings::Slide::Ease::None:
            page->runAction(std::move(move));
            break;
        case PageTurnTimings::Slide::Ease::BackOut:
            page->runAction(EaseBackOut::create(std::move(move)));
            break;
        case PageTurnTimings::Slide::Ease::SineIn:
            page->runAction(EaseSineIn::create(std::move(move)));
            break;
    }
}
