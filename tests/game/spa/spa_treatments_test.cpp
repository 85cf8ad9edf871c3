// The spa's treatment steps played to their end through the real program: the wash after each
// mask, the towel, eye masks, pimples, steam, powder, the clipper, the dark circles and the
// cucumber slices, and what a page turn takes away.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "tests/game/spa/spa_play.h"

namespace spa_test {
namespace {

// Times are compared to within half a frame, about 0.008 s.
constexpr double kFrame = 1.0 / 60;
// Where a tool's working area lies from the finger. rubFace() subtracts it, so the stick's finger
// runs over x 270..580 and y 230..610 while its tip covers the face.
const Pt kSoapOffset{0, 50}, kStickOffset{-20, 130}, kTowelOffset{0, 80};
// Where the finger holds a shower so that its head is over the mask.
const Pt kOverFace{500, 480};

// Keeps the events that match both the particle file and the operation, in the order they
// happened.
std::vector<json> particles(const std::vector<json>& events, const std::string& file, const std::string& op) {
    std::vector<json> out;
    for (const json& e : ofType(events, "particle"))
        if (e["file"] == file && e["op"] == op) out.push_back(e);
    return out;
}
// A reset of the completion effect stands for one burst, so the size of the result is the number
// of finished steps announced.
std::vector<json> bursts(const std::vector<json>& events) {
    return particles(events, "MV_ToolCompleteParticle.plist", "reset");
}
// One page's mask with the shower, towel and dirt that belong to it; the digit ending the shower
// and towel names is the page number.
struct Wash {
    int page;
    const char* mask;
    Pt offset;
    const char* shower;
    const char* towel;
    std::vector<std::string> dirt;
};

// The same wash is played on three pages in separate runs, with the finger kept down on the shower
// to the end.
TEST(SpaTreatments, EachPagesWashRinsesItsMaskTakesItsDirtAndLeavesRunningDrops) {
    const Wash washes[] = {
        {0, "soap_item", kSoapOffset, "shower_item0", "towel_item0", {"dirt_mask"}},
        {1, "pink_mask_item", kStickOffset, "shower_item1", "towel_item1", {"dirt_left", "dirt_right"}},
        {2, "blue_cream_item", kStickOffset, "shower_item2", "towel_item2", {"dirt_nose"}},
    };
    for (const Wash& w : washes) {
        SCOPED_TRACE(w.shower);
        Play p;
        p.toPage(w.page).paintFace(w.mask, w.offset).up({400, 400}).wait(0.5);
        // The mask starts at opacity 254 and loses 2 a frame, so rinsing takes 127 frames, about
        // 2.1 s. The tree at 2.5 s is therefore taken after the wash but inside its 2 s lock, and
        // the last wait lets the lock end before the closing mark.
        p.mark("wash").pick(w.shower).moveTo(kOverFace, 0.1).wait(2.5).tree("washed").wait(2).mark("end");
        SalonRun r = play(p);
        ASSERT_EQ(r.status, 0) << r.stderrText;

        auto wash = between(r, "wash", "end");
        auto shower = effectsOf(wash, "Shower.mp3");
        // A single looped start: the water is not started again on every frame or move.
        ASSERT_EQ(shower.size(), 1u);
        EXPECT_TRUE(shower[0]["loop"].get<bool>());
        auto stops = ofType(wash, "effect-stop");
        // Matched by id, because other effects may stop in the same stretch.
        EXPECT_TRUE(std::any_of(stops.begin(), stops.end(), [&](const json& e) {
            return e["id"] == shower[0]["id"];
        })) << "the running water stops when the mask is rinsed off";
        EXPECT_EQ(started(wash, "tool_particle.mp3"), 1);
        EXPECT_EQ(praises(wash), 1);

        auto lock = ofType(wash, "dispatcher");
        // Exactly one pair of off and on. The finger is not lifted here, so no release adds a
        // pause of its own.
        ASSERT_EQ(lock.size(), 2u);
        EXPECT_FALSE(lock[0]["enabled"].get<bool>());
        EXPECT_TRUE(lock[1]["enabled"].get<bool>());
        EXPECT_NEAR(lock[1]["t"].get<double>() - lock[0]["t"].get<double>(), 2.0, kFrame / 2);

        Tree t = treeAt(r, "washed");
        EXPECT_FALSE(t.byMember("face_overlay")["visible"].get<bool>());
        for (const std::string& dirt : w.dirt) EXPECT_FALSE(shown(t.byMember(dirt))) << dirt;
        for (int i = 0; i < 10; ++i) {
            const json& drop = t.byMember("water_drops[" + std::to_string(i) + "]");
            EXPECT_TRUE(shown(drop)) << i;
            EXPECT_GE(drop["actions"].get<int>(), 1) << "drop " << i << " runs down";
        }
        // The page moves on to its next step: the towel is now open at 255, and the used shower is
        // back to the 150 of a locked item.
        EXPECT_EQ(t.byMember(w.towel)["opacity"], 255);
        EXPECT_EQ(t.byMember(w.shower)["opacity"], 150);
        EXPECT_TRUE(t.byMember("blink_sprite")["visible"].get<bool>())
            << "the eyes stay closed after the wash";
        // No action on the blink sprite means that the eyes are held shut rather than caught in a
        // blink.
        EXPECT_EQ(t.byMember("blink_sprite")["actions"], 0);
    }
}

// The release comes long before the roughly 127 frames a full rinse needs, so there is still a
// mask left whose opacity can be seen to stop changing.
TEST(SpaTreatments, TheShowerFadesTheMaskTwoAFrameOnlyWhileItsHeadIsOverItAndGoesQuietOnRelease) {
    Play p;
    p.paintFace("soap_item", kSoapOffset).up({400, 400}).wait(0.5);
    p.mark("shower").pick("shower_item0").moveTo(kOverFace, 0.1).tree("over").frames(10).tree("ten");
    p.mark("release").up(kOverFace).tree("released").frames(10).tree("later");
    SalonRun r = play(p);
    ASSERT_EQ(r.status, 0) << r.stderrText;

    // The fade already begins while the shower travels to the face, so the exact value here is not
    // fixed; the checks compare against it instead.
    const int over = treeAt(r, "over").byMember("face_overlay")["opacity"];
    EXPECT_LT(over, 254);
    // Ten frames at 2 each take off 20.
    EXPECT_EQ(treeAt(r, "ten").byMember("face_overlay")["opacity"], over - 20);
    // Ten more frames after the lift must change nothing.
    EXPECT_EQ(treeAt(r, "later").byMember("face_overlay")["opacity"],
              treeAt(r, "released").byMember("face_overlay")["opacity"]);

    auto shower = effectsOf(between(r, "shower", "release"), "Shower.mp3");
    ASSERT_EQ(shower.size(), 1u);
    auto stops = ofType(afterMark(r, "release"), "effect-stop");
    ASSERT_FALSE(stops.empty());
    // The first effect stopped after the lift has to be the very water sound that was started.
    EXPECT_EQ(stops[0]["id"], shower[0]["id"]);
}

// The tool is still counted as held because its lift went unheard. The next touch uses up that
// state, and the one after it works normally.
TEST(SpaTreatments, ALiftInsideTheWashsLockIsLostSoTheNextTouchOnlyEndsTheHolding) {
    Play p;
    p.paintFace("soap_item", kSoapOffset).up({400, 400}).wait(0.5);
    // The wash ends about 2.1 s after the pick; the lift comes inside its 2 s lock.
    p.pick("shower_item0").moveTo(kOverFace, 0.1).wait(2.4).up(kOverFace).wait(2).tree("after-wash");
    // Touches the towel and lifts on the same spot, so the touch that ends the holding is complete
    // before the second one starts.
    p.mark("first").pick("towel_item0").tree("first-held").up(layout().item("towel_item0")).wait(0.5);
    p.mark("second").pick("towel_item0").tree("second-held");
    SalonRun r = play(p);
    ASSERT_EQ(r.status, 0) << r.stderrText;

    Tree afterWash = treeAt(r, "after-wash");
    const json& eyes = afterWash.byMember("blink_sprite");
    EXPECT_TRUE(eyes["visible"].get<bool>()) << "the eyes stay closed after the wash";
    EXPECT_EQ(eyes["actions"], 0);

    EXPECT_EQ(started(between(r, "first", "second"), "tap button.mp3"), 0) << "the first touch picks nothing";
    Tree first = treeAt(r, "first-held");
    // Still in full view on the panel, so it was open to be picked and the touch was spent on
    // something else.
    EXPECT_EQ(first.byMember("towel_item0")["opacity"], 255);
    EXPECT_TRUE(parked(first.byMember("hand_towel")));

    EXPECT_EQ(started(afterMark(r, "second"), "tap button.mp3"), 1);
    Tree second = treeAt(r, "second-held");
    EXPECT_EQ(second.byMember("towel_item0")["opacity"], 0) << "the towel is in hand";
    EXPECT_FALSE(parked(second.byMember("hand_towel")));
}

TEST(SpaTreatments, TheTowelWipesAllTenDropsWithOnePraiseAndGoesHomeLocked) {
    Play p;
    p.paintFace("soap_item", kSoapOffset).up({400, 400}).wait(0.5);
    // Here the lift waits 4.5 s, past the wash and its lock together (about 4.1 s), so it is heard
    // and the towel can be picked at the first touch.
    p.pick("shower_item0").moveTo(kOverFace, 0.1).wait(4.5).up(kOverFace).wait(0.5);
    p.mark("towel")
        .paintFace("towel_item0", kTowelOffset)
        .tree("wiped")
        .mark("lift")
        .up({400, 400})
        .wait(0.5)
        .tree("home");
    SalonRun r = play(p);
    ASSERT_EQ(r.status, 0) << r.stderrText;

    auto wipe = between(r, "towel", "lift");
    // Ten drops are wiped, yet the finish sounds once, for the last of them.
    EXPECT_EQ(started(wipe, "tool_particle.mp3"), 1);
    EXPECT_EQ(praises(wipe), 1);
    Tree wiped = treeAt(r, "wiped");
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(wiped.byMember("water_drops[" + std::to_string(i) + "]")["visible"].get<bool>()) << i;
    // The towel has left the hand when the last drop is wiped, so the lift finds nothing to
    // release and brings no pause.
    EXPECT_TRUE(ofType(afterMark(r, "lift"), "dispatcher").empty()) << "the lift does nothing";
    Tree home = treeAt(r, "home");
    EXPECT_EQ(home.byMember("towel_item0")["opacity"], 150) << "the page is done";
    EXPECT_EQ(home.byMember("hand_towel")["opacity"], 0);
}

// The delay depends on which mask comes second: 2 s when it is the left one, 3 s when it is the
// right. The wait of 3.5 s covers both.
TEST(SpaTreatments, EyeMasksSettleOnTheEyesAndFinishTwoOrThreeSecondsAfterTheSecond) {
    struct Order {
        bool leftFirst;
        double done;
    };
    for (Order o : {Order{false, 2.0}, Order{true, 3.0}}) {
        SCOPED_TRACE(o.leftFirst ? "left first" : "right first");
        Play p;
        p.toPage(3).mark("masks");
        p.placeMask(o.leftFirst);
        p.placeMask(!o.leftFirst).tree("placed").wait(3.5).tree("done");
        SalonRun r = play(p);
        ASSERT_EQ(r.status, 0) << r.stderrText;

        auto masks = between(r, "masks", "done");
        auto b = bursts(masks);
        // One burst for each mask as it settles and a third, at (391, 531), for the finished pair.
        ASSERT_EQ(b.size(), 3u);
        const Pt first = o.leftFirst ? kLeftEye : kRightEye, second = o.leftFirst ? kRightEye : kLeftEye;
        EXPECT_EQ(b[0]["x"], first.x);
        EXPECT_EQ(b[0]["y"], first.y);
        EXPECT_EQ(b[1]["x"], second.x);
        EXPECT_EQ(b[2]["x"], 391.0);
        EXPECT_EQ(b[2]["y"], 531.0);
        // Measured from the second mask's burst, not from the lift of the finger.
        EXPECT_NEAR(b[2]["t"].get<double>() - b[1]["t"].get<double>(), o.done, kFrame / 2);
        EXPECT_EQ(praises(masks), 3);

        Tree placed = treeAt(r, "placed");
        EXPECT_EQ(at(placed.byMember("hand_eye_mask_left")).x, kLeftEye.x);
        EXPECT_EQ(at(placed.byMember("hand_eye_mask_right")).x, kRightEye.x);
        // The dark circles stay full while the masks rest and drop to 180 at the finish, the value
        // the dark circle test below starts from.
        EXPECT_EQ(placed.byMember("dark_circle_left")["opacity"], 255);
        Tree done = treeAt(r, "done");
        EXPECT_EQ(done.byMember("dark_circle_left")["opacity"], 180);
        EXPECT_EQ(done.byMember("dark_circle_right")["opacity"], 180);
        EXPECT_EQ(done.byMember("eye_mask_item_left")["opacity"], 255) << "the masks went home";
        EXPECT_EQ(done.byMember("hand_eye_mask_right")["opacity"], 0);
    }
}

TEST(SpaTreatments, ThePimpleRemoverPopsEachPimpleWithItsOwnBurstAndSoundButNoPraise) {
    Play p;
    p.toPage(3).mark("pimples").pick("pimple_remover_item");
    // The remover's working area sits at finger + (-182, 81).
    for (const Pt& pimple :
         {Pt{363, 695}, Pt{431, 664}, Pt{472, 513}, Pt{531, 469}, Pt{408, 384}, Pt{315, 481}})
        p.moveTo({pimple.x + 182, pimple.y - 81}, 0.3);
    // The mark stands before the lift, which keeps the release out of the events checked.
    p.tree("popped").mark("lift").up({0, 0});
    SalonRun r = play(p);
    ASSERT_EQ(r.status, 0) << r.stderrText;

    auto events = between(r, "pimples", "lift");
    EXPECT_EQ(started(events, "pimple remove.mp3"), 6);
    EXPECT_EQ(praises(events), 0);
    EXPECT_EQ(started(events, "tool_particle.mp3"), 0);
    // Sets compare the places whatever order the pimples popped in. They would also merge repeats,
    // so the six sounds counted above are what fixes the number.
    std::set<std::pair<double, double>> popped;
    for (const json& e : particles(events, "New_pimple.plist", "reset"))
        popped.insert({e["x"].get<double>(), e["y"].get<double>()});
    Tree t = treeAt(r, "popped");
    std::set<std::pair<double, double>> pimples;
    for (int i = 0; i < 6; ++i) {
        const json& pimple = t.byMember("pimples[" + std::to_string(i) + "]");
        EXPECT_EQ(pimple["opacity"], 0) << i;
        pimples.insert({pimple["x"].get<double>(), pimple["y"].get<double>()});
    }
    EXPECT_EQ(popped, pimples) << "each burst at its pimple";
}

// Both parts run in one scene, the cancelled hold first, so the second also shows that holding
// starts its time afresh.
TEST(SpaTreatments, HeldToolsFinishAfterTheirTimeAndALiftBeforeItCancels) {
    struct Held {
        int page;
        const char* item;
        double seconds;
    };
    for (Held h : {Held{4, "steamer_item", 5.0}, Held{6, "powder_item", 3.0}}) {
        SCOPED_TRACE(h.item);
        const Pt item = layout().item(h.item);
        Play p;
        // The lift comes 0.1 s early, at 4.9 s for the steamer, and the following second passes
        // the moment when it would have finished.
        p.toPage(h.page).mark("short").pick(h.item).wait(h.seconds - 0.1).up(item).wait(1);
        p.mark("long").pick(h.item).wait(h.seconds + 0.2).mark("held").up(item);
        SalonRun r = play(p);
        ASSERT_EQ(r.status, 0) << r.stderrText;

        auto early = between(r, "short", "long");
        EXPECT_EQ(started(early, "tool_particle.mp3"), 0);
        EXPECT_EQ(praises(early), 0);
        auto held = between(r, "long", "held");
        auto tap = effectsOf(held, "tap button.mp3"), done = effectsOf(held, "tool_particle.mp3");
        ASSERT_EQ(tap.size(), 1u);
        ASSERT_EQ(done.size(), 1u);
        // The time runs from the tap sound of the pick to the finishing sound.
        EXPECT_NEAR(done[0]["t"].get<double>() - tap[0]["t"].get<double>(), h.seconds, kFrame / 2);
        EXPECT_EQ(praises(held), 1);
    }
}

// The finger's path from x 390 to 680 at y 640 takes the working area from 260 to 550 at y 650. At
// 290 points in 5 s it moves about one point a frame, slow enough for the clipper to open again
// between hairs.
TEST(SpaTreatments, TheClipperPlucksAllTwelveHairsOneAtATimeWithOneBurstAtTheEnd) {
    Play p;
    // The clipper's working area sits at finger + (-130, 10); one slow pass along the brows.
    p.toPage(5)
        .mark("clip")
        .pick("clipper_item")
        .moveTo({390, 640}, 0.3)
        .moveTo({680, 640}, 5)
        .mark("lift")
        .up({680, 640});
    // The hairs are still falling when the last one is plucked; two seconds bring them to rest.
    p.wait(2).tree("fallen");
    SalonRun r = play(p);
    ASSERT_EQ(r.status, 0) << r.stderrText;

    auto clip = between(r, "clip", "lift");
    auto picks = effectsOf(clip, "eyebrow hair pick.mp3");
    ASSERT_EQ(picks.size(), 12u);
    // The small slack is for rounding in the recorded times.
    for (size_t i = 1; i < picks.size(); ++i)
        EXPECT_GE(picks[i]["t"].get<double>() - picks[i - 1]["t"].get<double>(), 0.1 - 1e-6)
            << "the clipper stays closed between plucks";
    auto b = bursts(clip);
    // Single hairs get their pick sound but no burst; this one belongs to the whole step.
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0]["x"], 389.0);
    EXPECT_EQ(b[0]["y"], 607.0);
    EXPECT_EQ(praises(clip), 1);

