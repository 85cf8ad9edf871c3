// One frame's update (actions, timers, scene bookkeeping) for a scene of 300 nodes, each
// running a repeat-forever sequence of moves, scales, fades and delays.
#include <benchmark/benchmark.h>

#include "engine/core/action.h"
#include "engine/core/director.h"
#include "engine/core/layer.h"
#include "engine/core/log.h"
#include "engine/core/sprite.h"

namespace {

void buildScene() {
    auto& d = engine::Director::getInstance();
    d.reset();
    auto scene = engine::Scene::create();
    engine::Layer* layer = scene->addChild(engine::Layer::create());
    for (int i = 0; i < 300; ++i) {
        engine::Sprite* s = layer->addChild(engine::Sprite::create());
        s->setPosition(float(i % 20) * 38, float(i / 20) * 68);
        s->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::MoveBy::create(0.4 + 0.001 * i, {10, 0}), engine::ScaleTo::create(0.3, 1.2f),
            engine::DelayTime::create(0.2), engine::FadeTo::create(0.25, 100), engine::MoveBy::create(0.4, {-10, 0}),
            engine::ScaleTo::create(0.3, 1.0f), engine::FadeTo::create(0.25, 255))));
    }
    d.runWithScene(std::move(scene));
}

void BM_FrameUpdate300Nodes(benchmark::State& state) {
    engine::setLogToStderr(false);
    buildScene();
    auto& d = engine::Director::getInstance();
    for (int i = 0; i < 60; ++i) d.stepFrame();  // past start-up
    for (auto _ : state) d.stepFrame();
    d.reset();
}
BENCHMARK(BM_FrameUpdate300Nodes)->Unit(benchmark::kMicrosecond);

}  // namespace
