// The dress-up scene as the player meets it: the look it opens with, the first second without
// input, the settings panel in its row layout and the banner.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "tests/game/dressup/dressup_script.h"
#include "tests/support/pixels.h"

using namespace dressup_test;

namespace {

// Uses the last matching event, so a scene entered more than once gives its latest time. With no
// match the test is already marked failed, and -1 keeps the caller from indexing an empty list.
double sceneTime(const SalonRun& r, const std::string& cls) {
    auto scenes = r.of("scene", "class", cls);
    EXPECT_FALSE(scenes.empty()) << "never reached " << cls;
    return scenes.empty() ? -1 : scenes.back()["t"].get<double>();
}

// The worn and makeup sprites of the character layer, found by image (or by name).
struct LookPart {
    const char* image;
    bool shown;
};

// ASSERT_FALSE returns from this helper only: a missing sprite fails the test and skips the
// remaining parts, but the calling test carries on. A part with shown false must still exist as a
// sprite.
void expectLook(const Tree& tree, std::initializer_list<LookPart> parts) {
    for (const LookPart& p : parts) {
        json sprite = spriteShowing(tree, p.image);
        ASSERT_FALSE(sprite.empty()) << "no sprite shows " << p.image;
        EXPECT_EQ(sprite["shown"], p.shown) << p.image;
    }
}

}  // namespace

TEST(DressupScene, AFreshStartWearsTheDefaultLookAndDropsTheDressesInOverOneSecond) {
    // The scene is created 0.6 s after the card tap, so a settle of 0.7 takes the first dump about
    // 0.1 s into the fall, and the extra second puts the second dump past the landing.
    SalonRun r = runSalon(launchToDressup(0.7) + snapshot("dropping") + "wait 1.0\n" + dump("landed"));
    ASSERT_EQ(r.status, 0) << r.stderrText;
    auto dropping = treeAt(r, "dropping");
    auto landed = treeAt(r, "landed");

    expectLook(landed, {{"dressup_character_1.png", true},
                        {"dressup_Default_dress.png", true},
                        {"dressup_Default_hair.png", true},
                        {"dressup_lip.png", true},
                        {"dressup_use_eyelash.png", true},
                        {"dressup_eyeball.png", true},
                        {"dressup_use_blush_1.png", true},
                        {"dressup_use_eyeshadow_1.png", false},
                        {"dressup_use_necklash_1.png", false},
                        {"dressup_use_earring_1.png", false},
                        {"dressup_use_shoes_1.png", false}});

    const Pt spots[] = {{80, 760}, {80, 606}, {80, 454}, {80, 305}, {80, 160}};
    for (int c = 1; c <= 5; ++c) {
        // Category buttons carry tags 1 to 5 and thumbnails 10 * c + k, so the tenth thumbnail of
        // category 1 is 20 and the first of category 2 is 21, without overlap.
        json button = landed.byClass("Button", "tag", c);
        ASSERT_FALSE(button.empty()) << c;
        EXPECT_EQ(button["image"], "panelimage_" + std::to_string(c) + ".png");
        EXPECT_NEAR(button["x"].get<double>(), spots[c - 1].x, 1e-3);
        EXPECT_NEAR(button["y"].get<double>(), spots[c - 1].y, 1e-3);
        EXPECT_EQ(button["actions"], 0) << "no category button pulses at the start";
        // Only the dresses' strip is open.
        EXPECT_EQ(landed.byClass("Button", "tag", 10 * c + 1)["shown"], c == 1) << c;
    }
    // The members are named in the tree after what points at them.
    const std::pair<const char*, json> members[] = {
        {"category_buttons[2]", landed.byClass("Button", "tag", 3)["path"]},
        {"thumb_buttons[0][9]", landed.byClass("Button", "tag", 20)["path"]},
        {"hair_sprite", landed.byClass("Sprite", "name", "Hair")["path"]}};
    // Member names index from 0 while tags count from 1: thumb_buttons[0][9] is category 1, item
    // 10, tag 20. Equal paths show that both lookups reach the same node.
    for (const auto& [member, path] : members) EXPECT_EQ(landed.byMember(member)["path"], path) << member;

    // The ten dresses fall together from 1100 points above, at a steady speed over one second,
    // and land stacked edge to edge from the top of the strip's content.
    double elapsed = markTime(r, "dropping") - sceneTime(r, "dressupview");
    double above = -1;
    for (int k = 1; k <= 10; ++k) {
        json falling = dropping.byClass("Button", "tag", 10 + k);
        json still = landed.byClass("Button", "tag", 10 + k);
        EXPECT_EQ(falling["actions"], 1) << k;
        EXPECT_EQ(still["actions"], 0) << k;
        // At elapsed 0.1 the offset should be 1100 * 0.9 = 990. The fall covers 1.1 points per
        // millisecond, so the tolerance of 1.0 leaves less than a millisecond of timing error.
        EXPECT_NEAR(falling["y"].get<double>() - still["y"].get<double>(), 1100 * (1 - elapsed), 1.0) << k;
        EXPECT_EQ(falling["x"], still["x"]) << k;
        const json& box = still["box"];
        // Index 1 of the box is the bottom edge and index 3 the height, so the sum is the top
        // edge, which has to meet the bottom edge kept from the previous thumbnail.
        double top = box[1].get<double>() + box[3].get<double>();
        if (above >= 0) {
            EXPECT_NEAR(top, above, 1.0) << "thumbnail " << k << " touches the one above";
        }
        above = box[1].get<double>();
    }

    // Zero stands for no choice made: the default dress and hair are worn while their values are
    // 0.
    json state = stateAt(r, "dropping");
    for (const char* key : {"Dress", "Shoes", "Hair", "Necklash", "Earring"})
        EXPECT_EQ(state["dreesup_values"][key], 0);
    EXPECT_EQ(state["how_open"], 0);
    EXPECT_EQ(state["isDressUpArebik"], true);
    EXPECT_EQ(state["isSpa"], false);
    EXPECT_EQ(state["isMackupArebik"], false);

    std::vector<std::string> lines;
    // rfind with position 0 matches only at the start of a line. The whole list is compared below,
    // so an extra, missing or reordered line fails too.
    for (auto& line : r.logLines())
        if (line.rfind("left_item[", 0) == 0) lines.push_back(line);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"left_item[1] tag 1", "left_item[2] tag 2", "left_item[3] tag 3",
                                        "left_item[4] tag 4", "left_item[5] tag 5"}));
}

