// The spa's tool pages as the player turns them: the arrows, what every page turn puts back
// and what it leaves done, and the feedback of a finished step and the blinking eyes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "app/praise.h"
#include "engine/backends/software/png_io.h"
#include "tests/game/spa/spa_play.h"
#include "tests/support/pixels.h"

namespace spa_test {
namespace {

constexpr const char* kTap = "tap button.mp3";
// One frame at 60 frames a second. Half of it is the tolerance when two trace times are compared,
// so a pause that is one whole frame too long or too short fails.
constexpr double kFrame = 1.0 / 60;
// The x of a hand sprite that has been put away. A float holds 1e8 exactly, just as a double does,
// so the tests can compare it with EXPECT_EQ and need no tolerance.
constexpr double kPark = 1e8;

// Page `page` is on screen: those before it wait left of the window, those after it right.
void expectOnPage(const Tree& t, int page) {
    // With page 2 on screen, pages 0 and 1 must be at -768, page 2 at 0 and pages 3 to 6 at 768.
    // The comparison is exact, so the tree must be taken after the slide has ended.
    for (int p = 0; p < 7; ++p) {
        double expected = p < page ? -768.0 : p == page ? 0.0 : 768.0;
        EXPECT_EQ(t.byMember(indexed("tool_pages", p))["x"], expected)
            << "page " << p << " with page " << page << " on screen";
    }
    // An arrow with no page left to turn to is dimmed to 150, so only pages 0 and 6 have a dimmed
    // arrow.
    EXPECT_EQ(t.byMember("previous_arrow")["opacity"], page == 0 ? 150 : 255) << "page " << page;
    EXPECT_EQ(t.byMember("next_arrow")["opacity"], page == 6 ? 150 : 255) << "page " << page;
}

// The soap over the whole face: rows 35 points apart cover every marker.
Play& lather(Play& p) {
    return p.pick("soap_item").zigzag(250, 560, 330, 690, 35, 0.3).up({250, 690}).frames(1);
}

// The shower held over the face until the mask is rinsed off.
Play& rinse(Play& p) {
    // The last wait comes after the lift, so a tree taken straight after this call already shows
    // the wet face and the opened towel.
    return p.pick("shower_item0").moveTo({500, 400}, 0.2).wait(2.5).up({500, 400}).wait(2.1);
}

// Tells for each file whether it is a praise, in the same order, so flag i belongs to file i. The
// search starts at the second entry of PRAISE_VOICES, so the first entry never counts as one.
std::vector<bool> praiseVoice(const std::vector<std::string>& files) {
    std::vector<bool> out;
    for (const std::string& f : files)
        out.push_back(std::find(PRAISE_VOICES.begin() + 1, PRAISE_VOICES.end(), f) != PRAISE_VOICES.end());
    return out;
}

// Every burst of the step-complete emitter among `events`, each with the sounds started with it;
// the test fails for any burst without the particle sound and exactly one praise.
struct Burst {
    Pt at;
    // Stays empty when no praise was found, which then shows up as a stranger in a set of the
    // voices heard.
    std::string praise;
};
// Matches sounds to a burst by time alone, looking through the whole list, so a sound reported
// just before the particle event counts as well as one just after. Two bursts at the same instant
// would each be given the sounds of both. The caller's marks must therefore enclose the sounds as
// well as the burst.
std::vector<Burst> bursts(const std::vector<json>& events) {
    std::vector<Burst> out;
    for (const json& e : events) {
        if (e["type"] != "particle" || e["file"] != "MV_ToolCompleteParticle.plist" || e["op"] != "reset")
            continue;
        std::vector<std::string> sounds;
        for (const json& s : events)
            if (s["type"] == "effect" && std::abs(s["t"].get<double>() - e["t"].get<double>()) < 1e-6)
                sounds.push_back(s["file"]);
        SCOPED_TRACE("burst at " + e["t"].dump());
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "tool_particle.mp3"), 1);
        std::vector<bool> voice = praiseVoice(sounds);
        EXPECT_EQ(std::count(voice.begin(), voice.end(), true), 1) << testing::PrintToString(sounds);
        Burst b{{e["x"].get<double>(), e["y"].get<double>()}, ""};
        for (size_t i = 0; i < sounds.size(); ++i)
            if (voice[i]) b.praise = sounds[i];
        // The burst is kept even when its sounds were wrong, so the number of bursts a caller
        // checks does not depend on them.
        out.push_back(b);
    }
    return out;
}

