// Thumbnails of the makeup scene: releasing one puts its item on the face (with a burst, a
// tap and sometimes a praise), releasing it again takes it off, and the look is kept in the
// shared selections, from which the scene draws it again on its next visit.
#include <gtest/gtest.h>

#include <set>

#include "tests/game/makeup/makeup_play.h"

using namespace makeup_test;

namespace {
constexpr const char* kTap = "tap button.mp3";
const std::set<std::string> kPraise = {"perfect.mp3",   "Vary_Good.mp3", "Well_Done.mp3", "amzing.mp3",
                                       "Excellent.mp3", "GOOD_JOB.mp3",  "owsome.mp3"};

// Adds one for a particle event whose op is "start", so other ops reported for the same emitter do
// not raise the count.
int bursts(const std::vector<json>& events) {
    int n = 0;
    for (const json& e : events) n += e["type"] == "particle" && e["op"] == "start";
    return n;
}

// Takes the number counted from 1, as it is stored, not the thumbnail's index: item 6 of category
// 4 is stored as 7 and drawn from Mackup_4_7.png.
std::string applied(int category, int number) {
    return "Mackup_" + std::to_string(category) + "_" + std::to_string(number) + ".png";
}

// What one makeup category is expected to show and store, so that a single loop can check
// categories that behave differently.
struct Category {
    const char* key;
    const char* plainImage;  // shown with nothing chosen; nullptr: hidden then
    bool shared;             // also kept under the same key of dreesup_values
};
// The row index is the category number given to tool() and thumb(), and applied() builds the image
// name from it, so the rows must keep this order. The plain images numbered 11 cannot be mistaken
// for an applied item, because a strip's ten thumbnails give the numbers 1 to 10.
const Category kCategories[8] = {
    {"EyeBall", "makeup_eyeball.png", false},
    {"EyeShadow", nullptr, false},
    {"EyeLash", "makeup_eyelash.png", false},
    {"Blush", nullptr, false},
    {"Lips", "Mackup_4_11.png", false},
    {"Earring", nullptr, true},
    {"Necklash", nullptr, true},
    {"Hair", "Mackup_7_11.png", true},
};
}  // namespace

