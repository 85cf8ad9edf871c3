// The look carried between the makeup and dress-up activities through the selection maps, and
// what a second visit of the dress-up scene remembers.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <regex>

#include "tests/game/dressup/dressup_script.h"

using namespace dressup_test;

namespace {

// From launch to the makeup scene (card 2), which is then 1.2 s old.
const char* kLaunchToMakeup =
    "wait 4.5\ntap 623 424\nwait 6.5\n"
    "tap 717 512\nwait 1.2\n"
    "tap 384 512\nwait 1.8\n";

// Leaving an activity through its settings panel's menu button (at `menu`) to the loading
// screen and on to the carousel, which then takes input.
std::string leaveThroughMenu(Pt menu) {
    return "tap 61 958\nwait 1.9\n" + tap(menu) + "wait 6.5\n";
}
// The centre card of the carousel opens its activity, which is then 1.2 s old.
const char* kOpenCentreCard = "tap 384 512\nwait 1.8\n";

// A thumbnail of the makeup strip `thumb_prefix` ("Makeup_Thumb_2_") that lies inside its
// shown strip: its item number and where to tap it.
struct Thumb {
    int item = 0;
    Pt at;
};

std::optional<Thumb> visibleThumb(const Tree& tree, const std::string& thumb_prefix) {
    json strip;
    for (const json& n : tree.nodes())
        if (n["class"] == "ScrollView" && n["shown"] == true) strip = n;
    if (strip.is_null()) return std::nullopt;
    const std::regex number(thumb_prefix + "(\\d+)\\.png");
    for (const json& n : tree.nodes()) {
        if (n["class"] != "Button" || !n["image"].is_string()) continue;
        std::smatch m;
        std::string image = n["image"];
        if (std::regex_match(image, m, number) && n["shown"] == true && centreInside(n, strip))
            return Thumb{std::stoi(m[1]), centre(n)};
    }
    return std::nullopt;
}

std::optional<Pt> spriteCentre(const Tree& tree, const std::string& image) {
    json sprite = spriteShowing(tree, image);
    if (sprite.empty()) return std::nullopt;
    return centre(sprite);
}

}  // namespace

TEST(DressupSharedLook, TheMakeupLookIsWornInDressupAndDressupChoicesComeBackToMakeup) {
    // Makeup: an eye colour from the strip open at the start, an eye shadow from the second
    // tool, earrings from the sixth tool two pages on. Each step finds its controls in a dump
    // of the steps before it.
    std::string script = std::string(kLaunchToMakeup) + "wait 2.0\n";
    SalonRun stage = runSalon(script + dump("eyes"));
    auto eyes = treeAt(stage, "eyes");
    auto eye = visibleThumb(eyes, "Makeup_Thumb_1_");
    auto shadowTool = spriteCentre(eyes, "Makeup_tool_2.png");
    auto next = spriteCentre(eyes, "btn_next.png");
    ASSERT_TRUE(eye && shadowTool && next) << "the makeup scene is not in place";

    script += tap(eye->at) + tap(*shadowTool) + "wait 3.2\n";
    stage = runSalon(script + dump("shadows"));
    auto shadow = visibleThumb(treeAt(stage, "shadows"), "Makeup_Thumb_2_");
    ASSERT_TRUE(shadow);

    script += tap(shadow->at) + tap(*next) + "wait 1.1\n" + tap(*next) + "wait 1.1\n";
    stage = runSalon(script + dump("page3"));
    auto earringTool = spriteCentre(treeAt(stage, "page3"), "Makeup_tool_6.png");
    ASSERT_TRUE(earringTool);

    script += tap(*earringTool) + "wait 3.2\n";
    stage = runSalon(script + dump("earrings"));
    auto earring = visibleThumb(treeAt(stage, "earrings"), "Makeup_Thumb_6_");
    ASSERT_TRUE(earring);

    // To dress-up (card 3), put on hair 2 there, and back to makeup (card 2).
    script += tap(earring->at) + snapshot("made-up") + leaveThroughMenu({61, 858}) +
              "tap 717 512\nwait 1.2\n" + kOpenCentreCard + snapshot("dressup") + openCategory(3) +
              tapThumb(3, 2) + leaveThroughMenu({161, 958}) + "tap 55 512\nwait 1.2\n" + kOpenCentreCard +
              snapshot("makeup");
    SalonRun r = runSalon(script);
    ASSERT_EQ(r.status, 0) << r.stderrText;

    json madeUp = stateAt(r, "made-up");
    EXPECT_EQ(madeUp["mackup_values"]["EyeBall"], eye->item);
    EXPECT_EQ(madeUp["mackup_values"]["EyeShadow"], shadow->item);
    EXPECT_EQ(madeUp["dreesup_values"]["Earring"], earring->item);

    ASSERT_EQ(stateAt(r, "dressup")["scene"], "dressupview");
    auto dressup = treeAt(r, "dressup");
    auto n = [](const char* format, int k) {
        char name[64];
        std::snprintf(name, sizeof name, format, k);
        return std::string(name);
    };
    json eyeball = spriteShowing(dressup, n("dressup_use_eyeball_%d.png", eye->item));
    json eyeshadow = spriteShowing(dressup, n("dressup_use_eyeshadow_%d.png", shadow->item));
    json earrings = dressup.byClass("Sprite", "name", "Earring");
    ASSERT_FALSE(eyeball.empty());
    ASSERT_FALSE(eyeshadow.empty());
    EXPECT_EQ(eyeshadow["shown"], true);
    EXPECT_EQ(earrings["image"], n("dressup_use_earring_%d.png", earring->item));
    EXPECT_EQ(earrings["shown"], true);
    // Untouched in makeup, the lips and lashes keep dress-up's own defaults.
    EXPECT_FALSE(spriteShowing(dressup, "dressup_lip.png").empty());
    EXPECT_FALSE(spriteShowing(dressup, "dressup_use_eyelash.png").empty());

    json back = stateAt(r, "makeup");
    ASSERT_EQ(back["scene"], "makeupview");
    EXPECT_EQ(back["mackup_values"]["Hair"], 2);
    EXPECT_EQ(back["dreesup_values"]["Hair"], 2);
    auto makeup = treeAt(r, "makeup");
    EXPECT_EQ(makeup.byClass("Sprite", "name", "Hair")["image"], "Mackup_7_2.png");
    EXPECT_EQ(makeup.byClass("Sprite", "name", "Earring")["image"], n("Mackup_5_%d.png", earring->item));
    EXPECT_EQ(makeup.byClass("Sprite", "name", "EyeBall")["image"], n("Mackup_0_%d.png", eye->item));
}

