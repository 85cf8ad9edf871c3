/*
 * Runs the game on short scripts that make an ad banner available, give it a height and report it
 * received, then measures how the title layer gave way. The scripts ask for `tree` and `state`
 * last, so the answers describe the scene after the change; `titleFit` takes the scale from the
 * first and `lastState` the flags from the second. The banner takes room only while it is both
 * reported received and available. The last test follows the more-games button to the address it
 * opens.
 */
#include <gtest/gtest.h>

#include "tests/support/salon_run.h"

namespace {
// The title layer's vertical scale and the top of its box, from a `tree` dump.
struct Fit {
    double scale = 0, top = 0;
};
// Takes the first main_screen node. `box[1]` is the bottom edge and `box[3]` the height, so their
// sum is the top. Without such a node the test is marked failed and zeros come back, so the caller
// can go on.
Fit titleFit(const SalonRun& r) {
    for (auto& n : r.of("node", "class", "main_screen")) {
        auto box = n["box"];
        return {n["scale_y"].get<double>(), box[1].get<double>() + box[3].get<double>()};
    }
    ADD_FAILURE() << "no main_screen node";
    return {};
}

// A frame 1020 pixels high makes a 102-pixel banner exactly a tenth.
const SalonOptions kFrame{"", {"--frame", "768x1020"}};
}  // namespace

// The script has no `ad-received`, so the banner counts as showing on the bridge's side while the
// scene has not been told.
TEST(BannerFitting, TheSceneKeepsFullHeightUntilTheBannerIsReportedReceived) {
    SalonRun r = runSalon("ad-available home yes\nad-banner-height 102\nwait 0.5\ntree\nstate\n", kFrame);
    EXPECT_DOUBLE_EQ(titleFit(r).scale, 1.0);
    EXPECT_EQ(r.lastState()["adShown"], false);
    EXPECT_EQ(r.lastState()["BridgeClass::isAdShowing"], true);
}

TEST(BannerFitting, ABannerOfATenthSqueezesTheSceneToNineTenthsKeepingItsTopEdge) {
    SalonRun r = runSalon(
        "ad-available home yes\nad-banner-height 102\nad-received home\nwait 0.1\ntree\nstate\n", kFrame);
    Fit f = titleFit(r);
    // 102 of 1020 pixels is a tenth, which leaves 0.9. The top staying at 1024 shows that the room
    // is made at the bottom.
    EXPECT_NEAR(f.scale, 0.9, 1e-6);
    EXPECT_NEAR(f.top, 1024.0, 1e-3);
    EXPECT_EQ(r.lastState()["adShown"], true);
    auto shows = r.of("ads", "op", "show");
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_EQ(shows[0]["name"], "home");
}

TEST(BannerFitting, TheSceneReturnsToFullHeightWhileTheBannerIsUnavailable) {
    SalonRun r = runSalon(
        "ad-available home yes\nad-banner-height 102\nad-received home\nwait 0.1\n"
        "ad-available home no\nwait 0.1\ntree\nstate\n",
        kFrame);
    EXPECT_DOUBLE_EQ(titleFit(r).scale, 1.0);
    // Being received is remembered; it is the lost availability alone that gives the height back.
    EXPECT_EQ(r.lastState()["adShown"], true);
    EXPECT_EQ(r.lastState()["BridgeClass::isAdShowing"], false);
}

// Only the exact name "home" counts, so another placement or a capital letter must neither squeeze
// the scene nor show an ad.
TEST(BannerFitting, ReportsForOtherPlacementsOrOtherLetterCaseChangeNothing) {
    for (const char* name : {"gameover", "rewarded", "Home", "HOME"}) {
        SalonRun r = runSalon(std::string("ad-available home yes\nad-banner-height 102\nad-received ") +
                                  name + "\nwait 0.1\ntree\nstate\n",
                              kFrame);
        EXPECT_DOUBLE_EQ(titleFit(r).scale, 1.0) << name;
        EXPECT_EQ(r.lastState()["adShown"], false) << name;
        EXPECT_TRUE(r.of("ads", "op", "show").empty()) << name;
    }
}

TEST(BannerFitting, AZeroHeightBannerLeavesFullHeight) {
    SalonRun r =
        runSalon("ad-available home yes\nad-banner-height 0\nad-received home\nwait 0.1\ntree\n", kFrame);
    EXPECT_DOUBLE_EQ(titleFit(r).scale, 1.0);
}

TEST(BannerFitting, ABannerHalfTheFrameOrTallerLeavesHalfTheHeightAndSaysSo) {
    struct Case {
        int height;
        double scale;
        bool logged;
    };
    // 510 of 1020 is exactly half and needs no limit, so nothing is logged. 1019 would leave the
    // scene a single pixel row; it is held at half and logged.
    const Case cases[] = {{510, 0.5, false}, {1019, 0.5, true}, {1020, 0.5, true}, {100000, 0.5, true}};
    for (const Case& c : cases) {
        SalonRun r = runSalon("ad-available home yes\nad-banner-height " + std::to_string(c.height) +
                                  "\nad-received home\nwait 0.5\ntree\nstate\n",
                              kFrame);
        ASSERT_EQ(r.status, 0) << r.stderrText;
        EXPECT_NEAR(titleFit(r).scale, c.scale, 1e-6) << c.height;
        EXPECT_EQ(r.lastState()["scene"], "main_screen") << c.height;
        // The script waits half a second after the report, so a message repeated in each frame
        // would be counted many times.
        int clampLines = 0;
        for (const std::string& line : r.logLines())
            if (line.find("banner of " + std::to_string(c.height) + " px") != std::string::npos) ++clampLines;
        EXPECT_EQ(clampLines, c.logged ? 1 : 0) << c.height << ": once, not every frame";
    }
}

TEST(MoreGames, TheStorePageAddressNamesTheDeveloper) {
    // The more-games button sits at (59.53, 858) once it has slid in (after 2 s).
    SalonRun r = runSalon("wait 3\ntap 60 858\nwait 1\n");
    auto urls = r.of("url");
    // One tap opens one address; this also guards the index below.
    ASSERT_EQ(urls.size(), 1u);
    std::string address = urls[0]["address"];
    EXPECT_NE(address.find("/store/apps/developer?id=Brackwyn"), std::string::npos) << address;
}
