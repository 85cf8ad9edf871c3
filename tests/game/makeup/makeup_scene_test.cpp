// The makeup scene as the player meets it: the face and the tool bar it opens with, the arrows
// that page the bar, the tools that choose a strip, the banner, the back key and the settings
// panel's share.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/game/makeup/makeup_play.h"
#include "tests/support/pixels.h"

using namespace makeup_test;

namespace {
constexpr const char* kTap = "tap button.mp3";
constexpr double kParked = 1536;  // x of a tool page not yet slid in

// Counts the switches of touch input, both off and on.
int dispatcherEvents(const std::vector<json>& events) {
    int n = 0;
    for (const json& e : events) n += e["type"] == "dispatcher";
    return n;
}

// The inner container's y: the strip's scroll (its bottom end is 0).
double scroll(const Tree& t, int category) {
    return t.byPath(parentPath(t.thumb(category, 0)["path"]))["y"].get<double>();
}
}  // namespace

TEST(MakeupScene, OpensOnTheFirstPageWithTheFaceDrawnInOrderAndTheEyeColourStripScrollingDown) {
    // The first tree is dumped just after the scene is entered, while the strip is still moving,
    // and the second after more than the three seconds that its scroll takes.
    SalonRun r = runSalon(Play().tree("open").state("open-state").wait(3.5).tree("settled").script());
    ASSERT_EQ(r.status, 0) << r.stderrText;
    ASSERT_FALSE(r.of("scene", "class", "makeupview").empty());
    Tree t = treeAt(r, "open");

    // Back to front: each later sprite is drawn over the earlier ones.
    const char* order[] = {"makeup_eye_white.png",
                           "EyeBall",
                           "makeup_character.png",
                           "EyeShadow",
                           "makeup_eyelinear.png",
                           "EyeLash",
                           "Blush",
                           "Lips",
                           "Necklash",
                           "makeup_eyebrow.png",
                           "Hair",
                           "Earring"};
    auto face = t.children(parentPath(t.byName("Lips")["path"]));
    // Has to stop the test on a mismatch, because the loop below indexes order by the number of
    // children found.
    ASSERT_EQ(face.size(), std::size(order));
    for (size_t i = 0; i < face.size(); ++i) {
        // The sprites that take items are listed by name and the fixed parts of the face by image,
        // so either may match.
        bool named = face[i]["name"] == order[i] || face[i]["image"] == order[i];
        EXPECT_TRUE(named) << i << ": " << face[i];
    }
    for (const char* hidden : {"EyeShadow", "Blush", "Necklash", "Earring"})
        EXPECT_FALSE(shown(t.byName(hidden))) << hidden;
    for (const char* always : {"EyeBall", "EyeLash", "Lips", "Hair"})
        EXPECT_TRUE(shown(t.byName(always))) << always;
    // The members are named in the tree after what points at them.
    const std::pair<const char*, json> members[] = {{"next_arrow", t.byImage("btn_next.png")["path"]},
                                                    {"tool_pages[3]", t.page(3)["path"]},
                                                    {"thumb_buttons[2][4]", t.thumb(2, 4)["path"]}};
    for (const auto& [member, path] : members) EXPECT_EQ(t.byMember(member)["path"], path) << member;

    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(shown(t.strip(c)), c == 0) << "strip " << c;
        // Strip 0 is already open, but its tool has not been tapped, and it is the tap that starts
        // the pulsing.
        EXPECT_EQ(t.tool(c)["actions"], 0) << "no tool pulses at the start, tool " << c;
    }
    // The container's y when its top edge meets the strip's: for a strip 600 high and a container
    // of 1000 it would be -400. The scroll runs from there up to 0, so a value strictly between
    // the two means it is under way.
    double top = t.strip(0)["box"][3].get<double>() -
                 t.byPath(parentPath(t.thumb(0, 0)["path"]))["box"][3].get<double>();
    EXPECT_GT(scroll(t, 0), top) << "the opening scroll has begun";
    EXPECT_LT(scroll(t, 0), 0.0);
    EXPECT_DOUBLE_EQ(scroll(treeAt(r, "settled"), 0), 0.0) << "and reaches the bottom end within 3 s";

    EXPECT_EQ(t.page(0)["x"], 0.0);
    for (int p = 1; p < 4; ++p) EXPECT_EQ(t.page(p)["x"], kParked) << p;
    // An arrow with no page left to turn to is dimmed to 150; one that can turn is at 255.
    EXPECT_EQ(t.byImage("btn_previous.png")["opacity"], 150);
    EXPECT_EQ(t.byImage("btn_next.png")["opacity"], 255);

    auto panels = t.layerChildren("setting_panel");
    ASSERT_EQ(panels.size(), 1u);
    // Well above the item bursts, which sit at 20 in the same layer.
    EXPECT_EQ(panels[0]["z"], 1000);
    json s = stateAt(r, "open-state");
    EXPECT_EQ(s["isMackupArebik"], true);
    EXPECT_EQ(s["isSpa"], false);
    EXPECT_EQ(s["isDressUpArebik"], false);
    EXPECT_EQ(s["how_open"], 1);
    EXPECT_EQ(s["setting_makeupview"], true);
}

