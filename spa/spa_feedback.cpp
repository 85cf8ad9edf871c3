// The spa's feedback: the step-complete burst with its praise, blinking and the hint arrow.
#include "app/praise.h"
#include "engine/core/action.h"
#include "engine/core/random.h"
#include "engine/core/sprite.h"
#include "engine/particles/particle_system.h"
#include "spa/Spa_View.h"

void Spa_View::Particle_Call(engine::Vec2 point) {
    // One emitter: a second call moves it and starts a fresh burst there.
    complete_particle->setPosition(point);
    complete_particle->resetSystem();
    if (tool_id == spa::kCucumberLeft || tool_id == spa::kCucumberRight) playOnce("Cucumber put.mp3");
    playOnce("tool_particle.mp3");
    Appriciation();
}

void Spa_View::Appriciation() {
    playPraiseVoice(engine::randomInt(0, 6) + 1);
}

void Spa_View::EyeBlink() {
    // One loop at a time, whoever starts it.
    blink_sprite->stopAllActions();
    blink_sprite->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::Show::create(), engine::DelayTime::create(0.5),
                                 engine::Hide::create(), engine::DelayTime::create(2.0))));
}

void Spa_View::EyeBlink_Close() {
    blink_sprite->stopAllActions();
    blink_sprite->setVisible(true);
}

void Spa_View::Hide_Hint() {
    hint_arrow->setPosition(PARK);
}
