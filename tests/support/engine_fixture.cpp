/*
 * Drives the engine's shared Director for one test at a time: the scene is built on first request
 * and stepped on demand, while a trace sink appends events to the fixture's own vector.
 */
#include "tests/support/engine_fixture.h"

#include "engine/core/log.h"

void EngineFixture::SetUp() {
    engine::setLogToStderr(false);
    engine::trace::setSink([this](const engine::trace::Event& e) { trace_.push_back(e); });
}

void EngineFixture::TearDown() {
    engine::Director::getInstance().reset();
    // The sink captures this fixture, so it must be cleared before the object dies. It is still
    // installed during the reset above, so events emitted there are collected too.
    engine::trace::setSink(nullptr);
    stage_ = nullptr;
}

engine::Layer* EngineFixture::stage() {
    if (!stage_) {
        auto scene = engine::Scene::create();
        stage_ = scene->addChild(engine::Layer::create());
        engine::Director::getInstance().runWithScene(std::move(scene));
    }
    return stage_;
}

void EngineFixture::frames(int n) {
    for (int i = 0; i < n; ++i) engine::Director::getInstance().stepFrame();
}

std::vector<engine::trace::Event> EngineFixture::events(const std::string& type) const {
    std::vector<engine::trace::Event> out;
    for (auto& e : trace_)
        if (e["type"] == type) out.push_back(e);
    return out;
}
