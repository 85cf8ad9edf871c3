// Several fingers on the spa, played through the real program: while a tool is held a second
// finger picks nothing but may turn the page, the moves of either finger drag the tool, the first
// lift (of either) releases it, and a cancelled finger leaves the tool to the next finger's lift.
#include <gtest/gtest.h>

#include "tests/game/spa/spa_play.h"

namespace spa_test {
namespace {

constexpr const char* kTap = "tap button.mp3";

// The pimple remover's hand sprite sits at finger + (-89, 51) while it is dragged.
Pt removerAt(Pt finger) {
    return {finger.x - 89, finger.y + 51};
}

TEST(SpaFingers, ASecondFingerOnAToolWhileOneIsHeldPicksNothingAndSoundsNothing) {
    Play p;
    p.toPage(3).pick("pimple_remover_item").moveTo({600, 300}, 0.1);
    p.mark("second").down(leftMaskPick(), 1).frames(2).tree("both");
    SalonRun r = play(p);
    ASSERT_EQ(r.status, 0) << r.stderrText;

    auto events = afterMark(r, "second");
    EXPECT_TRUE(effects(events).empty()) << "no tap, no rub";
    EXPECT_TRUE(ofType(events, "dispatcher").empty()) << "nothing was released either";
    Tree t = treeAt(r, "both");
    EXPECT_EQ(t.byMember("eye_mask_item_left")["opacity"], 255);
    EXPECT_TRUE(parked(t.byMember("hand_eye_mask_left")));
    EXPECT_NEAR(at(t.byMember("hand_pimple_remover")).x, removerAt({600, 300}).x, 0.01) << "still in hand";
}

TEST(SpaFingers, ASecondFingerOnTheArrowTurnsThePageWhileTheToolStaysInHand) {
    Play p;
    p.toPage(3).pick("pimple_remover_item").moveTo({600, 300}, 0.1);
    p.mark("arrow").down(layout().next, 1).up(layout().next, 1).wait(0.9).tree("turned").mark("drag");
    p.moveTo({500, 400}, 0.1).tree("dragged").up({500, 400}).wait(0.4).tree("home");
    SalonRun r = play(p);
    ASSERT_EQ(r.status, 0) << r.stderrText;

    EXPECT_EQ(started(between(r, "arrow", "drag"), kTap), 1);
    Tree turned = treeAt(r, "turned");
    EXPECT_EQ(turned.byMember(indexed("tool_pages", 4))["x"], 0.0);
    EXPECT_NEAR(at(turned.byMember("hand_pimple_remover")).x, removerAt({600, 300}).x, 0.01);
    Tree dragged = treeAt(r, "dragged");
    const json& hand = dragged.byMember("hand_pimple_remover");
    EXPECT_NEAR(at(hand).x, removerAt({500, 400}).x, 0.01) << "the first finger still drags it";
    EXPECT_NEAR(at(hand).y, removerAt({500, 400}).y, 0.01);
    EXPECT_EQ(treeAt(r, "home").byMember("hand_pimple_remover")["opacity"], 0) << "its lift releases it";
}

TEST(SpaFingers, EitherFingersMovesDragTheToolAndTheFirstLiftReleasesIt) {
    Play p;
    p.toPage(3).pick("pimple_remover_item").moveTo({600, 300}, 0.1);
    p.down({200, 500}, 1).frames(1).moveTo({250, 450}, 0.1, 1).tree("second");
    p.moveTo({620, 320}, 0.1).tree("first");
    p.mark("lift").up({250, 450}, 1).wait(0.4).tree("home");
    // The finger still down moves on, then lifts: the tool is left alone.
    p.mark("after").moveTo({400, 400}, 0.2).up({400, 400}).wait(0.3).tree("end").mark("end");
    SalonRun r = play(p);
    ASSERT_EQ(r.status, 0) << r.stderrText;

    Tree second = treeAt(r, "second"), first = treeAt(r, "first");
    EXPECT_NEAR(at(second.byMember("hand_pimple_remover")).x, removerAt({250, 450}).x, 0.01);
    EXPECT_NEAR(at(second.byMember("hand_pimple_remover")).y, removerAt({250, 450}).y, 0.01);
    EXPECT_NEAR(at(first.byMember("hand_pimple_remover")).x, removerAt({620, 320}).x, 0.01);

    auto lock = ofType(between(r, "lift", "after"), "dispatcher");
    ASSERT_EQ(lock.size(), 2u) << "the release pauses touches for 0.2 s";
    EXPECT_FALSE(lock[0]["enabled"].get<bool>());
    Tree home = treeAt(r, "home");
    EXPECT_EQ(home.byMember("hand_pimple_remover")["opacity"], 0);
    EXPECT_EQ(home.byMember("pimple_remover_item")["opacity"], 255);

    auto after = between(r, "after", "end");
    EXPECT_TRUE(ofType(after, "dispatcher").empty()) << "the other finger's lift releases nothing";
    EXPECT_TRUE(effects(after).empty());
    Tree end = treeAt(r, "end");
    EXPECT_EQ(at(end.byMember("hand_pimple_remover")).x, at(home.byMember("hand_pimple_remover")).x);
    EXPECT_EQ(at(end.byMember("hand_pimple_remover")).y, at(home.byMember("hand_pimple_remover")).y);
}

// A cancelled touch is not handled: the tool stays in hand, the cancelled finger's later moves
// reach nobody, and the next touch's lift releases the tool.
TEST(SpaFingers, ACancelMidDragLeavesTheToolToTheNextLift) {
    Play p;
    p.toPage(3).pick("pimple_remover_item").moveTo({600, 300}, 0.1);
    p.mark("cancel").raw("cancel 600 300\n").moveTo({300, 300}, 0.1).tree("cancelled").mark("next");
    p.tap({700, 700}).wait(0.4).tree("home").mark("end");
    SalonRun r = play(p);
    ASSERT_EQ(r.status, 0) << r.stderrText;

    EXPECT_TRUE(ofType(between(r, "cancel", "next"), "dispatcher").empty());
    Tree cancelled = treeAt(r, "cancelled");
    const json& held = cancelled.byMember("hand_pimple_remover");
    EXPECT_NEAR(at(held).x, removerAt({600, 300}).x, 0.01) << "moves after the cancel reach nobody";
    EXPECT_EQ(ofType(between(r, "next", "end"), "dispatcher").size(), 2u);
    Tree home = treeAt(r, "home");
    EXPECT_EQ(home.byMember("hand_pimple_remover")["opacity"], 0);
    EXPECT_EQ(home.byMember("pimple_remover_item")["opacity"], 255);
}

}  // namespace
}  // namespace spa_test
