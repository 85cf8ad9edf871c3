// What composing a frame costs on each screen of the real game, on one renderer thread: the
// mean over 10 simulated seconds (600 frames, each advanced by the driver's own commands) of
// Director::render alone, composing every frame whole (`full`: the target alternates between two
// canvases, so none holds the last frame) or only where it changed (`damage`), without and with
// the ads banner (which squeezes every screen's layer vertically to free its strip).
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "frontends/host/game_host.h"
#include "frontends/host/script.h"
#include "frontends/host/script_runner.h"

namespace {

struct Screen {
    const char* name;
    const char* setup;                      // driver script reaching the screen
    std::function<std::string(int)> frame;  // the command of each frame (one frame each)
};

std::string still(int) {
    return "frames 1";
}

// The finger down and up once a second on one of two items of the open panel, in turn: an item
// put on, with its burst of particles.
std::function<std::string(int)> burstAt(int x, int y, int otherY) {
    return [=](int k) {
        const std::string at = " " + std::to_string(x) + " " + std::to_string(k / 60 % 2 ? otherY : y);
        return k % 60 == 0 ? "down" + at : k % 60 == 1 ? "up" + at : "frames 1";
    };
}

// Back and forth across the cheeks with the soap, 10 points a frame.
std::string stroke(int k) {
    const int step = k % 60;
    return "move " + std::to_string(step < 30 ? 260 + 10 * step : 560 - 10 * (step - 30)) + " 450";
}

constexpr const char* kCarousel = "wait 4.6\ntap 623 424\nwait 7\n";
const std::string kMakeup =
    std::string(kCarousel) + "tap 717 512\nwait 1.5\ntap 384 512\nwait 3.5\ntap 690 517\nwait 0.5\n";
const std::string kDressup =
    std::string(kCarousel) +
    "tap 717 512\nwait 1.5\ntap 717 512\nwait 1.5\ntap 384 512\nwait 2\ntap 690 640\nwait 1\n";
const std::string kSpa = std::string("wait 4.6\ntap 623 424\nwait 6.5\n") +
                         "tap 384 512\nwait 1.7\ndown 180 115\nframes 1\nmove 260 450\n";

const Screen kScreens[] = {
    {"title", "wait 0.5\n", still},       {"carousel", kCarousel, still},
    {"makeup", kMakeup.c_str(), still},   {"makeup_burst", kMakeup.c_str(), burstAt(690, 620, 720)},
    {"dressup", kDressup.c_str(), still}, {"dressup_burst", kDressup.c_str(), burstAt(690, 540, 660)},
    {"spa_stroke", kSpa.c_str(), stroke},
};

// The banner of a phone-sized frame: 8 % of the height, as the window shows it.
constexpr const char* kBanner = "ad-available home yes\nad-banner-height 82\nad-received home\n";
constexpr double kBannerFactor = 1.0 - 82.0 / 1024.0;

// The script with each touch moved to where the squeezed screen (hanging from the top of the
// window) shows the point it names.
std::string squeezed(const std::string& script) {
    std::istringstream in(script);
    std::string out, line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string command;
        double x = 0, y = 0;
        if (words >> command >> x >> y &&
            (command == "tap" || command == "down" || command == "move" || command == "up")) {
            const double top = 1024;
            line = command + " " + std::to_string(x) + " " + std::to_string(top - (top - y) * kBannerFactor);
        }
        out += line + "\n";
    }
    return out;
}

void runScript(ScriptRunner& runner, const std::string& text) {
    ScriptError error;
    const auto commands = parseScript(text, error);
    for (const ScriptCommand& c : commands.value()) runner.run(c);
}

void BM_ScreenCompose(benchmark::State& state) {
    const Screen& screen = kScreens[state.range(0)];
    const bool damage = state.range(1) == 1;
    const bool banner = state.range(2) == 1;
    state.SetLabel(std::string(screen.name) + (damage ? " damage" : " full") + (banner ? " banner" : ""));
    Options o;
    o.headless = true;
    o.assets = SALON_ASSETS_DIR;
    o.data = (std::filesystem::temp_directory_path() / "salon-screen-benchmark").string();
    std::filesystem::remove_all(o.data);  // the game remembers what was played: start fresh
    std::filesystem::create_directories(o.data);
    o.renderThreads = 1;
    engine::setLogToStderr(false);
    engine::trace::setSink(nullptr);
    GameHost host(o, nullptr, false);
    host.launch();
    ScriptRunner runner(host, false);
    auto play = [&](const std::string& script) { runScript(runner, banner ? squeezed(script) : script); };
    if (banner) runScript(runner, kBanner);
    play(screen.setup);

    engine::Director& director = engine::Director::getInstance();
    const engine::Size win = director.getWinSize();
    engine::Canvas canvases[2] = {engine::Canvas(int(win.width), int(win.height)),
                                  engine::Canvas(int(win.width), int(win.height))};
    director.render(canvases[0]);
    int frame = 0, bursts = 0;
    double composedPixels = 0, rects = 0;
    // Bursts that play during the timed frames, to show the burst screens burst.
    engine::trace::setSink([&](const engine::trace::Event& e) {
        if (e["type"] == "particle" && e["op"] != "stop") ++bursts;
    });
    for (auto _ : state) {
        play(screen.frame(frame));
        engine::Canvas& target = canvases[damage ? 0 : frame % 2];
        const auto start = std::chrono::steady_clock::now();
        director.render(target);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        rects += double(director.getLastDamage().size());
        for (const engine::PixelRect& r : director.getLastDamage())
            composedPixels += double(r.x1 - r.x0) * (r.y1 - r.y0);
        benchmark::DoNotOptimize(target.pixels.data());
        ++frame;
    }
    engine::trace::setSink(nullptr);
    state.counters["bursts"] = bursts;
    state.counters["rects"] = rects / frame;
    state.counters["composed_share"] = composedPixels / (double(frame) * win.width * win.height);
    engine::Director::getInstance().reset();
}
BENCHMARK(BM_ScreenCompose)
    ->ArgsProduct({benchmark::CreateDenseRange(0, int64_t(std::size(kScreens)) - 1, 1), {0, 1}, {0, 1}})
    ->ArgNames({"screen", "damage", "banner"})
    ->Iterations(600)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

// The game keeps what was played for the whole process, so each case runs in a fresh process
// of its own (forked before anything starts), one after the other. Given a filter, the command
// line runs as given in this process.
int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    const bool filtered = std::any_of(args.begin() + 1, args.end(), [](const char* a) {
        return std::string(a).starts_with("--benchmark_filter");
    });
    if (!filtered) {
        for (size_t screen = 0; screen < std::size(kScreens); ++screen)
            for (int damage : {0, 1})
                for (int banner : {0, 1}) {
                    std::string filter =
                        "--benchmark_filter=^BM_ScreenCompose/screen:" + std::to_string(screen) +
                        "/damage:" + std::to_string(damage) + "/banner:" + std::to_string(banner) + "/";
                    std::fflush(stdout);
                    const pid_t child = fork();
                    if (child == 0) {
                        args.push_back(filter.data());
                        int n = int(args.size());
                        benchmark::Initialize(&n, args.data());
                        benchmark::RunSpecifiedBenchmarks();
                        std::fflush(stdout);
                        _exit(0);
                    }
                    int status = 0;
                    if (child < 0 || waitpid(child, &status, 0) < 0 || status != 0) return 1;
                }
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
