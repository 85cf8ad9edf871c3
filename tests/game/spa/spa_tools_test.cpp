// The rules every spa tool shares, played through the real program: what a touch on the panel
// picks, how the tool is held, and how a release flies it home and pauses touches.
#include <gtest/gtest.h>

#include "tests/game/spa/spa_play.h"

namespace spa_test {
namespace {

// Half of this is the tolerance for times below, so a delay has to be right to the nearest frame.
constexpr double kFrame = 1.0 / 60;

// Tries the four items in one run. Each tap sits between two marks, so its events can be looked at
// apart from those of the page turns and placements.
TEST(SpaTools, TapsOnLockedOrHiddenItemsDoNothing) {
    Play p;
    // Towel and shower are locked until the mask is on.
    p.mark("towel").tap(layout().item("towel_item0")).wait(0.3).mark("towel-done");
    // The 0.3 s before the closing mark is longer than the 0.2 s pause of a release, so both ends
    // of such a pause would fall inside the window.
    p.mark("shower").tap(layout().item("shower_item0")).wait(0.3).mark("shower-done");
    // A placed eye mask or slice leaves its panel item hidden.
    p.toPage(3).placeMask(true).wait(0.5).mark("mask").tap(leftMaskPick()).wait(0.3).mark("mask-done");
    // The half second lets the placement settle, so the tap that follows is not ignored merely
    // because touches are paused.
    p.toPage(6).placeSlice("cucumber_item_left", kLeftRest).wait(0.5);
    p.mark("slice").tap(layout().item("cucumber_item_left")).wait(0.3).mark("slice-done").tree("end");
    SalonRun r = play(p);
    ASSERT_EQ(r.status, 0) << r.stderrText;

    // A pick always sounds its tap; a release always pauses touches.
    for (const char* tap : {"towel", "shower", "mask", "slice"}) {
        auto events = between(r, tap, std::string(tap) + "-done");
        EXPECT_TRUE(effects(events).empty()) << tap;
        EXPECT_TRUE(ofType(events, "dispatcher").empty()) << tap;
    }
    Tree t = treeAt(r, "end");
    EXPECT_TRUE(parked(t.byMember("hand_towel")));
    EXPECT_TRUE(parked(t.byMember("hand_shower")));
    EXPECT_EQ(t.byMember("cucumber_item_left")["opacity"], 0) << "the slice stays on the eye";
}

// The touched item and the one that disappears can differ: a touch on pink_mask_item takes
// pink_stick_item off the panel.
struct Held {
    int page;
    const char* item;
    const char* hand;
    const char* hidden;  // the panel item that disappears while the tool is held
    bool closesEyes;
};

// Every tool gets a run of its own, so nothing carries over from one row to the next.
TEST(SpaTools, APickTakesTheToolInHandAndAReleaseFliesItHomeAndPausesTouches) {
    const Held tools[] = {
        {1, "pink_mask_item", "hand_pink_stick", "pink_stick_item", true},
        {3, "pimple_remover_item", "hand_pimple_remover", "pimple_remover_item", false},
        {4, "steamer_item", "hand_steamer", "steamer_item", true},
        {5, "clipper_item", "hand_clipper", "clipper_item", true},
        {5, "dark_remover_item", "hand_dark_remover", "dark_remover_item", false},
        {6, "powder_item", "hand_spray", "powder_item", true},
    };
    for (const Held& h : tools) {
        SCOPED_TRACE(h.item);
        Play p;
        // The mark comes after the page turns, which keeps the arrow taps out of the count. The
        // move takes the tool away from the panel, so finding it at its item later shows that it
        // flew back.
        p.toPage(h.page).mark("pick").pick(h.item).tree("held").moveTo({620, 300}, 0.2);
        p.mark("release").up({620, 300}).wait(0.4).tree("home");
        SalonRun r = play(p);
        ASSERT_EQ(r.status, 0) << r.stderrText;

        EXPECT_EQ(started(afterMark(r, "pick"), "tap button.mp3"), 1);
        Tree held = treeAt(r, "held");
        EXPECT_EQ(held.byMember(h.hidden)["opacity"], 0);
        EXPECT_EQ(held.byMember(h.hand)["opacity"], 255);
        EXPECT_FALSE(parked(held.byMember(h.hand)));
        const json& blink = held.byMember("blink_sprite");
        // Visible eyes alone could be a blink caught halfway; visible with no action running means
        // they are held shut.
        EXPECT_EQ(blink["visible"].get<bool>() && blink["actions"] == 0, h.closesEyes)
            << "eyes closed while held";

        auto lock = ofType(afterMark(r, "release"), "dispatcher");
        // One event turns touches off and the next turns them on again, 0.2 s apart.
        ASSERT_EQ(lock.size(), 2u);
        EXPECT_FALSE(lock[0]["enabled"].get<bool>());
        EXPECT_NEAR(lock[1]["t"].get<double>() - lock[0]["t"].get<double>(), 0.2, kFrame / 2);

        Tree home = treeAt(r, "home");
        const json& hand = home.byMember(h.hand);
        const json& item = home.byMember(h.hidden);
        // These tools end exactly on their panel item and invisible, unlike the soap below, which
        // is parked.
        EXPECT_EQ(at(hand).x, at(item).x);
        EXPECT_EQ(at(hand).y, at(item).y);
        EXPECT_EQ(hand["opacity"], 0);
        EXPECT_EQ(item["opacity"], 255);
        if (h.closesEyes) {
            EXPECT_GE(home.byMember("blink_sprite")["actions"].get<int>(), 1) << "blinking again";
        }
    }
}

// The panel soap stays in place and changes its picture between empty and full, so the image is
// checked here where other tools are checked by opacity.
TEST(SpaTools, TheSoapFliesHomeWithoutFadingAndThePanelSoapFillsAgain) {
    Play p;
    p.pick("soap_item")
        .tree("held")
        .moveTo({400, 300}, 0.2)
        .up({400, 300})
        .frames(6)
        .tree("flying")
        .wait(0.3)
        .tree("home");
    SalonRun r = play(p);
    ASSERT_EQ(r.status, 0) << r.stderrText;

    EXPECT_EQ(treeAt(r, "held").byMember("soap_item")["image"], "Panal_Soap_Empty.png");
    // Six frames are 0.1 s after the lift, early enough to catch the soap on its way.
    Tree midway = treeAt(r, "flying");
    const json& flying = midway.byMember("hand_soap");
    EXPECT_EQ(flying["opacity"], 255);
    EXPECT_FALSE(parked(flying));
    Tree home = treeAt(r, "home");
    EXPECT_TRUE(parked(home.byMember("hand_soap")));
    EXPECT_EQ(home.byMember("soap_item")["image"], "Panal_Soap_Fill.png");
    EXPECT_EQ(home.byMember("soap_item")["opacity"], 255);
}

}  // namespace
}  // namespace spa_test