TEST(DressupScene, TapsDuringTheFirstSecondAreLost) {
    // The scene is 0.3 s old at the first taps and 1.2 s old at the last.
    std::string script = launchToDressup(0.9) + "echo early\n" + tap(layout().category_buttons[2]) +
                         tap(layout().thumbs[0][0]) + "echo early-done\n" + "wait 0.7\n" + snapshot("still") +
                         "echo late\n" + tap(layout().category_buttons[2]) + "echo late-done\n";
    SalonRun r = runSalon(script);
    ASSERT_EQ(r.status, 0) << r.stderrText;
    double created = sceneTime(r, "dressupview");
    // Makes sure the early taps were played within the first second; otherwise the missing effects
    // below would prove nothing about blocked input.
    ASSERT_LT(markTime(r, "early-done") - created, 1.0);

    EXPECT_TRUE(effects(between(r, "early", "early-done")).empty());
    auto tree = treeAt(r, "still");
    EXPECT_EQ(tree.byClass("Button", "tag", 3)["actions"], 0);
    // Tag 31 is the first thumbnail of category 3, whose button was tapped early; it stays hidden
    // because that tap did not open the strip.
    EXPECT_EQ(tree.byClass("Button", "tag", 31)["shown"], false);
    EXPECT_EQ(stateAt(r, "still")["dreesup_values"]["Dress"], 0);

    // Input comes back one second after the scene was created.
    bool enabled = false;
    // The run may hold several dispatcher events, so only one that enables input within a
    // millisecond of created + 1.0 counts.
    for (auto& e : r.of("dispatcher"))
        if (e["enabled"] == true && std::abs(e["t"].get<double>() - (created + 1.0)) < 1e-3) enabled = true;
    EXPECT_TRUE(enabled);
    EXPECT_EQ(effects(between(r, "late", "late-done")), std::vector<std::string>{"tap button.mp3"});
}