TEST(MakeupPaging, TheArrowsAtTheEndsOfTheBarDoNothing) {
    const Layout& l = layout();
    Play p;
    p.mark("first").tap(l.previous).wait(1.1).mark("first-done");
    // Three taps lead to the last page, and the tap between "end" and "end-done" is the one too
    // many.
    p.toPage(3).tree("last").mark("end").tap(l.next).wait(1.1).tree("end-done");
    p.toPage(0).tree("home");
    SalonRun r = runSalon(p.script());
    ASSERT_EQ(r.status, 0) << r.stderrText;

    for (auto [from, to] : {std::pair{"first", "first-done"}, {"end", "end-done"}}) {
        auto events = between(r, from, to);
        EXPECT_TRUE(effects(events).empty()) << from;
        // A tap that turns a page switches input off and on again, so a single dispatcher event
        // here would mean the arrow had acted.
        EXPECT_EQ(dispatcherEvents(events), 0) << from << ": input is not rested";
    }
    Tree last = treeAt(r, "last");
    EXPECT_EQ(last.byImage("btn_next.png")["opacity"], 150);
    EXPECT_EQ(last.byImage("btn_previous.png")["opacity"], 255);
    // Pages already passed wait one screen width to the left.
    for (int page = 0; page < 4; ++page) EXPECT_EQ(last.page(page)["x"], page == 3 ? 0.0 : -768.0) << page;
    Tree end = treeAt(r, "end-done");
    EXPECT_EQ(end.page(3)["x"], 0.0);
    EXPECT_EQ(end.byImage("btn_next.png")["actions"], 0);

    Tree home = treeAt(r, "home");
    EXPECT_EQ(home.byImage("btn_previous.png")["opacity"], 150);
    EXPECT_EQ(home.byImage("btn_next.png")["opacity"], 255);
    // Pages that were shown and slid back out rest at 768, not at the 1536 where they were parked
    // before their first turn.
    for (int page = 0; page < 4; ++page) EXPECT_EQ(home.page(page)["x"], page == 0 ? 0.0 : 768.0) << page;
}