// The waits are chosen around two lengths, the slide of 0.7 s and the touch rest of 0.8 s. The
// first tree comes in mid-slide; the second comes 0.3 + 0.45 = 0.75 s after the tap, when the
// pages have arrived; the last 0.1 s carries the script past the end of the rest, so that both
// dispatcher events fall before the closing mark.
TEST(SpaPages, TheNextArrowPlaysTheTapRestsTouchesAndSlidesTheNextPageIn) {
    Play p;
    p.mark("press")
        .tap(layout().next)
        .wait(0.3)
        .tree("sliding")
        .wait(0.45)
        .tree("slid")
        .wait(0.1)
        .mark("rested");
    SalonRun r = play(p);
    ASSERT_EQ(r.status, 0) << r.stderrText;

    auto events = between(r, "press", "rested");
    EXPECT_EQ(effects(events), std::vector<std::string>{kTap});
    auto switches = ofType(events, "dispatcher");
    ASSERT_EQ(switches.size(), 2u);
    EXPECT_EQ(switches[0]["enabled"], false);
    EXPECT_EQ(switches[1]["enabled"], true);
    EXPECT_NEAR(switches[1]["t"].get<double>() - switches[0]["t"].get<double>(), 0.8, kFrame / 2);

    Tree sliding = treeAt(r, "sliding");
    // The bounds below are loose on purpose of the motion: they hold for any point well inside the
    // slide and do not fix its easing.
    double leaving = sliding.byMember("tool_pages[0]")["x"], coming = sliding.byMember("tool_pages[1]")["x"];
    EXPECT_GT(leaving, -768.0);
    EXPECT_LT(leaving, -100.0) << "half way through 0.7 s";
    EXPECT_GT(coming, 100.0);
    EXPECT_LT(coming, 768.0);
    // The pages are one window width apart all the way: with the leaving page at -300 the coming
    // one must be at 468.
    EXPECT_NEAR(leaving + 768, coming, 1e-3) << "the two pages slide side by side";
    EXPECT_EQ(sliding.byMember("next_arrow")["actions"], 1) << "the pressed arrow is animating";
    expectOnPage(treeAt(r, "slid"), 1);
    EXPECT_EQ(treeAt(r, "slid").byMember("next_arrow")["actions"], 0) << "its press lasts 0.7 s";
}

// Each turn goes to a neighbouring page, so the way back from page 6 is six presses and must give
// six tap sounds. The waits of 0.9 s at the ends outlast a touch rest of 0.8 s, so a rest wrongly
// started there could not swallow the next press unnoticed.
TEST(SpaPages, TheArrowsWalkThroughAllSevenPagesAndDoNothingAtEitherEnd) {
    Play p;
    p.mark("first").tap(layout().previous).wait(0.9).tree("first-done");
    for (int page = 1; page <= 6; ++page) p.toPage(page).tree("next" + std::to_string(page));
    p.mark("last").tap(layout().next).wait(0.9).tree("last-done");
    for (int page = 5; page >= 0; --page) p.toPage(page).tree("previous" + std::to_string(page));
    p.mark("end");
    SalonRun r = play(p);
    ASSERT_EQ(r.status, 0) << r.stderrText;

    // The name of a tree closes a range here just as a mark does, so renaming a tree also moves
    // the end of the events that are checked.
    for (auto [from, to, page] : {std::tuple{"first", "first-done", 0}, {"last", "last-done", 6}}) {
        auto events = between(r, from, to);
        EXPECT_TRUE(effects(events).empty()) << from;
        EXPECT_TRUE(ofType(events, "dispatcher").empty()) << from << ": touches are not rested";
        expectOnPage(treeAt(r, to), page);
    }
    for (int page = 1; page <= 6; ++page) expectOnPage(treeAt(r, "next" + std::to_string(page)), page);
    for (int page = 5; page >= 0; --page) expectOnPage(treeAt(r, "previous" + std::to_string(page)), page);
    EXPECT_EQ(effects(between(r, "last-done", "end")), std::vector<std::string>(6, kTap));
}