TEST(MakeupItems, EachCategoryPutsAnItemOnWithABurstAndTakesItOffOnTheSecondRelease) {
    constexpr int kItem = 6;  // numbered 7
    Play p;
    for (int c = 0; c < 8; ++c) {
        std::string on = "on" + std::to_string(c), off = "off" + std::to_string(c);
        // Each release gets its own pair of marks. tree() and state() write marks too, so the
        // events between "on0" and "on0-tree" belong to that one release and the short wait after
        // it, without the tool tap before it.
        p.tool(c).mark(on).thumb(c, kItem).tree(on + "-tree").state(on + "-state");
        p.mark(off).thumb(c, kItem).tree(off + "-tree").state(off + "-state");
    }
    SalonRun r = runSalon(p.script());
    ASSERT_EQ(r.status, 0) << r.stderrText;

    for (int c = 0; c < 8; ++c) {
        SCOPED_TRACE(kCategories[c].key);
        const std::string key = kCategories[c].key;
        std::string on = "on" + std::to_string(c), off = "off" + std::to_string(c);

        auto putOn = between(r, on, on + "-tree");
        // A praise may follow at random, so just the first sound is pinned here.
        EXPECT_EQ(effects(putOn).at(0), kTap);
        EXPECT_EQ(bursts(putOn), 1);
        Tree t = treeAt(r, on + "-tree");
        const json& sprite = t.byName(key);
        EXPECT_EQ(sprite["image"], applied(c, kItem + 1));
        EXPECT_TRUE(shown(sprite));
        auto emitters = t.layerChildren("ParticleSystem");
        // Must stop the test when empty, since back() on an empty vector is undefined.
        ASSERT_FALSE(emitters.empty());
        // Emitters from earlier rounds may still be under the layer, so the last one is taken as
        // this round's burst.
        EXPECT_EQ(emitters.back()["z"], 20);
        EXPECT_EQ(emitters.back()["x"], sprite["x"]) << "the burst shows at the item";
        EXPECT_EQ(emitters.back()["y"], sprite["y"]);
        json s = stateAt(r, on + "-state");
        EXPECT_EQ(s["mackup_values"][key], kItem + 1);
        if (kCategories[c].shared) {
            EXPECT_EQ(s["dreesup_values"][key], kItem + 1);
        } else {
            // The key has to be absent altogether; a stored 0 would fail as well.
            EXPECT_FALSE(s["dreesup_values"].contains(key)) << "not a dress-up category";
        }

        auto takeOff = between(r, off, off + "-tree");
        // Comparing the whole list makes any second sound a failure, where the check after putting
        // on allowed one.
        EXPECT_EQ(effects(takeOff), std::vector<std::string>{kTap}) << "taking off is never praised";
        EXPECT_EQ(bursts(takeOff), 0);
        Tree after = treeAt(r, off + "-tree");
        const json& plain = after.byName(key);
        if (kCategories[c].plainImage) {
            EXPECT_EQ(plain["image"], kCategories[c].plainImage);
            EXPECT_TRUE(shown(plain));
        } else {
            EXPECT_FALSE(shown(plain));
        }
        s = stateAt(r, off + "-state");
        EXPECT_EQ(s["mackup_values"][key], 0);
        // Each round ends with its item taken off, so the whole map has to be back at 0, including
        // the shared keys that earlier rounds set. An empty map passes too.
        for (auto& [k, v] : s["dreesup_values"].items()) EXPECT_EQ(v, 0) << k;
    }
    int logged = 0;
    for (const std::string& line : r.logLines()) logged += line == "Button clicked ENDED";
    // Eight categories with two releases each make 16. The script also taps tools and arrows, so
    // the exact count shows that those taps do not write this line.
    EXPECT_EQ(logged, 16);
}

TEST(MakeupItems, AnotherItemOfTheSameCategoryReplacesTheFirstWithoutATakingOff) {
    Play p;
    // Items 5 and 8 are stored as 6 and 9. Both taps lie between the marks "first" and "replaced",
    // so their bursts are counted together.
    p.tool(4).mark("first").thumb(4, 5).thumb(4, 8).tree("replaced").state("replaced-state");
    p.mark("back").thumb(4, 5).state("back-state");
    SalonRun r = runSalon(p.script());
    ASSERT_EQ(r.status, 0) << r.stderrText;

    // Taking an item off gives no burst, so two bursts mean that both releases put something on.
    EXPECT_EQ(bursts(between(r, "first", "replaced")), 2);
    EXPECT_EQ(treeAt(r, "replaced").byName("Lips")["image"], applied(4, 9));
    EXPECT_EQ(stateAt(r, "replaced-state")["mackup_values"]["Lips"], 9);
    // The first item is no longer on, so its thumbnail puts it on again.
    EXPECT_EQ(bursts(between(r, "back", "back-state")), 1);
    EXPECT_EQ(stateAt(r, "back-state")["mackup_values"]["Lips"], 6);
}

