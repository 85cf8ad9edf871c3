// The speaker buttons of the title and of the settings panel make their calls in a fixed
// order. The game runs in this process through the headless driver's own runner, so at each
// volume change the trace reports, the sound switch and the speaker picture on screen are read
// as they are at that very moment.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_base/game_state.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "frontends/host/game_host.h"
#include "frontends/host/script.h"
#include "frontends/host/script_runner.h"
#include "tests/game/menus/menu_trace.h"

namespace {
// One volume change with what the game showed when it came.
struct Step {
    std::string channel;
    double value;
    int isSound;
    std::string speaker;
    bool operator==(const Step&) const = default;
};

void PrintTo(const Step& s, std::ostream* os) {
    *os << s.channel << " " << s.value << " (isSound " << s.isSound << ", " << s.speaker << ")";
}

// The picture of the first speaker button in `node`'s subtree.
std::string speakerIn(const engine::Node* node) {
    std::string image = node->shownImage();
    if (image.rfind("Speaker_", 0) == 0) return image;
    for (const auto& child : node->getChildren())
        if (std::string found = speakerIn(child.get()); !found.empty()) return found;
    return {};
}

// Plays `script` from a fresh launch; returns the volume changes after its first mark.
std::vector<Step> volumeChangesAfterMark(const std::string& script) {
    Options options;
    options.headless = true;
    options.assets = SALON_BINARY_DIR "/assets";
    options.data = freshDirectory("sound-order");
    ScriptError error;
    auto commands = parseScript(script, error);
    EXPECT_TRUE(commands.has_value()) << error.message;
    if (!commands) return {};

    isSound = 1;  // as every process starts
    std::vector<Step> steps;
    bool marked = false;
    engine::setLogToStderr(false);
    engine::trace::setSink([&](const engine::trace::Event& e) {
        if (e["type"] == "mark") marked = true;
        if (!marked || e["type"] != "volume") return;
        const engine::Scene* scene = engine::Director::getInstance().getRunningScene();
        steps.push_back({e["channel"], e["value"], isSound, scene ? speakerIn(scene) : ""});
    });
    {
        GameHost host(options, nullptr, false);
        host.launch();
        ScriptRunner runner(host, false);
        for (const ScriptCommand& c : *commands) runner.run(c);
    }
    engine::trace::setSink(nullptr);
    return steps;
}
}  // namespace

TEST(SoundSwitchOrder, TheTitleSwitchesThenSetsMusicThenEffectsAndThePanelSwitchesLast) {
    struct Case {
        const char* name;
        std::string script;
        std::vector<Step> expected;
    };
    const Case cases[] = {
        // The switch first, the music, the effects; the picture follows.
        {"title",
         "wait 4\necho tap\ntap 59 963\n",
         {{"music", 0.0, 0, "Speaker_On.png"}, {"effects", 0.0, 0, "Speaker_On.png"}}},
        // The picture first, the effects, the music; the switch follows.
        {"panel",
         kToSpa + "tap 61 958\nwait 2\necho tap\ntap 61 758\n",
         {{"effects", 0.0, 1, "Speaker_OFF.png"}, {"music", 0.0, 1, "Speaker_OFF.png"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(volumeChangesAfterMark(c.script), c.expected);
        EXPECT_EQ(isSound, 0) << "switched off in the end";
    }
}
