// Two ways out of one screen asked for in quick succession, in either order, played through
// the real program: the screen leaves once, to one new screen, and the loser is dropped.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/game/menus/menu_trace.h"

namespace {
const std::string kOpenPanel = "tap 61 958\nwait 2\n";
const std::string kToMakeup = kToSelection + "tap 717 512\nwait 1.2\ntap 384 512\nwait 2\n";
const std::string kToDressUp =
    kToSelection + "tap 717 512\nwait 1.2\ntap 717 512\nwait 1.2\ntap 384 512\nwait 2\n";

struct Race {
    const char* name;
    std::string reach;  // the script that brings the game to the screen
    std::string first, second;
    const char* to;  // the one screen that follows
    bool fade;
    size_t interstitials;  // "gameover" requests after the race
    bool inputOn;          // the event dispatcher afterwards
};

// Within 0.05 s of each other, both before the first one's scene change could happen.
std::string raceScript(const Race& race) {
    return race.reach + "echo race\n" + race.first + "\nwait 0.05\n" + race.second + "\nwait 3\nstate\n";
}
}  // namespace

TEST(LeavingAScreen, ASecondWayOutAskedForBeforeTheFirstHasTakenEffectIsDropped) {
    const std::string menuSpaMakeup = "tap 61 858", menuDressUp = "tap 161 958";
    const Race races[] = {
        // The menu button leaves 0.2 s after its tap; the back key's fade has started by then
        // and keeps all input off until the selection screen.
        {"spa, menu then back", kToSpa + kOpenPanel, menuSpaMakeup, "back", "loading_add", true, 1, false},
        {"spa, back then menu", kToSpa + kOpenPanel, "back", menuSpaMakeup, "loading_add", true, 1, false},
        {"makeup, menu then back", kToMakeup + kOpenPanel, menuSpaMakeup, "back", "loading_add", true, 1,
         false},
        {"makeup, back then menu", kToMakeup + kOpenPanel, "back", menuSpaMakeup, "loading_add", true, 1,
         false},
        {"dress-up, menu then back", kToDressUp + kOpenPanel, menuDressUp, "back", "loading_add", true, 1,
         false},
        {"dress-up, back then menu", kToDressUp + kOpenPanel, "back", menuDressUp, "loading_add", true, 1,
         false},
        // The title's back key opens the exit prompt and changes no scene.
        {"title, play then back", "wait 4.5\n", "tap 623 424", "back", "loading_add", true, 1, true},
        {"title, back then play", "wait 4.5\n", "back", "tap 623 424", "loading_add", true, 1, true},
        {"selection, home then back", kToSelection, "tap 72 954", "back", "main_screen", false, 0, true},
        {"selection, back then home", kToSelection, "back", "tap 72 954", "main_screen", false, 0, true},
    };
    for (const Race& race : races) {
        SCOPED_TRACE(race.name);
        SalonRun r = runSalon(raceScript(race));
        ASSERT_EQ(r.status, 0) << r.stderrText;
        const double t = markTime(r, "race");
        std::vector<SceneChange> changes = sceneChanges(r);
        std::erase_if(changes, [t](const SceneChange& c) { return c.t < t; });
        EXPECT_EQ(changes.size(), 1u) << "one screen follows, built once";
        if (changes.empty()) continue;
        EXPECT_EQ(changes[0].to, race.to);
        EXPECT_EQ(changes[0].fade, race.fade);
        EXPECT_EQ(r.lastState()["scene"], race.to) << "and it is not cut short";

        auto asks = between(r, "ads", t, 1e9);
        std::erase_if(asks, [](const Json& e) { return e["name"] != "gameover" || e["op"] != "show"; });
        EXPECT_EQ(asks.size(), race.interstitials);
        EXPECT_EQ(r.lastState()["dispatcher"], race.inputOn);
    }
}
