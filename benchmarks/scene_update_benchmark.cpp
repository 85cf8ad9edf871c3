// One frame's update (actions, timers, scene bookkeeping) for scenes of 300, 3 000 and 30 000
// nodes, each node running a repeat-forever sequence of moves, scales, fades and delays, with and
// without an every-frame timer. The cost per node should not grow with the size of the scene.
#include <benchmark/benchmark.h>

#include "engine/core/action.h"
#include "engine/core/director.h"
#include "engine/core/layer.h"
#include "engine/core/log.h"
#include "engine/core/sprite.h"

namespace {

void buildScene(int nodes, bool withTimers) {
    auto& d = engine::Director::getInstance();
    d.reset();
    auto scene = engine::Scene::create();
    engine::Layer* layer = scene->addChild(engine::Layer::create());
    for (int i = 0; i < nodes; ++i) {
        engine::Sprite* s = layer->addChild(engine::Sprite::create());
        s->setPosition(float(i % 20) * 38, float(i / 20) * 68);
        s->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::MoveBy::create(0.4 + 0.001 * i, {10, 0}),
                                     engine::ScaleTo::create(0.3, 1.2f), engine::DelayTime::create(0.2),
                                     engine::FadeTo::create(0.25, 100), engine::MoveBy::create(0.4, {-10, 0}),
                                     engine::ScaleTo::create(0.3, 1.0f), engine::FadeTo::create(0.25, 255))));
        if (withTimers) s->schedule("spin", [s](float dt) { s->setRotation(s->getRotation() + 30 * dt); });
    }
    d.runWithScene(std::move(scene));
}

void BM_FrameUpdate(benchmark::State& state) {
    engine::setLogToStderr(false);
    buildScene(int(state.range(0)), state.range(1) != 0);
    auto& d = engine::Director::getInstance();
    for (int i = 0; i < 60; ++i) d.stepFrame();  // past start-up
    for (auto _ : state) d.stepFrame();
    state.counters["ns_per_node"] = benchmark::Counter(
        double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    d.reset();
}
BENCHMARK(BM_FrameUpdate)
    ->ArgNames({"nodes", "timers"})
    ->ArgsProduct({{300, 3000, 30000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