TEST(MakeupPaging, ASecondArrowTapWithinASecondIsLost) {
    const Layout& l = layout();
    Play p;
    // The second tap comes half a second into the rest, and the tree about 1.2 seconds after the
    // first, when input is back on.
    p.mark("turn").tap(l.next).wait(0.5).tap(l.next).wait(0.7).tree("rested");
    SalonRun r = runSalon(p.script());
    ASSERT_EQ(r.status, 0) << r.stderrText;

    auto events = between(r, "turn", "rested");
    // One tap sound for two taps: the second never reached a button.
    EXPECT_EQ(effects(events), std::vector<std::string>{kTap});
    std::vector<json> switches;
    for (const json& e : events)
        if (e["type"] == "dispatcher") switches.push_back(e);
    // Checked before the elements are indexed; a second accepted tap would add its own pair of
    // switches.
    ASSERT_EQ(switches.size(), 2u);
    EXPECT_EQ(switches[0]["enabled"], false);
    EXPECT_EQ(switches[1]["enabled"], true);
    // One frame of slack, because the switch back can only happen on a frame.
    EXPECT_NEAR(switches[1]["t"].get<double>() - switches[0]["t"].get<double>(), 1.0, 1.0 / 60 + 1e-6);

    Tree t = treeAt(r, "rested");
    EXPECT_EQ(t.page(0)["x"], -768.0);
    EXPECT_EQ(t.page(1)["x"], 0.0);
    EXPECT_EQ(t.page(2)["x"], kParked) << "the second tap did not turn on";
}

TEST(MakeupTools, ChoosingAToolHidesTheOldStripScrollsTheNewOneDownAndSetsTheToolPulsing) {
    const Layout& l = layout();
    Play p;
    // The two waits add up to 3.1 seconds, just over the strip's scroll, so "chosen" catches it
    // moving and "scrolled" finds it at rest.
    p.mark("choose").tap(l.tool[1]).wait(0.5).tree("chosen").wait(2.6).tree("scrolled");
    // Taps the tool that is already chosen; a new choice would be heard as a tap sound.
    p.mark("again").tap(l.tool[1]).wait(0.2).mark("again-done");
    p.tap(l.tool[0]).wait(0.2).tree("back");
    SalonRun r = runSalon(p.script());
    ASSERT_EQ(r.status, 0) << r.stderrText;

    EXPECT_EQ(effects(between(r, "choose", "chosen")), std::vector<std::string>{kTap});
    Tree chosen = treeAt(r, "chosen");
    // The tools of the pages off screen that overlap the same spot do not answer.
    for (int c = 0; c < 8; ++c) EXPECT_EQ(shown(chosen.strip(c)), c == 1) << "strip " << c;
    // The margin of a whole unit keeps a strip that has practically arrived from passing as
    // moving.
    EXPECT_LT(scroll(chosen, 1), -1.0) << "still on its way down";
    EXPECT_EQ(chosen.tool(1)["actions"], 1);
    EXPECT_EQ(chosen.tool(0)["actions"], 0);
    EXPECT_DOUBLE_EQ(scroll(treeAt(r, "scrolled"), 1), 0.0);

    EXPECT_TRUE(effects(between(r, "again", "again-done")).empty()) << "the chosen tool does not answer";

    Tree back = treeAt(r, "back");
    EXPECT_TRUE(shown(back.strip(0)));
    EXPECT_FALSE(shown(back.strip(1)));
    // Differs from the opening, where the same strip is shown but its tool stands still.
    EXPECT_EQ(back.tool(0)["actions"], 1) << "the first tool pulses once chosen again";
    EXPECT_EQ(back.tool(1)["actions"], 0);
}

TEST(MakeupScene, ToolsArrowsAndThumbnailsAnswerWhereTheyAreDrawnWhileABannerIsShown) {
    const std::string banner = "ad-available home yes\nad-banner-height 102\nad-received home\n";
    // The banner's 102 of 1020 pixels leave nine tenths of the height, hence the fit of 0.9 below.
    const SalonOptions frame{"", {"--frame", "768x1020"}};  // 102 pixels: a tenth of the height
    // The shared layout() is measured without a banner, so its positions would be off here; this
    // one is measured under the same banner and frame as the run that uses it.
    Layout l = measure(banner, 0.9, frame);
    Play p(l, banner, 0.9);
    // Covers the three kinds of touch: a thumbnail of the opening strip, the arrows that tool(4)
    // needs to reach page 2, and the tool itself with its strip.
    p.tree("fit").thumb(0, 9).tool(4).thumb(4, 8).state("after");
    SalonRun r = runSalon(p.script(), frame);
    ASSERT_EQ(r.status, 0) << r.stderrText;

    EXPECT_NEAR(treeAt(r, "fit").scene()["scale_y"].get<double>(), 0.9, 1e-6);
    json s = stateAt(r, "after");
    // Items 9 and 8 are stored as 10 and 9, so each tap hit exactly the thumbnail it was aimed at.
    EXPECT_EQ(s["mackup_values"]["EyeBall"], 10);
    EXPECT_EQ(s["mackup_values"]["Lips"], 9);
}