TEST(MakeupItems, ATouchThatDoesNotEndOnItsThumbnailAppliesNothingAndIsSilent) {
    const Layout& l = layout();
    // Item 8 of the strip that is open from the start, stored as 9 when a tap does reach it.
    Pt a = l.thumb[0][8];
    auto at = [](double x, double y) { return std::to_string(x) + " " + std::to_string(y); };
    struct Case {
        const char* name;
        std::string touch;
    };
    // Each touch begins on the thumbnail. The first ends 300 to the left of it, the second is
    // cancelled after three frames without an up, and the third moves 150 along the strip.
    const Case cases[] = {
        {"slid off sideways",
         "down " + at(a.x, a.y) + "\nmoveto " + at(a.x - 300, a.y) + " 0.3\nup " + at(a.x - 300, a.y) + "\n"},
        {"cancelled", "down " + at(a.x, a.y) + "\nframes 3\ncancel " + at(a.x, a.y) + "\n"},
        {"taken over by the strip's drag",
         "down " + at(a.x, a.y) + "\nmoveto " + at(a.x, a.y + 150) + " 0.3\nup " + at(a.x, a.y + 150) + "\n"},
    };
    Play p;
    // The touches below are raw lines, which skip the settling wait that thumb() would add, so the
    // three seconds of scrolling are waited out here.
    p.wait(3.1);  // the strip has scrolled down to where the layout was measured
    // The second after each touch lies before its state mark, so a late sound or burst is still
    // charged to the touch that caused it.
    for (const Case& c : cases) p.mark(c.name).raw(c.touch).wait(1.0).state(std::string(c.name) + "-state");
    // The same spot, tapped, does reach the thumbnail.
    p.mark("tapped").tap(a).wait(0.1).state("tapped-state");
    SalonRun r = runSalon(p.script());
    ASSERT_EQ(r.status, 0) << r.stderrText;

    for (const Case& c : cases) {
        auto events = between(r, c.name, std::string(c.name) + "-state");
        EXPECT_TRUE(effects(events).empty()) << c.name;
        EXPECT_EQ(bursts(events), 0) << c.name;
        EXPECT_EQ(stateAt(r, std::string(c.name) + "-state")["mackup_values"]["EyeBall"], 0) << c.name;
    }
    // Shows that the spot is live; without this, the empty results above could come from touching
    // the wrong place.
    EXPECT_EQ(stateAt(r, "tapped-state")["mackup_values"]["EyeBall"], 9);
}

TEST(MakeupItems, AboutOneAppliedItemInThreeIsPraisedWithOneOfTheSevenVoices) {
    constexpr int kReleases = 30;
    Play p;
    p.mark("start");
    // Items 5 and 6 take turns because releasing the same one twice would take it off. Strip 0 is
    // open at the start, so no tool is tapped and the tap sounds come from the thumbnails alone.
    for (int i = 0; i < kReleases; ++i) p.thumb(0, 5 + i % 2);  // alternating: every release applies
    p.mark("end");
    SalonRun r = runSalon(p.script());
    ASSERT_EQ(r.status, 0) << r.stderrText;

    auto events = between(r, "start", "end");
    EXPECT_EQ(bursts(events), kReleases);
    int praised = 0, taps = 0;
    for (const std::string& file : effects(events)) {
        if (file == kTap) {
            ++taps;
            continue;
        }
        // Whatever is not the tap has to be one of the seven voices, so an unexpected effect fails
        // here instead of being counted silently.
        EXPECT_TRUE(kPraise.count(file)) << file;
        ++praised;
    }
    EXPECT_EQ(taps, kReleases);
    // One in three on average: 10 expected; far outside these bounds means always or never.
    EXPECT_GE(praised, 3);
    EXPECT_LE(praised, 20);
}