// A lost press makes no sound and turns no page, so the number of taps heard equals the page
// reached: one tap and page 1 after 0.3 s, two taps and page 2 after 0.78 s. The second gap is
// just under the 0.8 s rest and still works because it is counted from the release, when the rest
// has already been running.
TEST(SpaPages, APressWhileTouchesRestIsLostAndOneRightAfterTurnsTheNextPage) {
    struct Case {
        double gap;  // from the first press's release to the second press
        int page;
    };
    for (Case c : {Case{0.3, 1}, Case{0.78, 2}}) {
        SCOPED_TRACE(c.gap);
        Play p;
        p.mark("press").tap(layout().next).wait(c.gap).tap(layout().next).wait(0.9).tree("rested");
        SalonRun r = play(p);
        ASSERT_EQ(r.status, 0) << r.stderrText;
        EXPECT_EQ(effects(between(r, "press", "rested")), std::vector<std::string>(size_t(c.page), kTap));
        expectOnPage(treeAt(r, "rested"), c.page);
    }
}

TEST(SpaReset, AWashStaysDoneWhilePageTurnsLockTheTowelAndDryTheDrops) {
    Play p;
    // The helpers return the Play they were given, so marks can be chained on either side of them.
    // The calls only gather the script; it is played by play(p) further down.
    lather(p.mark("lather")).mark("lathered");
    rinse(p).tree("rinsed");
    p.toPage(1).tree("turned").toPage(0).tree("back");
    SalonRun r = play(p);
    ASSERT_EQ(r.status, 0) << r.stderrText;

    // The lather and the rinse each end with a burst on the face.
    for (const auto& [from, to] : {std::pair{"lather", "lathered"}, {"lathered", "rinsed"}}) {
        // The two ranges meet at "lathered", so a burst that came in the wrong half would leave
        // one range empty and give the other two.
        auto found = bursts(between(r, from, to));
        ASSERT_EQ(found.size(), 1u) << to;
        EXPECT_EQ(found[0].at.x, 406) << to;
        EXPECT_EQ(found[0].at.y, 568) << to;
    }

    Tree rinsed = treeAt(r, "rinsed");
    EXPECT_FALSE(rinsed.byMember("dirt_mask")["visible"].get<bool>());
    EXPECT_EQ(rinsed.byMember("towel_item0")["opacity"], 255) << "the towel opens after the rinse";
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(rinsed.byMember(indexed("water_drops", i))["visible"].get<bool>());

    // The second tree is taken on page 0 again, which shows that coming back does not reopen what
    // the turn has locked.
    for (const char* mark : {"turned", "back"}) {
        SCOPED_TRACE(mark);
        Tree t = treeAt(r, mark);
        EXPECT_FALSE(t.byMember("dirt_mask")["visible"].get<bool>()) << "the wash stays done";
        for (const char* item :
             {"towel_item0", "shower_item0", "towel_item1", "shower_item1", "towel_item2", "shower_item2"})
            EXPECT_EQ(t.byMember(item)["opacity"], 150) << item;
        for (int i = 0; i < 10; ++i)
            EXPECT_FALSE(t.byMember(indexed("water_drops", i))["visible"].get<bool>());
        const json& collider = t.byMember("collider");
        // 1.8 has no exact binary form, so the scale is compared with a small tolerance, unlike
        // the opacities.
        EXPECT_NEAR(collider["scale_x"].get<double>(), 1.8, 1e-4);
        EXPECT_NEAR(collider["scale_y"].get<double>(), 1.8, 1e-4);
        EXPECT_EQ(t.byMember("face_overlay")["opacity"], 0);
        EXPECT_FALSE(t.byMember("face_overlay")["visible"].get<bool>());
    }
}

