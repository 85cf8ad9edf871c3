// Dressing the character: category buttons, putting items on and taking them off, the shared
// selection maps, the bursts and the praise.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/game/dressup/dressup_script.h"

using namespace dressup_test;

namespace {

// One row for each dress-up category. The number is what openCategory() and tapThumb() take; the
// array index is one less.
struct Category {
    int c;
    // Serves both as the key in the selection maps and as the name of the sprite that shows the
    // worn item.
    const char* key;
    const char* worn_format;    // with the item number
    const char* default_image;  // nullptr: hidden when nothing is worn
    // True when the choice must also appear in mackup_values.
    bool shared_with_makeup;
};

// Kept in the order of the category numbers, because some tests pick a row by index:
// kCategories[3] is category 4.
const Category kCategories[] = {
    {1, "Dress", "dressup_use_Dress_%d.png", "dressup_Default_dress.png", false},
    {2, "Shoes", "dressup_use_shoes_%d.png", nullptr, false},
    {3, "Hair", "dressup_use_Hair_%d.png", "dressup_Default_hair.png", true},
    {4, "Necklash", "dressup_use_necklash_%d.png", nullptr, true},
    {5, "Earring", "dressup_use_earring_%d.png", nullptr, true},
};

// Fills the number into the row's pattern: Necklash with 3 gives dressup_use_necklash_3.png. The
// pattern must hold exactly one %d.
std::string worn(const Category& cat, int k) {
    char name[64];
    std::snprintf(name, sizeof name, cat.worn_format, k);
    return name;
}

json wornSprite(const Tree& tree, const Category& cat) {
    return tree.byClass("Sprite", "name", cat.key);
}

bool isPraise(const std::string& file) {
    // File names are compared letter for letter, so their odd spelling has to stay.
    for (const char* voice : {"perfect.mp3", "Vary_Good.mp3", "Well_Done.mp3", "amzing.mp3", "Excellent.mp3",
                              "GOOD_JOB.mp3", "owsome.mp3"})
        if (file == voice) return true;
    return false;
}

// A put-on: the tap, the particle sound and maybe one praise voice.
void expectPutOnSounds(const std::vector<std::string>& files, const std::string& what) {
    // The two lines below index the list, so a shorter one must end the helper here; the calling
    // test carries on.
    ASSERT_GE(files.size(), 2u) << what;
    EXPECT_EQ(files[0], "tap button.mp3") << what;
    EXPECT_EQ(files[1], "tool_particle.mp3") << what;
    EXPECT_LE(files.size(), 3u) << what;
    if (files.size() == 3) {
        EXPECT_TRUE(isPraise(files[2])) << what << ": " << files[2];
    }
}

// Builds a mark name that is unique to the category, such as "on3", so that one run can hold all
// five.
std::string label(const char* what, int c) {
    return what + std::to_string(c);
}

}  // namespace

// All categories share one run. Each puts item 2 on, takes a snapshot, taps the same thumbnail
// again and takes another, so the marks split the trace into one window per action.
TEST(DressupItems, EveryCategoryPutsItsItemOnAndTakesItOffAgainInBothMaps) {
    std::string script = launchToDressup();
    // The "on" mark is echoed after the category is opened, which keeps the button's own tap sound
    // out of the window.
    for (const Category& cat : kCategories)
        script += openCategory(cat.c) + "echo " + label("on", cat.c) + "\n" + tapThumb(cat.c, 2) +
                  snapshot(label("worn", cat.c)) + tapThumb(cat.c, 2) + snapshot(label("off", cat.c));
    SalonRun r = runSalon(script);
    ASSERT_EQ(r.status, 0) << r.stderrText;

    for (const Category& cat : kCategories) {
        SCOPED_TRACE(cat.key);
        expectPutOnSounds(effects(between(r, label("on", cat.c), label("worn", cat.c))), "put on");
        json on = wornSprite(treeAt(r, label("worn", cat.c)), cat);
        EXPECT_EQ(on["image"], worn(cat, 2));
        EXPECT_EQ(on["shown"], true);
        json state = stateAt(r, label("worn", cat.c));
        EXPECT_EQ(state["dreesup_values"][cat.key], 2);
        // Dresses and shoes have no key in the makeup map, so only shared categories are looked up
        // there.
        if (cat.shared_with_makeup) {
            EXPECT_EQ(state["mackup_values"][cat.key], 2);
        }

        // Taking an item off is expected to play the tap sound twice, with no particle sound and
        // no praise.
        EXPECT_EQ(effects(between(r, label("worn", cat.c), label("off", cat.c))),
                  (std::vector<std::string>{"tap button.mp3", "tap button.mp3"}));
        json off = wornSprite(treeAt(r, label("off", cat.c)), cat);
        // Dress and hair fall back to a default picture, while the other three categories hide
        // their sprite.
        if (cat.default_image) {
            EXPECT_EQ(off["image"], cat.default_image);
            EXPECT_EQ(off["shown"], true);
        } else {
            EXPECT_EQ(off["shown"], false);
        }
        state = stateAt(r, label("off", cat.c));
        EXPECT_EQ(state["dreesup_values"][cat.key], 0);
        if (cat.shared_with_makeup) {
            EXPECT_EQ(state["mackup_values"][cat.key], 0);
        }
    }
    // Dresses and shoes are dress-up's own: the makeup selections keep their eight keys.
    EXPECT_EQ(r.lastState()["mackup_values"].size(), 8u);
}

