/*
 * Builds the title screen as a timed entrance and answers its buttons. In init each node starts
 * hidden, off screen or in place, and delayed actions bring the parts in over about the first 4.5
 * s, with scheduled calls adding the voice, the blinking and the back key. onTouchBegan gives a
 * touch to the first node it hits. Most branches turn touch off and rely on a callback or timer to
 * turn it on again, except play, which leaves the scene.
 */
#include "menus/main_screen.h"

#include "app/menu_actions.h"
#include "app/node_states.h"
#include "app_base/ads_plugin.h"
#include "app_base/design_space.h"
#include "app_base/game_state.h"
#include "app_base/review_plugin.h"
#include "bridge/BridgeClass.h"
#include "engine/core/action.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/random.h"
#include "menus/loading_add.h"

namespace {
constexpr const char* kTitleVoice = "zenobra.mp3";

// A sprite at a design position with the design scale, added to `layer` at `z`.
engine::Sprite* addSprite(engine::Node* layer, const char* image, float x, float y, int z) {
    return placeScaled(layer->addChild(engine::Sprite::create(image), z), x, y);
}

// After `delay`, slides `button` to the design point (x, y) over 0.5 s with back-out easing.
void slideIn(engine::Node* button, double delay, float x, float y) {
    using namespace engine;
    // The delay comes first in the sequence, so a button given 3.0 arrives at 3.5 s. Back-out
    // easing overshoots the target slightly and settles back.
    button->runAction(Sequence::create(DelayTime::create(delay),
                                       EaseBackOut::create(MoveTo::create(0.5, {designX(x), designY(y)}))));
}
}  // namespace

bool main_screen::init() {
    using namespace engine;
    if (!SceneLayer::init()) return false;
    // This runs on every return to the title, so choices made in the activities last only until
    // then.
    resetSelectionMaps();

    // The scale of one design unit on each axis; the two can differ, so animations must end at
    // this pair and not at 1.
    const float sx = designX(1), sy = designY(1);

    background = addSprite(this, "bg_main.png", 384, 512, 1);

    play_button = addSprite(this, "Play_main_screen.png", 623.61f, 424.14f, 22);
    // The button starts at size zero and grows between 4.0 and 4.5 s.
    play_button->setScale(0, 0);
    play_button->runAction(
        Sequence::create(DelayTime::create(4.0), EaseBackInOut::create(ScaleTo::create(0.5, sx, sy))));
    runHopLoop(play_button, 1.0, 5, 1.5);

    Size playSize = play_button->getContentSize();
    // As a child, the rays take on the button's scale and so appear and pulse with it; z -1 draws
    // them behind it. Their position is in the button's own content units, hence no designX or
    // designY.
    play_rays = play_button->addChild(Sprite::create("Main_Rays.png"), -1);
    play_rays->setPosition(playSize.width * 0.5f, playSize.height * 0.5f);
    play_rays->setScale(0.7f);
    play_rays->runAction(RepeatForever::create(RotateBy::create(1.0, 90)));

    // Starts above the 1024-high design area and drops to y 894 within the first second.
    title = addSprite(this, "title.png", 386, 1200, 20);
    title->runAction(Sequence::create(DelayTime::create(0),
                                      EaseBackIn::create(MoveTo::create(1.0, {designX(386), designY(894)}))));
    runHopLoop(title, randomInt(2, 3), 10, 0);

    title_rays = addSprite(this, "Main_Rays.png", 398.98f, 929.31f, 10);
    title_rays->setScale(0, 0);
    title_rays->setOpacity(0);
    // A zero-length ScaleTo makes the rays appear in one step at 3 s. The fade loop has been
    // running unseen since the start: 100 at 1 s, 255 at 2 s and 100 again at 3 s, so they show up
    // dim and then brighten. Scale, opacity and rotation are separate properties, so the three
    // actions can run side by side.
    title_rays->runAction(Sequence::create(DelayTime::create(3.0), ScaleTo::create(0, sx, sy)));
    title_rays->runAction(
        RepeatForever::create(Sequence::create(FadeTo::create(1.0, 100), FadeTo::create(1.0, 255))));
    title_rays->runAction(RepeatForever::create(RotateBy::create(3.0, 180)));

    reward_particles = addChild(ParticleSystem::create("MV_ToolCompleteParticle.plist"), 1000);
    // Parked and stopped until a tap on play moves the emitter to the button and restarts it.
    reward_particles->setPosition(node_state::kPark);
    reward_particles->setScale(designScale());
    reward_particles->stopSystem();

    // The character waits beyond the left edge and reaches x 371.02 at 3 s. The blink sprite
    // already sits at that end point, so it must stay hidden until the character has arrived.
    character = addSprite(this, "Character_blink_2.png", -371.02f, 394.19f, 21);
    eye_blink = addSprite(this, "Character_2_EB.png", 371.02f, 394.19f, 21);
    eye_blink->setVisible(false);
    character->runAction(
        Sequence::create(DelayTime::create(2.0),
                         EaseBackInOut::create(MoveTo::create(1.0, {designX(371.02f), designY(394.19f)}))));

    rate_button = addSprite(this, "Main_Star_Bt.png", 1200, 968.25f, 20);
    slideIn(rate_button, 3.0, 718.45f, 968.25f);
    runHopLoop(rate_button, 1.0, 5, randomInt(2, 3));

    speaker_button = addSprite(this, speakerImage(), -59.53f, 963.26f, 20);
    applySoundVolumes();
    slideIn(speaker_button, 3.0, 59.53f, 963.26f);
    runHopLoop(speaker_button, 1.0, 5, randomInt(2, 3));

    more_button = addSprite(this, "more_button.png", -59.53f, 858, 20);
    slideIn(more_button, 1.5, 59.53f, 858);
    runHopLoop(more_button, 1.0, 5, randomInt(2, 3));

    touch_listener =
        addTouchListener([this](Touch* t) { onTouchBegan(t); }, [this](Touch* t) { (void)touchIn(this, t); },
                         [this](Touch* t) { (void)touchIn(this, t); });

    // The blink loop starts at 4 s, one second after the character stops moving; earlier, the
    // eyelids would show in an empty place.
    scheduleOnce(
        "character_hide", [this](float) { character_hide(); }, 4.0f);
    scheduleOnce(
        "Start_Vocal", [this](float) { Start_Vocal(); }, 0.5f);
    // The back key quits the app from this screen, and it is switched on only after 2 s.
    scheduleOnce(
        "KeyBackOn", [this](float) { KeyBackOn(); }, 2.0f);

    BridgeClass::scaleAfterAd();
    followBanner();
    return true;
}

