// Test fixture for engine tests: a running scene on the real Director, stepped frame by
// frame (1/60 s), with the trace collected. Everything is torn down after each test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/layer.h"
#include "engine/core/trace.h"

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A layer in the running scene, created on first use.
    engine::Layer* stage();
    void frames(int n);
    // Events of `type` collected so far.
    std::vector<engine::trace::Event> events(const std::string& type) const;

    std::vector<engine::trace::Event> trace_;

private:
    engine::Layer* stage_ = nullptr;
};