TEST(MakeupScene, TheBackKeyIsIgnoredForTwoSecondsAndThenLeadsThroughTheLoadingScreen) {
    Play p;
    // The first key comes right after the scene is entered. The waits of 1.0 and 1.2 seconds put
    // the second one past the two-second limit.
    p.mark("early").raw("back\n").wait(1.0).mark("late").wait(1.2).raw("back\n").wait(1.2).state("left");
    SalonRun r = runSalon(p.script());
    ASSERT_EQ(r.status, 0) << r.stderrText;

    for (const json& e : between(r, "early", "late")) EXPECT_NE(e["type"], "transition") << e;
    std::vector<json> fades;
    for (const json& e : afterMark(r, "late"))
        if (e["type"] == "transition") fades.push_back(e);
    // The run ends 1.2 seconds after the key, well before the loading screen's own fade at five
    // seconds could add another.
    ASSERT_EQ(fades.size(), 1u);
    EXPECT_EQ(fades[0]["to"], "loading_add");
    EXPECT_EQ(fades[0]["duration"], 1.0);
}

TEST(MakeupPanel, SharingTakesAPictureWithoutTheToolsOrThePanelAndShowsTheToolsAgain) {
    const Layout& l = layout();
    std::string data = freshDirectory("makeup-share");
    // The reference picture goes to a directory of its own, apart from the data directory where
    // the program saves ScreenShot.png.
    std::string before = freshDirectory("makeup-shot") + "/before.png";
    Play p;
    // Opens the panel and gives it two seconds, so that the reference shot shows the tools and the
    // open panel just before the share button is tapped.
    p.tap({61, 958})
        .wait(2.0)
        .raw("shot " + before + "\n")
        .mark("share")
        .tap({61, 658})
        .wait(0.3)
        .tree("after");
    SalonRun r = runSalon(p.script(), {data, {}});
    ASSERT_EQ(r.status, 0) << r.stderrText;

    bool saved = false;
    for (const json& e : afterMark(r, "share"))
        if (e["type"] == "file" && e["path"].get<std::string>().ends_with("ScreenShot.png")) saved = e["ok"];
    EXPECT_TRUE(saved);
    EXPECT_FALSE(r.of("java", "method", "ShareImageAndroidJNI").empty());

    // Compares the shared picture with the reference taken while the controls were on screen.
    SavedPicture shot(data + "/ScreenShot.png", before);
    ASSERT_TRUE(shot.ok());
    // The tools, the thumbnails and the panel's buttons are on screen but not in the picture.
    for (Pt hidden : {l.tool[0], l.tool[1], l.thumb[0][9], Pt{61, 958}, Pt{61, 658}})
        EXPECT_FALSE(shot.keeps(hidden.x, hidden.y)) << hidden.x << ", " << hidden.y;

    Tree t = treeAt(r, "after");
    EXPECT_TRUE(shown(t.byImage("makeup_side_panel.png")));
    // Reads the page's own flag, as three of the four pages are off screen at this point.
    for (int page = 0; page < 4; ++page) EXPECT_TRUE(t.page(page)["visible"].get<bool>()) << page;
    // Bringing the tools back must not reveal the strips that were hidden before the share.
    for (int c = 0; c < 8; ++c) EXPECT_EQ(shown(t.strip(c)), c == 0) << "strip " << c;
}