void main_screen::touch_on() {
    // Needs the listener that init creates, so neither switch may be called before then.
    touch_listener->setEnabled(true);
}
void main_screen::touch_off() {
    touch_listener->setEnabled(false);
}

void main_screen::character_hide() {
    using namespace engine;
    // The pause is drawn once per visit, not per blink: with 2.7 the sprite shows for 0.3 s in
    // every 3.0 s cycle.
    float pause = randomReal(2.2f, 3.2f);
    eye_blink->runAction(RepeatForever::create(
        Sequence::create(Show::create(), DelayTime::create(0.3), Hide::create(), DelayTime::create(pause))));
}

void main_screen::Title_Sound() {
    playOnce(kTitleVoice);
}
void main_screen::Start_Vocal() {
    playOnce(kTitleVoice);
}

void main_screen::ReplaceScene() {
    // The ads listener is removed before the 1.0 s fade begins.
    AdsPlugin::removeListener();
    leaveFor(&loading_add::createScene, 1.0);
}

void main_screen::MoreAppCall() {
    BridgeClass::MoreGame();
}

void main_screen::onKeyReleased(int keyCode) {
    if (keyCode == engine::KEY_BACK) BridgeClass::exitGame();
}

void main_screen::onTouchBegan(engine::Touch* touch) {
    using namespace engine;
    Vec2 p = touchIn(this, touch);
    const float sx = designX(1), sy = designY(1);

    if (hits(play_button, p)) {
        Tap_Sound();
        reward_particles->setPosition(play_button->getPosition());
        reward_particles->resetSystem();
        // Touch is not turned on again in this branch, so the pulse can lead to only one scene
        // change.
        touch_off();
        runPulse(play_button, 0.9, sx, sy, 0.2, 0.2, [this] { ReplaceScene(); });
    } else if (hits(title, p)) {
        touch_off();
        // The swell below takes 0.9 s, but touch stays off for 3 s, so repeated taps cannot pile
        // up the voice.
        scheduleOnce(
            "touch_on", [this](float) { touch_on(); }, 3.0f);
        Title_Sound();
        title->runAction(Sequence::create(EaseBackOut::create(ScaleTo::create(0.3, 1.05f * sx, 1.05f * sy)),
                                          ScaleTo::create(0.3, sx, sy), ScaleTo::create(0.3, sx, sy)));
    } else if (hits(speaker_button, p)) {
        Tap_Sound();
        runPulse(speaker_button, 0.9, sx, sy, 0.2, 0.2);
        // The tap above plays at the volume in force before the switch: the switch, the
        // music, the effects, then the picture.
        isSound = flippedSound();
        setMusicVolumeFor(isSound);
        setEffectsVolumeFor(isSound);
        speaker_button->setTexture(speakerImage());
    } else if (hits(rate_button, p)) {
        // Touch goes off before the review call and comes back from the pulse's callback.
        touch_off();
        Tap_Sound();
        ReviewPlugin::show(true);
        runPulse(rate_button, 0.9, sx, sy, 0.2, 0.2, [this] { touch_on(); });
    } else if (hits(more_button, p)) {
        Tap_Sound();
        touch_off();
        runPulse(more_button, 0.9, sx, sy, 0.2, 0.2, [this] {
            // Touch is restored before the call out, so the screen already responds when the
            // player returns to it.
            touch_on();
            MoreAppCall();
        });
    }
}