// Tells a replacement from a take-off followed by a put-on: after the second tap the sounds must
// be those of a single put-on.
TEST(DressupItems, AnotherItemOfTheSameCategoryReplacesTheWornOneWithoutTakingItOff) {
    const Category& necklace = kCategories[3];
    std::string script = launchToDressup() + openCategory(4) + tapThumb(4, 1) + "echo second\n" +
                         tapThumb(4, 3) + snapshot("replaced") + tapThumb(4, 1) + snapshot("first-again");
    SalonRun r = runSalon(script);
    ASSERT_EQ(r.status, 0) << r.stderrText;

    expectPutOnSounds(effects(between(r, "second", "replaced")), "the second item");
    EXPECT_EQ(wornSprite(treeAt(r, "replaced"), necklace)["image"], worn(necklace, 3));
    EXPECT_EQ(stateAt(r, "replaced")["dreesup_values"]["Necklash"], 3);
    // The first item is no longer worn, so its thumbnail puts it on again.
    expectPutOnSounds(effects(between(r, "replaced", "first-again")), "the first item again");
    json again = wornSprite(treeAt(r, "first-again"), necklace);
    EXPECT_EQ(again["image"], worn(necklace, 1));
    EXPECT_EQ(again["shown"], true);
    // Necklaces are shared, so the makeup map has to follow the change back to item 1.
    EXPECT_EQ(stateAt(r, "first-again")["mackup_values"]["Necklash"], 1);
}

TEST(DressupItems, ACategoryButtonOpensItsStripAndThePulsingOneOnlyPlaysTheTap) {
    // The dump comes 0.1 s after the tap to catch the dresses while they are still dropping; the
    // longer wait then lets them settle before the next category is opened.
    std::string script = launchToDressup() + "echo one\n" + tap(layout().category_buttons[0]) + "wait 0.1\n" +
                         dump("one-again") + "wait 1.0\n" + openCategory(3) + dump("three") +
                         "echo repeat\n" + tap(layout().category_buttons[2]) + "wait 0.1\n" +
                         dump("three-again") + tapThumb(3, 1) + "state\n";
    SalonRun r = runSalon(script);
    ASSERT_EQ(r.status, 0) << r.stderrText;

    // Right after creation the open dresses' button is not pulsing: a tap starts it and drops
    // the dresses in again.
    auto redrop = treeAt(r, "one-again");
    // A button's tag is its category number, and a thumbnail's is ten times the category plus the
    // item, so 11 is dress 1 and 31 is hair 1. One running action means pulsing or dropping.
    EXPECT_EQ(redrop.byClass("Button", "tag", 1)["actions"], 1);
    EXPECT_EQ(redrop.byClass("Button", "tag", 11)["actions"], 1);
    // Still above its resting place, so the drop has really started again.
    EXPECT_GT(redrop.byClass("Button", "tag", 11)["y"].get<double>(), layout().thumbs[0][0].y);

    auto three = treeAt(r, "three");
    EXPECT_EQ(three.byClass("Button", "tag", 1)["actions"], 0) << "button 1 stops pulsing";
    EXPECT_EQ(three.byClass("Button", "tag", 3)["actions"], 1) << "button 3 pulses";
    EXPECT_EQ(three.byClass("Button", "tag", 11)["shown"], false);
    EXPECT_EQ(three.byClass("Button", "tag", 31)["shown"], true);

    // A tap on the button that already pulses sounds, but must neither restart the pulse nor drop
    // the strip anew.
    EXPECT_EQ(effects(between(r, "repeat", "three-again")), std::vector<std::string>{"tap button.mp3"});
    auto again = treeAt(r, "three-again");
    EXPECT_EQ(again.byClass("Button", "tag", 3)["actions"], 1) << "still pulsing";
    EXPECT_EQ(again.byClass("Button", "tag", 31)["actions"], 0) << "no new drop";
    // Proved by putting hair 1 on after the repeated tap.
    EXPECT_EQ(r.lastState()["dreesup_values"]["Hair"], 1) << "category 3 is still the chosen one";
}

