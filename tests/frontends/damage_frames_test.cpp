// Frame by frame through every screen of the game (the built-in tour, cut into stretches): the
// frame the driver composes with damage tracking holds exactly the pixels of the same draw list
// composed whole over black.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "frontends/host/game_host.h"
#include "frontends/host/script.h"
#include "frontends/host/script_runner.h"
#include "frontends/salon/headless_driver.h"
#include "tests/support/salon_run.h"

namespace {

// The tour is parsed once and kept for the whole run. Stretch holds bare indexes, so stretches()
// and the test must both take their commands from this one vector. A script that does not parse
// makes value() throw.
const std::vector<ScriptCommand>& tour() {
    static const std::vector<ScriptCommand> commands = [] {
        ScriptError error;
        return parseScript(demoScript(), error).value();
    }();
    return commands;
}

struct Stretch {
    std::string name;
    size_t begin, end;  // commands [begin, end) of the tour
};

// A stretch ends at each screenshot and before each turn of a spa page (the arrow at 700, 80).
std::vector<Stretch> stretches() {
    std::vector<Stretch> out;
    const auto& commands = tour();
    size_t begin = 0;
    int page = 0;
    for (size_t i = 0; i < commands.size(); ++i) {
        const ScriptCommand& c = commands[i];
        // A shot belongs to no stretch: one at index 5 after begin 0 gives [0, 5), and the next
        // starts at 6. A page-turning tap instead opens the next stretch, so begin becomes i
        // itself. The test i > begin keeps a tap that already stands first from cutting off an
        // empty stretch.
        if (c.name == "shot") {
            std::string name = c.text.substr(0, c.text.find('.'));
            out.push_back({name, begin, i});
            begin = i + 1;
        } else if (c.name == "tap" && c.numbers[0] == 700 && c.numbers[1] == 80 && i > begin) {
            out.push_back({"spa_page_" + std::to_string(++page), begin, i});
            begin = i;
        }
    }
    // What follows the last screenshot, when it plays frames.
    if (std::any_of(commands.begin() + std::ptrdiff_t(begin), commands.end(),
                    [](const ScriptCommand& c) { return c.name != "state"; }))
        out.push_back({"to_the_end", begin, commands.size()});
    return out;
}

// GoogleTest finds this by argument type and prints the stretch's name instead of its raw bytes.
void PrintTo(const Stretch& s, std::ostream* os) {
    *os << s.name;
}

// Plays `setup`, then `checked`, whose every frame the driver composes with damage tracking must
// hold exactly the pixels of the same draw list composed whole over black.
void expectEveryFrameWhole(const std::vector<ScriptCommand>& setup, const std::vector<ScriptCommand>& checked,
                           const std::string& name) {
    Options o;
    o.headless = true;
    o.assets = SALON_BINARY_DIR "/assets";
    o.data = freshDirectory("damage-frames");
    engine::setLogToStderr(false);
    engine::trace::setSink(nullptr);
    GameHost host(o, nullptr, false);
    host.launch();
    ScriptRunner runner(host, false);
    for (const ScriptCommand& c : setup)
        if (c.name != "shot") runner.run(c);

    engine::Director& director = engine::Director::getInstance();
    long frames = 0, differing = 0, composedPixels = 0;
    runner.afterFrame = [&] {
        runner.render();
        const engine::Canvas& shown = runner.canvas();
        engine::Canvas whole(shown.width, shown.height, engine::Canvas::argb(255, 0, 0, 0));
        host.renderer().draw(director.getLastDrawList(), whole);
        if (whole.pixels != shown.pixels && differing++ == 0)
            ADD_FAILURE() << "first differing frame: " << frames << " of " << name;
        for (const engine::PixelRect& r : director.getLastDamage())
            composedPixels += long(r.x1 - r.x0) * (r.y1 - r.y0);
        ++frames;
    };
    for (const ScriptCommand& c : checked)
        if (c.name != "shot") runner.run(c);
    EXPECT_GT(frames, 0);
    EXPECT_EQ(differing, 0) << "of " << frames << " frames";
    std::printf("%s: %ld frames, %.1f %% of their pixels composed\n", name.c_str(), frames,
                100.0 * double(composedPixels) / (double(frames) * 768 * 1024));
}

class DamageFrames : public ::testing::TestWithParam<Stretch> {};

TEST_P(DamageFrames, every_damage_tracked_frame_equals_the_whole_composition) {
    const auto& commands = tour();
    const Stretch& stretch = GetParam();
    const auto at = [&](size_t i) { return commands.begin() + std::ptrdiff_t(i); };
    expectEveryFrameWhole({commands.begin(), at(stretch.begin)}, {at(stretch.begin), at(stretch.end)},
                          stretch.name);
}

// With the banner every screen is squeezed to 0.92 of its height (its images resampled once and
// copied after), the touches placed where the squeezed screen shows them: the title, the
// carousel, and the soap stroked across the face in the spa (a render texture stamped).
TEST(DamageFramesWithTheBanner, every_damage_tracked_frame_equals_the_whole_composition) {
    ScriptError error;
    const auto setup = parseScript("ad-available home yes\nad-banner-height 82\nad-received home\n", error);
    const auto checked = parseScript(
        "wait 4.6\ntap 623 472\nwait 6.5\ntap 384 553\nwait 1.7\ndown 180 188\nmoveto 260 496 0.2\n"
        "moveto 560 496 0.5\nmoveto 260 470 0.5\nup 260 470\nwait 0.5\n",
        error);
    ASSERT_TRUE(setup && checked) << error.message;
    expectEveryFrameWhole(*setup, *checked, "banner");
}

INSTANTIATE_TEST_SUITE_P(Tour, DamageFrames, ::testing::ValuesIn(stretches()),
                         [](const ::testing::TestParamInfo<Stretch>& info) { return info.param.name; });

}  // namespace
