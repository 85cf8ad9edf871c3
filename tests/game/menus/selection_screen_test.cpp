// The activity selection played through the real program: the carousel and its ends, the
// input rest after each move, the cards that open the activities, home and the back key.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/game/menus/menu_trace.h"

namespace {
// A node without an opacity gives -1, which no check expects, so the comparison fails with a
// readable value.
double opacityOf(const Tree& tree, const std::string& image) {
    return tree.byImage(image).value("opacity", -1.0);
}
// The fallback lies far outside the stage because negative positions are real here: cards that
// have left stand at -384 or -1152.
double xOf(const Tree& tree, const std::string& image) {
    return tree.byImage(image).value("x", -1e9);
}
// Taps the next arrow `times` times, each after the input rest of the move before.
std::string nextTimes(int times) {
    // The rest after a move lasts 1.1 s, so a wait of 1.2 s lets the next tap through. Zero times
    // gives an empty script.
    std::string s;
    for (int i = 0; i < times; ++i) s += "tap 717 512\nwait 1.2\n";
    return s;
}
}  // namespace

TEST(SelectionScreen, TheCarouselEndsAreArrowsAtOpacity150ThatTakeNoTaps) {
    // The tap on the dead next arrow at card 3 is followed by a previous tap only 0.2 s later.
    // That one must still work, which shows that a dead arrow starts no input rest.
    SalonRun r =
        runSalon(kToSelection + "tree\ntap 55 512\necho previous-at-1\nstate\nwait 0.2\n" + nextTimes(2) +
                 "echo at-3\nstate\ntree\ntap 717 512\nwait 0.2\necho next-at-3\nstate\n"
                 "tap 55 512\nwait 1.2\necho back-to-2\nstate\ntree\n");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    auto dumps = trees(r);
    ASSERT_EQ(dumps.size(), 3u);

    EXPECT_EQ(opacityOf(dumps[0], "btn_previous.png"), 150);
    EXPECT_EQ(opacityOf(dumps[0], "btn_next.png"), 255);
    // The stage is 768 wide with its centre at 384. Cards still to come wait one width to the
    // right, at 384 + 768 = 1152, both on the same spot.
    EXPECT_EQ(xOf(dumps[0], "level_1.png"), 384);
    EXPECT_EQ(xOf(dumps[0], "level_2.png"), 1152);
    EXPECT_EQ(xOf(dumps[0], "level_3.png"), 1152);
    EXPECT_EQ(stateAt(r, "previous-at-1")["whichCurrenLevel"], 1);

    EXPECT_EQ(stateAt(r, "at-3")["whichCurrenLevel"], 3);
    EXPECT_EQ(opacityOf(dumps[1], "btn_previous.png"), 255);
    EXPECT_EQ(opacityOf(dumps[1], "btn_next.png"), 150);
    EXPECT_EQ(xOf(dumps[1], "level_3.png"), 384);
    // A card moved out by the next arrow ends two widths left of the centre: 384 - 1536 = -1152.
    EXPECT_EQ(xOf(dumps[1], "level_1.png"), -1152);
    EXPECT_EQ(xOf(dumps[1], "level_2.png"), -1152);
    EXPECT_EQ(stateAt(r, "next-at-3")["whichCurrenLevel"], 3);

    EXPECT_EQ(stateAt(r, "back-to-2")["whichCurrenLevel"], 2);
    EXPECT_EQ(opacityOf(dumps[2], "btn_previous.png"), 255);
    EXPECT_EQ(opacityOf(dumps[2], "btn_next.png"), 255);
    EXPECT_EQ(xOf(dumps[2], "level_2.png"), 384);
    auto logs = r.logLines();
    EXPECT_NE(std::find(logs.begin(), logs.end(), "2 akdldkad"), logs.end());
    EXPECT_EQ(r.of("effect", "file", "Tap Button.mp3").size(), 3u) << "only the three moves sound";
}

TEST(SelectionScreen, AllInputRestsForOnePointOneSecondsAfterEachMove) {
    // The second tap comes 0.95 s after the move and is lost; the third comes at about 1.15 s,
    // just past the rest, and is heard. The level therefore goes from 1 to 2, stays at 2, then
    // reaches 3.
    SalonRun r = runSalon(kToSelection +
                          "echo move\ntap 717 512\nwait 0.95\ntap 717 512\necho lost\nstate\n"
                          "wait 0.2\ntap 717 512\necho heard\nstate\n");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    double move = markTime(r, "move");
    auto switches = between(r, "dispatcher", move, move + 2);
    // The third tap starts a rest of its own inside this window, so more than two switches may be
    // found; only the first pair is measured.
    ASSERT_GE(switches.size(), 2u);
    EXPECT_EQ(switches[0]["enabled"], false);
    EXPECT_NEAR(switches[0]["t"].get<double>(), move, kSlack);
    EXPECT_EQ(switches[1]["enabled"], true);
    EXPECT_NEAR(switches[1]["t"].get<double>() - switches[0]["t"].get<double>(), 1.1, kSlack);
    EXPECT_EQ(stateAt(r, "lost")["whichCurrenLevel"], 2);
    EXPECT_EQ(stateAt(r, "heard")["whichCurrenLevel"], 3);
}