    Tree t = treeAt(r, "fallen");
    for (const char* side : {"left_hairs", "right_hairs"}) {
        for (int i = 0; i < 6; ++i) {
            const json& hair = t.byMember(std::string(side) + "[" + std::to_string(i) + "]");
            EXPECT_EQ(hair["y"], -200.0) << side << i << " fell off the screen";
            // A whole number of turns leaves no remainder. A hair that did not turn would pass
            // too, so the next check rules out zero.
            EXPECT_NEAR(std::fmod(hair["rotation"].get<double>(), 360.0), 0.0, 1e-3);
            EXPECT_NE(hair["rotation"].get<double>(), 0.0) << "it spun";
        }
    }
}

TEST(SpaTreatments, ADarkCircleFadesFiveAMoveAndGoesOnTheMoveAfterItIsNearlyClear) {
    // Moves over the zone until the circle goes: from full, and from the eye masks' 180.
    const std::pair<bool, int> cases[] = {{false, 51}, {true, 36}};
    for (auto [afterMasks, moves] : cases) {
        SCOPED_TRACE(afterMasks ? "after the eye masks" : "from full");
        Play p;
        if (afterMasks) {
            p.toPage(3);
            p.placeMask(false);
            // The right mask went on first, so the pair finishes 2 s after this one and 2.5 s is
            // enough to bring the circles down to 180.
            p.placeMask(true).wait(2.5);
        }
        // The remover's working area sits at finger + (-140, 20): here, on the left eye zone.
        const Pt rub{kLeftEye.x + 140, kLeftEye.y - 20};
        p.toPage(5).pick("dark_remover_item").tree("zones");
        // Stops one move short of the count, 50 or 35. The finger shifts by a single point, so the
        // working area stays on the left eye.
        for (int i = 0; i < moves - 1; ++i) p.move({rub.x + (i % 2), rub.y});
        p.tree("nearly")
            .mark("last")
            .move({rub.x + 1, rub.y})
            .tree("gone")
            .up(rub)
            .wait(0.5)
            .tree("released");
        SalonRun r = play(p);
        ASSERT_EQ(r.status, 0) << r.stderrText;

        Tree zones = treeAt(r, "zones");
        // Holding the remover puts the eye mask sprites on the eyes at opacity 0, where they serve
        // as the zones to rub; the release parks them again.
        EXPECT_EQ(at(zones.byMember("hand_eye_mask_left")).x, kLeftEye.x);
        EXPECT_EQ(at(zones.byMember("hand_eye_mask_left")).y, kLeftEye.y);
        EXPECT_EQ(at(zones.byMember("hand_eye_mask_right")).x, kRightEye.x);
        EXPECT_EQ(zones.byMember("hand_eye_mask_left")["opacity"], 0) << "the zones are not seen";
        Tree nearly = treeAt(r, "nearly");
        EXPECT_TRUE(nearly.byMember("dark_circle_left")["visible"].get<bool>());
        EXPECT_EQ(nearly.byMember("dark_circle_left")["opacity"], 5);
        EXPECT_EQ(nearly.byMember("dark_circle_right")["opacity"], afterMasks ? 180 : 255)
            << "the other eye is not rubbed";
        EXPECT_FALSE(treeAt(r, "gone").byMember("dark_circle_left")["visible"].get<bool>());
        auto last = afterMark(r, "last");
        // Counted from the last move alone, so the burst and the praise belong to the move that
        // hides the circle.
        auto b = bursts(last);
        ASSERT_EQ(b.size(), 1u);
        EXPECT_EQ(b[0]["x"], 307.0);
        EXPECT_EQ(praises(last), 1);
        EXPECT_TRUE(parked(treeAt(r, "released").byMember("hand_eye_mask_left")));
    }
}