TEST(DressupScene, TheSettingsPanelOpensInARowAndSharesTheCharacterWithoutTheTools) {
    std::string data = freshDirectory("dressup-share");
    std::string after = freshDirectory("dressup-shot") + "/after.png";
    // The order matters: the reference shot is taken after sharing, before the speaker tap, and
    // the menu tap comes last because it leaves the scene. The closing state command is what
    // lastState() reads at the end.
    std::string script = launchToDressup() + openCategory(3) + "tap 61 958\nwait 1.9\n" + dump("open") +
                         "tap 361 958\nwait 0.3\n" + "shot " + after + "\n" + snapshot("shared") +
                         "tap 261 958\nwait 0.3\n" + snapshot("muted") + "tap 161 958\nwait 0.5\nstate\n";
    SalonOptions options;
    options.data = data;
    SalonRun r = runSalon(script, options);
    ASSERT_EQ(r.status, 0) << r.stderrText;

    // Menu, speaker and share stand to the right of the settings button along y 958.
    auto open = treeAt(r, "open");
    const std::pair<const char*, double> row[] = {
        {"Menu.png", 161}, {"Speaker_On.png", 261}, {"share.png", 361}};
    for (auto [image, x] : row) {
        json item = open.byClass("MenuItemImage", "image", image);
        ASSERT_FALSE(item.empty()) << image;
        EXPECT_NEAR(centre(item).x, x, 1.0) << image;
        EXPECT_NEAR(centre(item).y, 958, 1.0) << image;
    }

    auto java = r.of("java", "method", "ShareImageAndroidJNI");
    ASSERT_EQ(java.size(), 1u);
    EXPECT_EQ(java[0]["arg"], "ScreenShot.png");

    // Afterwards the panels are back and only the open category's strip shows.
    auto shared = treeAt(r, "shared");
    EXPECT_EQ(shared.byClass("Button", "tag", 31)["shown"], true);
    for (int c : {1, 2, 4, 5}) EXPECT_EQ(shared.byClass("Button", "tag", 10 * c + 1)["shown"], false) << c;
    int panels = 0;
    // byClass yields a single node, so the shown panels are counted by walking the whole tree.
    for (const json& n : shared.nodes())
        if (n["image"] == "dressup_panel.png" && n["shown"] == true) ++panels;
    EXPECT_EQ(panels, 2);

    // The picture keeps the background, the character and the category buttons, and leaves
    // out the strip and the settings panel.
    SavedPicture picture(data + "/ScreenShot.png", after);
    ASSERT_TRUE(picture.ok());
    for (int c = 1; c <= 5; ++c) {
        Pt button = layout().category_buttons[c - 1];
        EXPECT_TRUE(picture.keeps(button.x, button.y)) << "category button " << c << " is in the picture";
    }
    // thumbs[2][0] lies in the strip that openCategory(3) left open. A thumbnail of a closed
    // category would say nothing about the strip being left out.
    EXPECT_FALSE(picture.keeps(layout().thumbs[2][0].x, layout().thumbs[2][0].y)) << "no strip";
    EXPECT_FALSE(picture.keeps(61, 958)) << "no settings button";

    EXPECT_EQ(stateAt(r, "muted")["isSound"], 0);
    EXPECT_EQ(r.lastState()["scene"], "loading_add") << "the menu button leaves the activity";
}

TEST(DressupScene, TheSceneTakesOverTheBannerListenerAndSqueezesAboveTheBanner) {
    std::string script = launchToDressup() +
                         "ad-available home yes\nad-banner-height 100\nad-received home\nwait 0.1\n" +
                         dump("banner");
    SalonRun r = runSalon(script);
    ASSERT_EQ(r.status, 0) << r.stderrText;
    double created = sceneTime(r, "dressupview");

    bool listening = false;
    // Matching the scene's creation time to within a millisecond ties the listener to this scene;
    // one set earlier in the run does not count.
    for (auto& e : r.of("ads", "op", "set-listener"))
        if (std::abs(e["t"].get<double>() - created) < 1e-3) listening = true;
    EXPECT_TRUE(listening) << "a new listener is set when the scene is created";
    auto shows = r.of("ads", "op", "show");
    ASSERT_FALSE(shows.empty());
    EXPECT_EQ(shows.back()["name"], "home");

    json layer = treeAt(r, "banner").byClass("dressupview", "path", "/0");
    ASSERT_FALSE(layer.empty());
    // A banner 100 high leaves 924 of 1024, a vertical scale of about 0.9023.
    EXPECT_NEAR(layer["scale_y"].get<double>(), 1.0 - 100.0 / 1024.0, 1e-4);
    const json& box = layer["box"];
    // Bottom plus height is still 1024, so the room is made at the bottom: a layer 1024 high would
    // then span 100 to 1024.
    EXPECT_NEAR(box[1].get<double>() + box[3].get<double>(), 1024, 1e-3) << "the top edge stays";
}