// The timing is tight. A tool's release pauses touches for 0.2 s, so the wait of 0.22 s is just
// long enough for the soap to be picked and short enough for the shower's fade to be still
// running. A shorter wait would lose the pick, and a longer one would let the fade finish first
// and miss the case.
TEST(SpaReset, ASoapPickedWhileTheShowerFliesHomeLeavesTheShowerLocked) {
    Play p;
    lather(p);
    // The shower passes over the mask and is let go; its return fade is still running when the
    // soap starts a fresh mask on the rinsed-into face.
    p.pick("shower_item0").moveTo({500, 400}, 0.2).up({500, 400}).wait(0.22).pick("soap_item").wait(0.3);
    p.tree("repicked");
    p.up(layout().item("soap_item"))
        .wait(0.4)
        .mark("shower")
        .pick("shower_item0")
        .moveTo({500, 400}, 0.2)
        .wait(1);
    p.tree("held");
    SalonRun r = play(p);
    ASSERT_EQ(r.status, 0) << r.stderrText;

    Tree repicked = treeAt(r, "repicked");
    EXPECT_EQ(repicked.byMember("face_overlay")["opacity"], 255) << "a fresh, unpainted mask";
    EXPECT_EQ(repicked.byMember("shower_item0")["opacity"], 150);
    // The locked shower cannot be picked up: its sound never starts, and its hand sprite stays
    // hidden although the finger is held over the face.
    EXPECT_EQ(started(afterMark(r, "shower"), "Shower.mp3"), 0);
    Tree held = treeAt(r, "held");
    EXPECT_EQ(held.byMember("face_overlay")["opacity"], 255) << "nothing washes the unpainted mask";
    EXPECT_EQ(held.byMember("hand_shower")["opacity"], 0);
}

TEST(SpaReset, APageTurnWipesAHalfPaintedMaskOffTheFace) {
    std::string dir = freshDirectory("spa-reset");
    Play p;
    // This picture is the reference for both later ones, so it must be taken before the soap
    // touches the face.
    p.shot(dir + "/clean.png");
    // Three rows across the lower cheeks: the soap's stamps fall 50 points above the finger.
    p.pick("soap_item").zigzag(260, 540, 400, 470, 35, 0.3).up({260, 470}).wait(0.5);
    p.tree("half").shot(dir + "/half.png");
    p.toPage(1).tree("turned").shot(dir + "/turned.png");
    SalonRun r = play(p);
    ASSERT_EQ(r.status, 0) << r.stderrText;

    Tree half = treeAt(r, "half"), turned = treeAt(r, "turned");
    EXPECT_EQ(half.byMember("face_overlay")["opacity"], 255);
    EXPECT_TRUE(half.byMember("face_overlay")["visible"].get<bool>());
    int hit = 0;
    for (int i = 0; i < 47; ++i) {
        std::string m = indexed("hidden_point_sprites", i);
        // A marker the soap has reached drops to 150, and the comparison adds one for each of
        // those. After the page turn all 47 must be back at 255, whether they were hit or not.
        hit += half.byMember(m)["opacity"] == 150;
        EXPECT_EQ(turned.byMember(m)["opacity"], 255) << m;
    }
    EXPECT_GT(hit, 0);
    EXPECT_LT(hit, 47) << "the mask is only half painted";
    EXPECT_EQ(turned.byMember("face_overlay")["opacity"], 0);
    EXPECT_FALSE(turned.byMember("face_overlay")["visible"].get<bool>());

    auto clean = engine::loadPngCanvas(dir + "/clean.png");
    auto painted = engine::loadPngCanvas(dir + "/half.png");
    auto wiped = engine::loadPngCanvas(dir + "/turned.png");
    // All three pictures are dereferenced below, so the test stops here if one did not load.
    ASSERT_TRUE(clean && painted && wiped);
    int differed = 0;
    // Nine columns by three rows give 27 sample points. The finger's rows at 400, 435 and 470 put
    // the stamps at 450, 485 and 520, which are the rows sampled. Counting the points that differ
    // in the half-painted picture proves that the soap was really there to be wiped; otherwise the
    // comparison with the clean face would pass on an untouched face.
    for (float x = 300; x <= 500; x += 25) {
        for (float y : {450.0f, 485.0f, 520.0f}) {
            differed += pixelAt(*painted, x, y) != pixelAt(*clean, x, y);
            EXPECT_EQ(pixelAt(*wiped, x, y), pixelAt(*clean, x, y)) << x << ", " << y;
        }
    }
    EXPECT_GT(differed, 10) << "the soap showed where it passed";
}