TEST(MakeupItems, TheStoredLookIsDrawnAgainOnTheNextVisitButItsItemsAreNotMarkedOn) {
    Play p;
    // Stores lips 7, earring 5 and hair 5, leaving the other categories untouched for the check
    // that unset ones stay hidden.
    p.tool(4).thumb(4, 6).tool(5).thumb(5, 4).tool(7).thumb(7, 4).state("stored");
    p.returnViaMenu().tree("again").state("again-state");
    p.tool(4).mark("first").thumb(4, 6).state("first-state").thumb(4, 6).tree("second").state("second-state");
    SalonRun r = runSalon(p.script());
    ASSERT_EQ(r.status, 0) << r.stderrText;
    // Two scene entries prove that the scene was really left and opened again, so the later tree
    // is not a dump of the first visit.
    ASSERT_EQ(r.of("scene", "class", "makeupview").size(), 2u);

    json stored = stateAt(r, "stored");
    EXPECT_EQ(stored["mackup_values"]["Lips"], 7);
    EXPECT_EQ(stored["mackup_values"]["Hair"], 5);
    EXPECT_EQ(stored["dreesup_values"]["Hair"], 5);
    EXPECT_EQ(stored["mackup_values"]["Earring"], 5);

    Tree t = treeAt(r, "again");
    EXPECT_EQ(t.byName("Lips")["image"], applied(4, 7));
    EXPECT_EQ(t.byName("Hair")["image"], applied(7, 5));
    EXPECT_EQ(t.byName("Earring")["image"], applied(5, 5));
    EXPECT_TRUE(shown(t.byName("Earring"))) << "a stored earring is shown, although earrings start hidden";
    EXPECT_FALSE(shown(t.byName("Blush"))) << "nothing stored: still hidden";
    EXPECT_EQ(stateAt(r, "again-state")["mackup_values"], stored["mackup_values"]);

    // The first release puts the restored lips on again; only the second takes them off.
    EXPECT_EQ(bursts(between(r, "first", "first-state")), 1);
    EXPECT_EQ(stateAt(r, "first-state")["mackup_values"]["Lips"], 7);
    EXPECT_EQ(treeAt(r, "second").byName("Lips")["image"], "Mackup_4_11.png");
    EXPECT_EQ(stateAt(r, "second-state")["mackup_values"]["Lips"], 0);
    // Taking the lips off must leave the restored hair stored.
    EXPECT_EQ(stateAt(r, "second-state")["mackup_values"]["Hair"], 5);
}

TEST(MakeupItems, TwentyItemsPutOnWithARefusedBurstFileLeaveNoEmitterBehind) {
    // The item burst's file replaced by a sprite sheet, which no emitter can play.
    const std::string sheet =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
        "<key>frames</key><dict><key>a.png</key><dict><key>frame</key><string>{{0,0},{8,8}}</string></dict></"
        "dict>"
        "<key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>\n";
    SalonOptions options;
    // Runs the program on an asset pack in which this one file is replaced by the sheet above.
    options.extra = {"--assets", assetPackWith("MV_ToolCompleteParticle.plist", sheet)};
    Play p;
    // Hides the function applied() inside this test, which needs no image names.
    int applied = 0;
    for (int c = 0; c < 5; ++c) {
        p.tool(c);
        // Four different items in a row mean that no release takes one off: five categories times
        // four items give the 20 releases.
        for (int item : {5, 6, 7, 8}) {
            p.thumb(c, item);
            ++applied;
        }
    }
    p.wait(0.5).tree("end").state("end-state");
    SalonRun r = runSalon(p.script(), options);
    ASSERT_EQ(r.status, 0) << r.stderrText;
    // Guards the number in the test's name should the loops above be changed.
    ASSERT_EQ(applied, 20);

    json s = stateAt(r, "end-state");
    // The last item of each strip is 8, stored as 9: a refused burst does not stop the item from
    // being put on.
    for (int c = 0; c < 5; ++c) EXPECT_EQ(s["mackup_values"][kCategories[c].key], 9) << kCategories[c].key;
    EXPECT_TRUE(treeAt(r, "end").layerChildren("ParticleSystem").empty())
        << "every refused burst was removed";
    EXPECT_TRUE(r.of("particle", "file", "MV_ToolCompleteParticle.plist").empty()) << "no burst played";
    int lines = 0;
    for (const std::string& line : r.logLines()) {
        if (line.find("MV_ToolCompleteParticle.plist") == std::string::npos) continue;
        ++lines;
        EXPECT_NE(line.find("sprite sheet"), std::string::npos) << line;
    }
    // Twenty bursts ask for the file, yet its refusal is logged once.
    EXPECT_EQ(lines, 1);
}