// Tag 20 is 10 x 1 + 10, dress 10. Split by plain division it would read as category 2, item 0, so
// the last item of a strip is the case to watch.
TEST(DressupItems, TheThumbnailTaggedTwentyPutsOnDressTen) {
    // Dress 10 is the last of its strip: drag the strip to its bottom end first, slowly and
    // with a pause before the release so that it does not fling.
    Pt top = layout().thumbs[0][0];
    std::string drag = launchToDressup() + "down " + std::to_string(top.x) + " 200\nmoveto " +
                       std::to_string(top.x) + " 1000 1.0\nwait 0.3\nup " + std::to_string(top.x) +
                       " 1000\nwait 1.0\n";
    // A first run only finds out where the thumbnail lies after the drag. The second repeats the
    // same drag, and as equal scripts replay equally, the position still holds.
    SalonRun probe = runSalon(drag + dump("bottom"));
    json ten = treeAt(probe, "bottom").byClass("Button", "tag", 20);
    // Without the button there is no box to take a centre from, so the test ends here.
    ASSERT_FALSE(ten.empty());

    SalonRun r = runSalon(drag + "echo tap\n" + tap(centre(ten)) + snapshot("dressed"));
    ASSERT_EQ(r.status, 0) << r.stderrText;
    expectPutOnSounds(effects(between(r, "tap", "dressed")), "dress 10");
    EXPECT_EQ(wornSprite(treeAt(r, "dressed"), kCategories[0])["image"], "dressup_use_Dress_10.png");
    EXPECT_EQ(stateAt(r, "dressed")["dreesup_values"]["Dress"], 10);
}

// What counts is that each category has once received an item, not that five are worn together:
// the necklace is off again when the earring goes on, and the burst still plays.
TEST(DressupItems, TheFinalBurstPlaysOnceWhenTheFifthCategoryGetsItsFirstItem) {
    // Four categories, one of them taken off again, then the fifth; then more changes.
    std::string script = launchToDressup();
    for (int c = 1; c <= 4; ++c) script += openCategory(c) + tapThumb(c, 1);
    // The second tap on item 1 of category 4 takes it off. After the fifth category more items go
    // on and off, which must not bring the burst back.
    script += tapThumb(4, 1) + "wait 0.1\necho fifth\n" + openCategory(5) + tapThumb(5, 1) +
              "wait 0.1\necho after\n" + tapThumb(5, 2) + tapThumb(5, 2) + openCategory(1) + tapThumb(1, 3) +
              "echo end\n";
    SalonRun r = runSalon(script);
    ASSERT_EQ(r.status, 0) << r.stderrText;

    double fifth = markTime(r, "fifth"), after = markTime(r, "after");
    // Made and stopped with the scene, then restarted exactly once.
    double created = r.of("scene", "class", "dressupview")[0]["t"].get<double>();
    std::vector<json> finals;
    // Events from before the scene was created are dropped, so that the first two entries are its
    // own start and stop.
    for (auto& e : r.of("particle", "file", "finalparticle.plist"))
        if (e["t"].get<double>() >= created) finals.push_back(e);
    ASSERT_GE(finals.size(), 3u);
    EXPECT_EQ(finals[0]["op"], "start");
    EXPECT_EQ(finals[1]["op"], "stop");
    // Stopped at the very moment of creation, so that nothing shows until the reset.
    EXPECT_EQ(finals[1]["t"].get<double>(), created);
    std::vector<json> resets;
    for (auto& e : finals)
        if (e["op"] == "reset") resets.push_back(e);
    ASSERT_EQ(resets.size(), 1u) << "played once";
    double t = resets[0]["t"].get<double>();
    EXPECT_GT(t, fifth);
    // The marks before and after the fifth category close in the burst: not earlier, and not with
    // a later change.
    EXPECT_LT(t, after);
    EXPECT_NEAR(resets[0]["x"].get<double>(), 512, 1e-3);
    EXPECT_NEAR(resets[0]["y"].get<double>(), 384, 1e-3);

    // The item burst restarts for every item put on: 4 + 1 + 1 + 1 here.
    auto bursts = r.of("particle", "file", "MV_ToolCompleteParticle.plist");
    // Only resets later than the creation count. The two take-offs, of necklace 1 and earring 2,
    // restart nothing, so nine thumbnail taps give seven bursts.
    long inScene = std::count_if(bursts.begin(), bursts.end(), [&](const json& e) {
        return e["op"] == "reset" && e["t"].get<double>() > created;
    });
    EXPECT_EQ(inScene, 7);
}

TEST(DressupItems, AboutHalfOfTheItemsPutOnArePraised) {
    // Thirty put-ons, alternating two dresses so that every tap puts one on.
    std::string script = launchToDressup();
    // Items 1 and 2 take turns, since tapping the same dress twice would take it off. No category
    // has to be opened, as the dresses are open from the start.
    for (int i = 0; i < 30; ++i) script += tapThumb(1, 1 + i % 2);
    SalonRun r = runSalon(script);
    ASSERT_EQ(r.status, 0) << r.stderrText;

    double created = r.of("scene", "class", "dressupview")[0]["t"].get<double>();
    int praised = 0, particles = 0;
    for (auto& e : r.of("effect")) {
        // Sounds made on the way to this scene do not count.
        if (e["t"].get<double>() < created) continue;
        std::string file = e["file"];
        if (isPraise(file)) ++praised;
        if (file == "tool_particle.mp3") ++particles;
    }
    // Confirms that all thirty taps were put-ons; otherwise the share of praise would mean little.
    EXPECT_EQ(particles, 30);
    // At a chance of one half, thirty put-ons give 15 praises on average with a standard deviation
    // of about 2.7. The bounds lie 10 away from that, wide enough for ordinary luck but not for
    // praise that comes nearly always or hardly ever.
    EXPECT_GE(praised, 5);
    EXPECT_LE(praised, 25);
}