// The finger positions are worked back from the targets. At (307, 492) the mask hangs at height
// 542, and at (545, 614) the remover's tip is at (363, 695). If a tool's offset from the finger
// changes, these points must change with it.
TEST(SpaReset, APageTurnTakesTheEyeMasksOffButAPoppedPimpleStaysGone) {
    Play p;
    p.toPage(3);
    // The left mask settles once it covers the left eye; it hangs 50 points above the finger.
    p.pick("eye_mask_item_left").moveTo({307, 492}, 0.3).up({307, 492}).wait(0.3);
    // The remover's tip is 182 points left of and 81 above the finger: onto the first pimple.
    p.pick("pimple_remover_item").moveTo({545, 614}, 0.4).up({545, 614}).wait(0.5).tree("treated");
    p.toPage(4).tree("turned").toPage(3).tree("back");
    SalonRun r = play(p);
    ASSERT_EQ(r.status, 0) << r.stderrText;

    Tree treated = treeAt(r, "treated");
    EXPECT_EQ(treated.byMember("hand_eye_mask_left")["opacity"], 255);
    EXPECT_NE(treated.byMember("hand_eye_mask_left")["x"], kPark) << "the mask rests on the eye";
    EXPECT_EQ(treated.byMember("eye_mask_item_left")["opacity"], 0);
    EXPECT_EQ(treated.byMember("pimples[0]")["opacity"], 0);

    for (const char* mark : {"turned", "back"}) {
        SCOPED_TRACE(mark);
        Tree t = treeAt(r, mark);
        for (const char* mask : {"hand_eye_mask_left", "hand_eye_mask_right"}) {
            EXPECT_EQ(t.byMember(mask)["x"], kPark) << mask;
            EXPECT_EQ(t.byMember(mask)["opacity"], 0) << mask;
        }
        for (const char* item : {"eye_mask_item_left", "eye_mask_item_right"})
            EXPECT_EQ(t.byMember(item)["opacity"], 255) << item;
        // Each pimple is compared with its own state before the turn, so this covers both the
        // popped one, which stays at 0, and the others, which the turn must not touch.
        for (int i = 0; i < 6; ++i) {
            std::string m = indexed("pimples", i);
            EXPECT_EQ(t.byMember(m)["opacity"], treated.byMember(m)["opacity"]) << m << " is left as it was";
        }
        for (const char* circle : {"dark_circle_left", "dark_circle_right"})
            EXPECT_EQ(t.byMember(circle)["opacity"], 255) << circle;
    }
}

// A slice from the panel of page 6 onto the left eye.
Play& slice(Play& p) {
    return p.pick("cucumber_item_left").moveTo({306, 548}, 0.3).up({306, 548}).wait(0.1);
}