// The trees are timed from the second slice: at 2.8 s both must still rest, and at 3.5 s both must
// be back on the panel.
TEST(SpaTreatments, BothSlicesRestOnTheEyesForThreeSecondsThenGoHome) {
    Play p;
    p.toPage(6).mark("slices");
    p.placeSlice("cucumber_item_left", kLeftRest);
    p.placeSlice("cucumber_item_right", kRightRest)
        .tree("resting")
        .wait(2.8)
        .tree("still")
        .wait(0.7)
        .tree("home");
    SalonRun r = play(p);
    ASSERT_EQ(r.status, 0) << r.stderrText;

    auto slices = afterMark(r, "slices");
    EXPECT_EQ(started(slices, "Cucumber put.mp3"), 2);
    auto b = bursts(slices);
    // One burst for each slice as it is put down; their return adds none.
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0]["x"], kLeftRest.x);
    EXPECT_EQ(b[1]["x"], kRightRest.x);
    for (const char* name : {"resting", "still"}) {
        Tree t = treeAt(r, name);
        EXPECT_EQ(at(t.byMember("hand_cucumber_left")).x, kLeftRest.x) << name;
        EXPECT_EQ(at(t.byMember("hand_cucumber_right")).y, kRightRest.y) << name;
    }
    Tree home = treeAt(r, "home");
    for (const char* side : {"left", "right"}) {
        EXPECT_EQ(home.byMember(std::string("hand_cucumber_") + side)["opacity"], 0) << side;
        EXPECT_EQ(home.byMember(std::string("cucumber_item_") + side)["opacity"], 255) << side;
    }
}