TEST(SelectionScreen, TappingTheCentreCardOpensItsActivityAfterItsPress) {
    const char* activities[] = {"Spa_View", "makeupview", "dressupview"};
    // Each card gets a fresh run of the program, which opens on card 1, so card n needs n - 1
    // moves to reach the centre.
    for (int card = 1; card <= 3; ++card) {
        SalonRun r = runSalon(kToSelection + nextTimes(card - 1) + "echo card\ntap 384 512\nwait 1\nstate\n");
        ASSERT_EQ(r.status, 0) << r.stderrText;
        double tap = markTime(r, "card");
        auto sounds = between(r, "effect", tap, tap + 1);
        ASSERT_FALSE(sounds.empty());
        EXPECT_EQ(sounds[0]["file"], "tool_particle.mp3");
        auto bursts = between(r, "particle", tap, tap + kSlack);
        // Only resets count as bursts; other particle operations in the same window would spoil
        // the count of one.
        std::erase_if(bursts, [](const Json& e) { return e["op"] != "reset"; });
        ASSERT_EQ(bursts.size(), 1u);
        EXPECT_EQ(bursts[0]["file"], "MV_ToolCompleteParticle.plist");
        EXPECT_EQ(bursts[0]["x"], 384);
        EXPECT_EQ(bursts[0]["y"], 512);
        auto off = between(r, "dispatcher", tap, tap + kSlack);
        ASSERT_FALSE(off.empty());
        EXPECT_EQ(off[0]["enabled"], false);
        double opened = screenStart(r, activities[card - 1]);
        EXPECT_NEAR(opened - tap, 0.6, kSlack) << activities[card - 1];
        // The window ends half a frame after the opening, so a switch in the opening frame itself
        // still counts and one in the following frame does not.
        auto on = between(r, "dispatcher", tap + kSlack, opened + kFrame / 2);
        EXPECT_TRUE(std::any_of(on.begin(), on.end(), [](const Json& e) { return e["enabled"] == true; }))
            << "input is switched back on for the activity";
        EXPECT_TRUE(r.of("transition", "to", activities[card - 1]).empty()) << "no fade into an activity";
    }
}

TEST(SelectionScreen, TheCarouselReopensOnTheCardLastShownAndHomeLeadsToTheTitle) {
    SalonRun r = runSalon(kToSelection + nextTimes(1) + "echo home\ntap 72 954\nwait 1\n" + kPlay +
                          "wait 7\nstate\ntree\n");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    double home = markTime(r, "home");
    // Index 1 is the second title; index 0 is the one the program started with.
    double title = screenStart(r, "main_screen", 1);
    EXPECT_NEAR(title - home, 0.5, kSlack);
    EXPECT_TRUE(r.of("transition", "to", "main_screen").empty());

    EXPECT_EQ(r.lastState()["whichCurrenLevel"], 2);
    Tree tree = lastTree(r);
    EXPECT_EQ(xOf(tree, "level_2.png"), 384);
    // A carousel built on card 2 places card 1 one width to the left, at 384 - 768 = -384, not at
    // the -1152 where a move leaves it.
    EXPECT_EQ(xOf(tree, "level_1.png"), -384);
    EXPECT_EQ(xOf(tree, "level_3.png"), 1152);
    EXPECT_EQ(opacityOf(tree, "btn_previous.png"), 255);
    EXPECT_EQ(opacityOf(tree, "btn_next.png"), 255);
}

TEST(SelectionScreen, TheBackKeyWaitsOneSecondThenReturnsToTheTitle) {
    // The selection starts at about 9.9 s. The first back comes at about 10.8 s, some 0.9 s in,
    // and the second at about 11.1 s, some 1.2 s in.
    SalonRun r = runSalon(kPlay + "wait 6.3\necho early\nback\nwait 0.3\necho late\nback\nwait 0.5\nstate\n");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    double created = screenStart(r, "level_screen");
    double early = markTime(r, "early"), late = markTime(r, "late");
    // If the timeline shifts so that the two presses no longer lie on either side of the one
    // second limit, the test stops here, since the checks below would prove nothing.
    ASSERT_LT(early - created, 1.0);
    ASSERT_GT(late - created, 1.0);
    for (const Json& e : between(r, "scene", early, late))
        EXPECT_NE(e["class"], "main_screen") << "the early back is ignored";

    double title = screenStart(r, "main_screen", 1);
    EXPECT_NEAR(title, late, kSlack);
    EXPECT_TRUE(r.of("transition", "to", "main_screen").empty());
    auto switches = between(r, "dispatcher", late, late + kSlack);
    // The input goes off and comes on again around the change of scene, so the title starts with
    // working touches.
    ASSERT_EQ(switches.size(), 2u);
    EXPECT_EQ(switches[0]["enabled"], false);
    EXPECT_EQ(switches[1]["enabled"], true);
    EXPECT_EQ(r.lastState()["scene"], "main_screen");
}