TEST(SpaReset, APageTurnTakesTheCucumberSlicesOffAndTheEyesBlinkAgain) {
    Play p;
    p.toPage(6);
    slice(p).wait(0.3).tree("resting");
    p.toPage(5).tree("turned");
    SalonRun r = play(p);
    ASSERT_EQ(r.status, 0) << r.stderrText;

    Tree resting = treeAt(r, "resting");
    EXPECT_EQ(resting.byMember("hand_cucumber_left")["opacity"], 255);
    EXPECT_NE(resting.byMember("hand_cucumber_left")["x"], kPark);
    // No action on the blink sprite means its loop is stopped; the value of 1 after the turn means
    // that a single loop runs again, not a second one on top of the first.
    EXPECT_EQ(resting.byMember("blink_sprite")["actions"], 0) << "the slice closed the eyes";
    Tree turned = treeAt(r, "turned");
    for (const char* s : {"hand_cucumber_left", "hand_cucumber_right"}) {
        EXPECT_EQ(turned.byMember(s)["x"], kPark) << s;
        EXPECT_EQ(turned.byMember(s)["opacity"], 0) << s;
    }
    for (const char* item : {"cucumber_item_left", "cucumber_item_right"})
        EXPECT_EQ(turned.byMember(item)["opacity"], 255) << item;
    EXPECT_EQ(turned.byMember("blink_sprite")["actions"], 1);
}

TEST(SpaFeedback, EveryFinishedStepBurstsWhereItWasDoneWithOnePraiseAndAllSevenAreHeard) {
    Play p;
    p.toPage(6).mark("slices");
    // The tap at (306, 568) lands on the resting slice and takes it off, which puts it back on the
    // panel for the next round. Each round therefore finishes the step once more, and forty rounds
    // must give forty bursts.
    for (int i = 0; i < 40; ++i) slice(p).tap({306, 568}).wait(0.4);
    p.mark("done");
    SalonRun r = play(p);
    ASSERT_EQ(r.status, 0) << r.stderrText;

    auto found = bursts(between(r, "slices", "done"));
    ASSERT_EQ(found.size(), 40u);
    std::set<std::string> voices;
    for (const Burst& b : found) {
        EXPECT_EQ(b.at.x, 306);
        EXPECT_EQ(b.at.y, 568);
        voices.insert(b.praise);
    }
    // The set drops repeats, and equality works both ways: every praise must have been heard at
    // least once, and an empty name from a burst without praise would fail too.
    EXPECT_EQ(voices, std::set<std::string>(PRAISE_VOICES.begin() + 1, PRAISE_VOICES.end()));
}

TEST(SpaFeedback, TheEyesCloseForHalfASecondEveryTwoAndAHalfSeconds) {
    Play p;
    p.trees("b", 110, 3);
    SalonRun r = play(p);
    ASSERT_EQ(r.status, 0) << r.stderrText;
    // The count must match the number of trees taken above, since they are looked up by name and
    // number.
    expectOneBlinkLoop(blinking(r, "b", 110));
}

TEST(SpaFeedback, TheSoapKeepsTheEyesClosedWhileItIsHeldAndTheBlinkResumesAfter) {
    Play p;
    p.pick("soap_item");
    // The waits add up, so the trees are taken about 0.4, 1.7 and 4.5 s after the pick, a span
    // longer than one blink period of 2.5 s. Each tree is named after its own wait, not after the
    // total.
    for (double s : {0.4, 1.3, 2.8}) p.wait(s).tree("held" + number(s));
    p.up(layout().item("soap_item")).wait(0.5).tree("released");
    SalonRun r = play(p);
    ASSERT_EQ(r.status, 0) << r.stderrText;
    for (double s : {0.4, 1.3, 2.8}) {
        Tree t = treeAt(r, "held" + number(s));
        // Both checks are needed: a visible sprite alone could be an ordinary blink caught
        // halfway, while a visible sprite with no action is held closed.
        EXPECT_TRUE(t.byMember("blink_sprite")["visible"].get<bool>()) << s;
        EXPECT_EQ(t.byMember("blink_sprite")["actions"], 0) << s;
    }
    EXPECT_EQ(treeAt(r, "released").byMember("blink_sprite")["actions"], 1);
}

}  // namespace
}  // namespace spa_test
