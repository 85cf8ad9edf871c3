// The spa's soap stroke as the player makes it: the real game reaches the spa, picks the soap
// and moves the finger across the face, one move a frame, composing every frame. Reported per
// frame (a move's brush stamps and coverage test, the game's frame and the composition), on one
// renderer thread and on the default threads. The frame budget at 60 fps is 16.7 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "frontends/host/game_host.h"
#include "frontends/host/script.h"
#include "frontends/host/script_runner.h"

namespace {

ScriptCommand command(const std::string& name, std::vector<double> numbers = {}) {
    ScriptCommand c;
    c.name = name;
    c.numbers = std::move(numbers);
    return c;
}

// A game in the spa with the soap in hand, its finger at the left of the face.
struct SpaWithSoap {
    explicit SpaWithSoap(int threads) {
        Options o;
        o.headless = true;
        o.assets = SALON_ASSETS_DIR;
        o.data = (std::filesystem::temp_directory_path() / "salon-spa-benchmark").string();
        std::filesystem::create_directories(o.data);
        o.renderThreads = threads;
        engine::setLogToStderr(false);
        engine::trace::setSink(nullptr);
        host = std::make_unique<GameHost>(o, nullptr, false);
        host->launch();
        runner = std::make_unique<ScriptRunner>(*host, false);
        for (auto& c : {command("wait", {4.6}), command("tap", {623, 424}), command("wait", {6.5}),
                        command("tap", {384, 512}), command("wait", {1.7}), command("down", {180, 115}),
                        command("frames", {1}), command("move", {260, 450})})
            runner->run(c);
    }
    std::unique_ptr<GameHost> host;
    std::unique_ptr<ScriptRunner> runner;
};

// Back and forth across the cheeks, 10 points a frame: 60 frames a round trip. The line crosses
// only a row of the coverage markers, so the mask never finishes and every frame paints.
void BM_SoapStrokeFrame(benchmark::State& state) {
    SpaWithSoap spa(int(state.range(0)));
    int frame = 0;
    for (auto _ : state) {
        int k = frame % 60;
        double x = k < 30 ? 260 + 10 * k : 560 - 10 * (k - 30);
        spa.runner->run(command("move", {x, 450}));
        spa.runner->render();
        benchmark::DoNotOptimize(spa.runner->canvas().pixels.data());
        ++frame;
    }
}
BENCHMARK(BM_SoapStrokeFrame)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("threads")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