// The tap on the resting slice comes a second after the pair is complete, while their shared
// return is still pending. The tree 3.5 s later is well past the three seconds, so a right slice
// still in place shows that the return was called off.
TEST(SpaTreatments, ASliceTakenOffEarlyGoesHomeAloneAndTheOtherStays) {
    Play p;
    p.toPage(6);
    p.placeSlice("cucumber_item_left", kLeftRest);
    p.placeSlice("cucumber_item_right", kRightRest)
        .wait(1)
        .mark("off")
        .tap(kLeftRest)
        .wait(3.5)
        .tree("later");
    SalonRun r = play(p);
    ASSERT_EQ(r.status, 0) << r.stderrText;

    // Taking a slice off the eye sounds the same tap as a pick from the panel.
    EXPECT_EQ(started(afterMark(r, "off"), "tap button.mp3"), 1);
    Tree t = treeAt(r, "later");
    EXPECT_EQ(t.byMember("hand_cucumber_left")["opacity"], 0);
    EXPECT_EQ(t.byMember("cucumber_item_left")["opacity"], 255);
    EXPECT_EQ(at(t.byMember("hand_cucumber_right")).x, kRightRest.x) << "the other slice stays on its eye";
    EXPECT_EQ(t.byMember("hand_cucumber_right")["opacity"], 255);
    EXPECT_EQ(t.byMember("cucumber_item_right")["opacity"], 0);
}