TEST(DressupSharedLook, ASecondVisitWearsTheOutfitButTheFirstTapOnAWornItemPutsItOnAgain) {
    std::string script = launchToDressup();
    for (int c = 1; c <= 5; ++c) script += openCategory(c) + tapThumb(c, 3);
    script += "wait 0.1\n" + leaveThroughMenu({161, 958}) + kOpenCentreCard + snapshot("again") +
              openCategory(4) + "echo tap\n" + tapThumb(4, 3) + snapshot("tapped");
    for (int c : {1, 2, 3, 5}) script += openCategory(c) + tapThumb(c, 3);
    SalonRun r = runSalon(script);
    ASSERT_EQ(r.status, 0) << r.stderrText;

    ASSERT_EQ(stateAt(r, "again")["scene"], "dressupview");
    auto again = treeAt(r, "again");
    const std::pair<const char*, const char*> outfit[] = {{"Dress", "dressup_use_Dress_3.png"},
                                                          {"Shoes", "dressup_use_shoes_3.png"},
                                                          {"Hair", "dressup_use_Hair_3.png"},
                                                          {"Necklash", "dressup_use_necklash_3.png"},
                                                          {"Earring", "dressup_use_earring_3.png"}};
    for (auto [name, image] : outfit) {
        json sprite = again.byClass("Sprite", "name", name);
        EXPECT_EQ(sprite["image"], image) << name;
        EXPECT_EQ(sprite["shown"], true) << name;
    }

    // The necklace is worn but was not tapped in this visit: its thumbnail puts it on (tap,
    // particle sound, perhaps a praise) instead of taking it off.
    auto sounds = effects(between(r, "tap", "tapped"));
    ASSERT_GE(sounds.size(), 2u);
    EXPECT_EQ(sounds[1], "tool_particle.mp3");
    EXPECT_EQ(treeAt(r, "tapped").byClass("Sprite", "name", "Necklash")["shown"], true);
    EXPECT_EQ(stateAt(r, "tapped")["dreesup_values"]["Necklash"], 3);

    // Each visit counts its own categories: the second one plays the final burst again once
    // all five have had an item put on in it.
    std::vector<double> bursts;
    for (auto& e : r.of("particle", "file", "finalparticle.plist"))
        if (e["op"] == "reset") bursts.push_back(e["t"].get<double>());
    ASSERT_EQ(bursts.size(), 2u);
    EXPECT_LT(bursts[0], markTime(r, "again"));
    EXPECT_GT(bursts[1], markTime(r, "tapped"));
}
