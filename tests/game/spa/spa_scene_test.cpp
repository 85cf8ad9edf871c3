// The spa scene as built: its members, where they are, what takes touches and when, how it
// follows the banner, and the settings panel's share.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>

#include "engine/backends/software/png_io.h"
#include "tests/game/spa/spa_play.h"
#include "tests/support/pixels.h"

namespace spa_test {
namespace {

// The tests play short scripts in the real program, stop at named marks, and compare the captured
// trees, events and pictures with what is expected. Two tables, expectedMembers and kFaceParts,
// hold the opening layout; expectBuilt checks a tree against both, and the member-name test counts
// the same rows, so a new row changes both kinds of test. expectBuilt runs at two frame sizes
// because members that follow ScaleXY look the same as the others while it is 1. A script is
// complete before it is run, and the exit status is asserted before its trees or events are read.
constexpr double kPark = 1e8;

// How a member is scaled: to the window (sx, sy), tall (sx, sy * ScaleXY), or not checked.
enum class Fit { Window, Tall, Any };

// Rows are filled in field order, so a row that sets a late field must spell out the ones before
// it: previous_arrow names Fit::Window and 1 just to reach its opacity of 150. The defaults
// describe an opaque, visible member at window scale.
struct Expected {
    std::string member;
    double x, y;
    int z;
    Fit fit = Fit::Window;
    // With Fit::Tall the vertical scale is this factor times ScaleXY: 0.9 at a ScaleXY of 0.85
    // gives 0.9 across and 0.765 up.
    double k = 1;  // the factor on both axes
    int opacity = 255;
    std::optional<bool> visible = true;  // none: it changes over time
};

// The list is joined from four groups: 11 fixed members, 22 panel items, 14 tools in hand and 7
// pages, 54 rows in all. Each name may appear once only, because the member-name test adds every
// row to its count.
std::vector<Expected> expectedMembers() {
    std::vector<Expected> e = {
        {"background", 384, 512, 0},
        {"face_overlay", 406, 568, 0, Fit::Tall, 1, 0, false},
        {"tool_panel", 383, 85, 2},
        {"next_arrow", 680, 80, 3},
        {"previous_arrow", 88, 80, 3, Fit::Window, 1, 150},
        {"erase_texture", 384, 512, 1},
        {"brush", 200, 540, -1, Fit::Window, 3},
        {"blink_sprite", 403, 584, 1, Fit::Any, 1, 255, std::nullopt},
        {"collider", kPark, kPark, 555, Fit::Tall, 0.9, 255, false},
        {"complete_particle", 512, 384, 20, Fit::Any},
        {"hint_arrow", kPark, kPark, 15, Fit::Tall, 0.5},
    };
    // Panel items, at their places within their pages.
    const std::vector<Expected> items = {
        {"soap_item", 180, 115, 0, Fit::Tall},
        {"towel_item0", 416, 120, 0, Fit::Tall, 1, 150},
        {"shower_item0", 600, 135, 0, Fit::Tall, 1, 150},
        {"pink_mask_item", 181, 121, 0, Fit::Tall},
        {"pink_stick_item", 200, 124, 0, Fit::Tall},
        {"towel_item1", 416, 120, 0, Fit::Tall, 1, 150},
        {"shower_item1", 610, 135, 0, Fit::Tall, 1, 150},
        {"blue_cream_item", 181, 131, 0, Fit::Tall},
        {"blue_stick_item", 200, 134, 0, Fit::Tall},
        {"towel_item2", 416, 120, 0, Fit::Tall, 1, 150},
        {"shower_item2", 610, 135, 0, Fit::Tall, 1, 150},
        {"dark_plate_item", 247, 119, 0, Fit::Tall},
        {"eye_mask_item_left", 229, 128, 0, Fit::Tall},
        {"eye_mask_item_right", 263, 133, 0, Fit::Tall},
        {"pimple_remover_item", 510, 123, 0, Fit::Tall},
        {"steamer_item", 372, 130, 0, Fit::Tall},
        {"clipper_item", 257, 120, 0, Fit::Tall},
        {"dark_remover_item", 502, 130, 0, Fit::Tall},
        {"powder_item", 200, 140, 0, Fit::Tall},
        {"plate_item", 503, 110, 0, Fit::Tall},
        {"cucumber_item_left", 471, 117, 0, Fit::Tall, 0.4},
        {"cucumber_item_right", 538, 119, 0, Fit::Tall, 0.4},
    };
    // These coordinates are relative to the page that holds the item, so an item on a page waiting
    // off screen still has a small x; the 768 belongs to the page's own row.
    e.insert(e.end(), items.begin(), items.end());
    // The tools as dragged wait off screen; only those that fade in when picked are clear.
    const std::vector<std::tuple<const char*, int, int>> hands = {
        {"hand_soap", 4, 255},          {"hand_shower", 4, 255},
        {"hand_towel", 4, 255},         {"hand_pink_stick", 4, 255},
        {"hand_blue_stick", 4, 255},    {"hand_eye_mask_left", 10, 0},
        {"hand_eye_mask_right", 10, 0}, {"hand_pimple_remover", 10, 255},
        {"hand_steamer", 10, 0},        {"hand_clipper", 10, 255},
        {"hand_dark_remover", 10, 255}, {"hand_cucumber_left", 10, 0},
        {"hand_cucumber_right", 10, 0}, {"hand_spray", 13, 0},
    };
    // A clear tool has opacity 0 but keeps the default visible of true, so the two flags must not
    // be swapped for each other here. Scale is left unchecked for tools in hand.
    for (auto [name, z, opacity] : hands) e.push_back({name, kPark, kPark, z, Fit::Any, 1, opacity});
    // Page 0 starts on screen and the other six all wait at x 768, one window width to the right,
    // on the same spot and not side by side.
    for (int p = 0; p < 7; ++p) e.push_back({indexed("tool_pages", p), p == 0 ? 0.0 : 768.0, 0, 2});
    return e;
}

// The character layer's children, back to front, with their design positions.
struct FacePart {
    std::string member;
    double x, y;
};
// The order of the rows is part of the check: row i must be child i of the character layer. The
// eye white and the eyeball come before the character, so it is drawn over them. These 11 rows
// take the first places; pimples and hairs follow.
const std::vector<FacePart> kFaceParts = {
    {"eye_white", 408, 586},         {"eyeball", 404, 586},   {"character", 385, 512},
    {"dirt_mask", 405, 567},         {"eyebrow", 402, 639},   {"dark_circle_left", 307, 563},
    {"dark_circle_right", 499, 563}, {"eyelash", 407, 592},   {"dirt_right", 504, 562},
    {"dirt_left", 302, 559},         {"dirt_nose", 409, 495},
};

// Scales are compared to within 1e-4. While ScaleXY is 1, Window and Tall expect the same numbers,
// so a wrong Fit in a row shows up only in the phone-size run.
void expectScale(const json& n, Fit fit, double k, double scaleXY) {
    if (fit == Fit::Any) return;
    EXPECT_NEAR(n["scale_x"].get<double>(), k, 1e-4) << n["member"];
    EXPECT_NEAR(n["scale_y"].get<double>(), k * (fit == Fit::Tall ? scaleXY : 1.0), 1e-4) << n["member"];
}

// Everything the scene builds, checked against one tree; `scaleXY` is the run's ScaleXY.
void expectBuilt(const Tree& t, double scaleXY) {
    // Each row is checked on its own, so one wrong member doesn't hide the faults of the next; the
    // scoped trace puts the member's name in the failure.
    for (const Expected& e : expectedMembers()) {
        SCOPED_TRACE(e.member);
        const json& n = t.byMember(e.member);
        // An empty node has no fields to compare, so the row is skipped. That each member is
        // present exactly once is counted in EveryMemberNodeCarriesItsOwnMemberName.
        if (n.empty()) continue;
        EXPECT_NEAR(n["x"].get<double>(), e.x, 1e-3);
        EXPECT_NEAR(n["y"].get<double>(), e.y, 1e-3);
        EXPECT_EQ(n["z"], e.z);
        expectScale(n, e.fit, e.k, scaleXY);
        EXPECT_EQ(n["opacity"], e.opacity);
        // A row without a value, as for the blink sprite, leaves visibility unchecked, since the
        // moment of capture would decide it.
        if (e.visible) {
            EXPECT_EQ(n["visible"], *e.visible);
        }
    }
    EXPECT_EQ(t.byImage("Spa_BG_1.png")["member"], "background");

    // Back to front: each later child is drawn over the earlier ones.
    const json& layer = t.byMember("character_layer");
    // After the 11 fixed parts the arrays are interleaved by index, not listed one array after
    // another: child 11 is pimples[0], 12 is left_hairs[0], 13 is right_hairs[0] and 14 is
    // pimples[1]. Six rounds of three bring the total to 29 children.
    std::vector<std::string> order;
    for (const FacePart& f : kFaceParts) order.push_back(f.member);
    for (int i = 0; i < 6; ++i)
        for (const char* name : {"pimples", "left_hairs", "right_hairs"}) order.push_back(indexed(name, i));
    auto face = t.children(layer.value("path", std::string("?")));
    // The loop below indexes both lists with one counter, so a different count must stop here. The
    // assertion leaves expectBuilt only: the drop, marker and arrow checks further down are then
    // skipped, while the calling test goes on.
    ASSERT_EQ(face.size(), order.size());
    for (size_t i = 0; i < face.size(); ++i) {
        SCOPED_TRACE(order[i]);
        EXPECT_EQ(face[i]["member"], order[i]);
        // Among the 29 children only the left hairs have their own z of 2; the right hairs share 0
        // with the pimples and the fixed parts.
        EXPECT_EQ(face[i]["z"], order[i].starts_with("left_hairs") ? 2 : 0);
        // The fixed parts keep a vertical scale of 1 at any ScaleXY, while pimples and hairs are
        // shortened by it. Index 11 is where the rule changes.
        expectScale(face[i], i < kFaceParts.size() ? Fit::Window : Fit::Tall, 1, scaleXY);
        if (i < kFaceParts.size()) {
            EXPECT_EQ(face[i]["x"], kFaceParts[i].x);
            EXPECT_EQ(face[i]["y"], kFaceParts[i].y);
        }
    }

    // Positions are left out because the drops are already moving when the tree is taken, though
    // still invisible; their one running action is checked instead.
    for (int i = 0; i < 10; ++i) {
        const json& drop = t.byMember(indexed("water_drops", i));
        SCOPED_TRACE(drop.dump());
        EXPECT_EQ(drop["z"], 2);
        EXPECT_FALSE(drop["visible"].get<bool>());
        expectScale(drop, Fit::Tall, 0.8, scaleXY);
        EXPECT_EQ(drop["actions"], 1) << "its endless run down";
    }
    // The markers are checked for depth and scale alone; where they lie on the face is not part of
    // this test.
    for (int i = 0; i < 47; ++i) {
        const json& marker = t.byMember(indexed("hidden_point_sprites", i));
        EXPECT_EQ(marker["z"], -2) << i;
        expectScale(marker, Fit::Tall, 0.8, scaleXY);
    }

    const json& hint = t.byMember("hint_arrow");
    EXPECT_EQ(hint["rotation"], -50.0);
    EXPECT_EQ(hint["actions"], 1) << "it hops without end";
    // The next arrow hangs right of its point, the previous one left of it, both centred on y.
    const json& next = t.byMember("next_arrow");
    // A box is x, y, width, height, so the right edge of the previous arrow is its x plus its
    // width. That edge must be at 88, while the left edge of the next arrow must be at 680.
    const json& previous = t.byMember("previous_arrow");
    EXPECT_NEAR(next["box"][0].get<double>(), 680, 1e-3);
    EXPECT_NEAR(previous["box"][0].get<double>() + previous["box"][2].get<double>(), 88, 1e-3);
    EXPECT_NEAR(centre(next).y, 80, 1e-3);
    EXPECT_NEAR(centre(previous).y, 80, 1e-3);

    const json& texture = t.byMember("erase_texture");
    // The same box is expected in the phone-size run, because boxes are given in window points and
    // not in frame pixels.
    EXPECT_EQ(texture["box"], json::array({0.0, 0.0, 768.0, 1024.0})) << "window-sized";
    EXPECT_EQ(t.byClass("setting_panel")["z"], 1000);
}

// The state is read beside the tree to confirm the ScaleXY that expectBuilt is given; a different
// value would make each Tall row fail for the wrong reason.
TEST(SpaScene, OpensWithEveryMemberInItsPlaceAndTheFaceDrawnInOrder) {
    SalonRun r = play(Play().tree("built").state("built-state"));
    ASSERT_EQ(r.status, 0) << r.stderrText;
    EXPECT_EQ(stateAt(r, "built-state")["ScaleXY"], 1.0);
    expectBuilt(treeAt(r, "built"), 1.0);
}

// The panel and the hand are opposite here: the left mask is plain on the panel and mirrored in
// hand, the right one mirrored on the panel and plain in hand.
TEST(SpaScene, TheLeftCircleTheRightPanelMaskAndTheLeftMaskInHandAreMirrored) {
    SalonRun r = play(Play().tree("built"));
    ASSERT_EQ(r.status, 0) << r.stderrText;
    Tree t = treeAt(r, "built");
    for (auto [member, mirrored] : {std::pair{"dark_circle_left", true},
                                    {"dark_circle_right", false},
                                    {"eye_mask_item_left", false},
                                    {"eye_mask_item_right", true},
                                    {"hand_eye_mask_left", true},
                                    {"hand_eye_mask_right", false}})
        EXPECT_EQ(t.byMember(member)["flip_x"], mirrored) << member;
}

// The positions in the tables stay valid at this size and only the vertical scales change: a water
// drop expects 0.8 across and 0.8 * 0.85 = 0.68 up.
TEST(SpaScene, OnAPhoneFrameSizeTheTallMembersAreShortenedByScaleXY) {
    SalonRun r = play(Play().tree("built").state("built-state"), {"", {"--frame", "640x1136"}});
    ASSERT_EQ(r.status, 0) << r.stderrText;
    EXPECT_NEAR(stateAt(r, "built-state")["ScaleXY"].get<double>(), 0.85, 1e-6);
    expectBuilt(treeAt(r, "built"), 0.85);
}

// The list comes to 145 names: 5 given here, 54 expected members, 11 face parts and 75 array
// elements. The arrays are named in full again because expectedMembers holds no pimples, hairs,
// drops or markers.
TEST(SpaScene, EveryMemberNodeCarriesItsOwnMemberName) {
    SalonRun r = play(Play().tree("built"));
    ASSERT_EQ(r.status, 0) << r.stderrText;
    Tree t = treeAt(r, "built");
    std::vector<std::string> names = {"character_layer", "shower_particle", "pimple_particle",
                                      "steam_particle", "spray_glow"};
    for (const Expected& e : expectedMembers()) names.push_back(e.member);
    for (const FacePart& f : kFaceParts) names.push_back(f.member);
    for (auto [array, size] : {std::pair{"pimples", 6},
                               {"left_hairs", 6},
                               {"right_hairs", 6},
                               {"water_drops", 10},
                               {"hidden_point_sprites", 47}})
        for (int i = 0; i < size; ++i) names.push_back(indexed(array, i));

    // A multiset keeps repeats, so two nodes with one name count as 2 and fail. Comparing the
    // total size afterwards catches a name that is in the tree but in none of the tables.
    std::multiset<std::string> seen;
    for (const json& n : t.nodes())
        if (n.value("member", json()).is_string()) seen.insert(n["member"].get<std::string>());
    for (const std::string& name : names) EXPECT_EQ(seen.count(name), 1u) << name;
    EXPECT_EQ(seen.size(), names.size()) << "no node carries a name that is not a member";
}

// Both trees are one frame apart, so the difference in y is a sixtieth of each drop's speed per
// second.
TEST(SpaScene, TheWaterDropsRunDownEachInItsOwnTimeBetweenOneAndTwoSeconds) {
    SalonRun r = play(Play().tree("a").frames(1).tree("b"));
    ASSERT_EQ(r.status, 0) << r.stderrText;
    Tree a = treeAt(r, "a"), b = treeAt(r, "b");
    std::set<long> speeds;  // points a second, rounded to a hundredth
    for (int i = 0; i < 10; ++i) {
        std::string m = indexed("water_drops", i);
        EXPECT_EQ(a.byMember(m)["x"], b.byMember(m)["x"]) << m;
        double dy = b.byMember(m)["y"].get<double>() - a.byMember(m)["y"].get<double>();
        // The jump back to the top makes y grow, which says nothing about speed, so such a drop is
        // left out of both the range check and the set.
        if (dy > 0) continue;  // it went back to the top in between
        // 30 points over its own duration.
        double seconds = 30 / (-dy * 60);
        EXPECT_GE(seconds, 1.0 - 1e-3) << m;
        EXPECT_LE(seconds, 2.0 + 1e-3) << m;
        speeds.insert(std::lround(-dy * 6000));
    }
    // Five different speeds are enough out of ten, because a drop may have been skipped and two
    // may round to the same hundredth.
    EXPECT_GE(speeds.size(), 5u) << "the drops do not run in step";
}

TEST(SpaScene, TouchesInTheFirstSecondDoNothing) {
    // The scene opens 0.6 s after the card is touched; 0.5 s later it still ignores touches:
    // neither the next arrow nor the soap answers.
    const Pt soap = layout().item("soap_item");
    // The usual opening ends when the scene already takes touches, so this run starts from an
    // empty script and makes its own way to the scene, stopping half a second earlier.
    Play early = Play::empty();
    early.raw("wait 4.6\ntap 623 424\nwait 6.5\ntap 384 512\nwait 1.1\n");
    SalonRun r = runSalon(early.mark("early")
                              .tap(layout().next)
                              .down(soap)
                              .frames(2)
                              .up(soap)
                              .frames(1)
                              .tree("early-tree")
                              .wait(1)
                              .state("late")
                              .script());
    ASSERT_EQ(r.status, 0) << r.stderrText;
    // The extra second before the late mark gives a delayed sound or page turn time to appear in
    // the events.
    auto events = between(r, "early", "late");
    EXPECT_TRUE(effects(events).empty()) << "no tap sound";
    EXPECT_TRUE(ofType(events, "transition").empty());
    Tree t = treeAt(r, "early-tree");
    EXPECT_EQ(t.byMember("tool_pages[0]")["x"], 0.0) << "the page did not turn";
    EXPECT_EQ(t.byMember("hand_soap")["x"], kPark) << "the soap was not picked";
}

// The banner lines are handed to the builder as its opening, so a banner is in place before the
// scene exists. Later changes get a single frame each, which is all the scene may take to follow
// them.
TEST(SpaScene, TheSceneHangsFromTheTopOfTheWindowAndFollowsTheBannerEveryFrame) {
    const std::string banner = "ad-available home yes\nad-banner-height 102\nad-received home\n";
    Play p(banner);
    p.tree("tenth")
        .raw("ad-banner-height 51\n")
        .frames(1)
        .tree("half")
        .raw("ad-available home no\n")
        .frames(1)
        .tree("none");
    SalonRun r = play(p, {"", {"--frame", "768x1020"}});  // 102 pixels: a tenth of the height
    ASSERT_EQ(r.status, 0) << r.stderrText;
    // The factor is one minus the banner's share of the 1020-pixel frame: 102 pixels leave 0.9, 51
    // leave 0.95, and no banner leaves 1.
    for (auto [mark, factor] : {std::pair{"tenth", 0.9}, {"half", 0.95}, {"none", 1.0}}) {
        Tree t = treeAt(r, mark);
        const json& layer = t.byClass("Spa_View");
        EXPECT_NEAR(layer["scale_y"].get<double>(), factor, 1e-5) << mark;
        // Shrunk towards its top edge.
        EXPECT_NEAR(layer["box"][1].get<double>() + layer["box"][3].get<double>(), 1024, 1e-3) << mark;
        // With y counted upwards, a factor of 0.9 gives a height of 921.6 and a bottom edge at
        // 102.4, so the top stays at 1024.
        EXPECT_NEAR(layer["box"][3].get<double>(), 1024 * factor, 1e-3) << mark;
    }
}

// The first shot is taken after the first tap has settled, so it shows the same screen as the
// later one and the two can be compared pixel by pixel.
TEST(SpaPanel, SharingTakesAPictureOfTheFaceWithoutTheToolBarWhileTheScreenKeepsIt) {
    const Layout& l = layout();
    std::string data = freshDirectory("spa-share");
    std::string dir = freshDirectory("spa-shot");
    Play p;
    p.tap({61, 958})
        .wait(2.0)
        .shot(dir + "/before.png")
        .mark("share")
        .tap({61, 658})
        .wait(0.3)
        .shot(dir + "/after.png");
    p.tree("after");
    SalonRun r = play(p, {data, {}});
    ASSERT_EQ(r.status, 0) << r.stderrText;

    // If several matching files are written, the result of the last one counts; with none the flag
    // stays false and the test fails.
    bool saved = false;
    for (const json& e : afterMark(r, "share"))
        if (e["type"] == "file" && e["path"].get<std::string>().ends_with("ScreenShot.png")) saved = e["ok"];
    EXPECT_TRUE(saved);

    auto picture = engine::loadPngCanvas(data + "/ScreenShot.png");
    auto before = engine::loadPngCanvas(dir + "/before.png");
    auto after = engine::loadPngCanvas(dir + "/after.png");
    ASSERT_TRUE(picture && before && after);
    // The pictures are probed at the same window points, which is only meaningful if the shared
    // picture has the size of the screen shot.
    ASSERT_EQ(picture->width, before->width);
    ASSERT_EQ(picture->height, before->height);
    auto pixel = [](const engine::Canvas& c, Pt p) { return pixelAt(c, float(p.x), float(p.y)); };

    // The panel, both arrows and the first page's tools are on screen, not in the picture.
    const std::vector<Pt> toolBar = {{383, 20}, {30, 150}, l.next, l.previous, l.item("soap_item")};
    for (Pt at : toolBar) {
        // Each probe needs a tool-bar colour that differs from what lies behind it; a new point
        // where the two happen to match would fail here though the bar was hidden.
        EXPECT_NE(pixel(*picture, at), pixel(*before, at)) << at.x << ", " << at.y;
        EXPECT_EQ(pixel(*after, at), pixel(*before, at)) << "back on screen: " << at.x << ", " << at.y;
    }
    // Cheeks, nose and chin are in the picture as they are on screen.
    for (Pt face : {Pt{300, 480}, Pt{409, 495}, Pt{500, 470}, Pt{400, 390}})
        EXPECT_EQ(pixel(*picture, face), pixel(*before, face)) << face.x << ", " << face.y;

    // The flags are checked as well as the pixels, since a member could be left hidden at a place
    // that no probe covers.
    Tree t = treeAt(r, "after");
    for (const char* m : {"tool_panel", "next_arrow", "previous_arrow", "tool_pages[0]"})
        EXPECT_TRUE(t.byMember(m)["visible"].get<bool>()) << m;
}

}  // namespace
}  // namespace spa_test