// Two things are cut short: a single eye mask by the turn to page 6, and a complete pair of slices
// by the turn back to page 3.
TEST(SpaTreatments, APageTurnTakesOffWhatRestsOnTheEyesAndItsPendingFinish) {
    Play p;
    p.toPage(3);
    p.placeMask(true);
    p.toPage(6);
    p.placeSlice("cucumber_item_left", kLeftRest);
    // Turning back starts 0.2 s after the second slice, so its three seconds are still running.
    p.placeSlice("cucumber_item_right", kRightRest).wait(0.2).toPage(3).tree("back").mark("alone");
    // The right mask goes on alone, since the left one was taken off earlier. The 3.5 s would be
    // enough for a pair to finish and for the slices' return to come due.
    p.placeMask(false).wait(3.5).tree("end");
    SalonRun r = play(p);
    ASSERT_EQ(r.status, 0) << r.stderrText;

    Tree back = treeAt(r, "back");
    // Parked and invisible, not merely hidden in place, so nothing is left resting on the eyes.
    for (const char* m :
         {"hand_eye_mask_left", "hand_eye_mask_right", "hand_cucumber_left", "hand_cucumber_right"}) {
        EXPECT_TRUE(parked(back.byMember(m))) << m;
        EXPECT_EQ(back.byMember(m)["opacity"], 0) << m;
    }
    for (const char* m :
         {"eye_mask_item_left", "eye_mask_item_right", "cucumber_item_left", "cucumber_item_right"})
        EXPECT_EQ(back.byMember(m)["opacity"], 255) << m;

    // One mask alone is not a pair: only its own burst follows; the slices' return never comes.
    EXPECT_EQ(bursts(afterMark(r, "alone")).size(), 1u);
    Tree end = treeAt(r, "end");
    EXPECT_TRUE(parked(end.byMember("hand_cucumber_left")));
    // Still full: had the earlier left mask been remembered, the pair would have finished and
    // faded this to 180.
    EXPECT_EQ(end.byMember("dark_circle_left")["opacity"], 255);
}

}  // namespace
}  // namespace spa_test
