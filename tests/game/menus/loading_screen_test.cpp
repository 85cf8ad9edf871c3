// The loading screen played through the real program: its five-second timeline, the
// interstitial request, its deafness to taps and the back key, and the banner squeeze.
#include <gtest/gtest.h>

#include "tests/game/menus/menu_trace.h"

TEST(LoadingScreen, AsksForTheInterstitialOnceAtTwoSecondsAndFadesToTheSelectionAtFive) {
    SalonRun r = runSalon(kPlay + "wait 7\nstate\n");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    double start = screenStart(r, "loading_add");
    auto asks = r.of("ads", "name", "gameover");
    std::erase_if(asks, [](const Json& e) { return e["op"] != "show"; });
    ASSERT_EQ(asks.size(), 1u);
    EXPECT_NEAR(asks[0]["t"].get<double>(), start + 2.0, kSlack);

    auto fades = r.of("transition", "to", "level_screen");
    ASSERT_EQ(fades.size(), 1u);
    EXPECT_NEAR(fades[0]["t"].get<double>(), start + 5.0, kSlack);
    EXPECT_EQ(fades[0]["duration"], 1.0);
    EXPECT_EQ(r.lastState()["scene"], "level_screen");
}

TEST(LoadingScreen, TapsAndTheBackKeyChangeNothing) {
    SalonRun r = runSalon(kPlay +
                          "wait 2\necho in\ntap 384 512\ntap 390 137\ntap 384 234\nback\nwait 1\nback\n"
                          "tap 61 958\necho out\nstate\nwait 3\n");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    double in = markTime(r, "in"), out = markTime(r, "out");
    EXPECT_TRUE(between(r, "effect", in, out + kSlack).empty());
    EXPECT_TRUE(between(r, "java", in, out + kSlack).empty());
    EXPECT_TRUE(between(r, "transition", in, out + kSlack).empty());
    EXPECT_EQ(stateAt(r, "out")["scene"], "loading_add");
    auto fades = r.of("transition", "to", "level_screen");
    ASSERT_EQ(fades.size(), 1u);
    EXPECT_NEAR(fades[0]["t"].get<double>(), screenStart(r, "loading_add") + 5.0, kSlack)
        << "on time regardless";
}

TEST(LoadingScreen, ABannerSqueezesTheWholeScreenTowardItsTopEdge) {
    // The title is squeezed too, so its play button is tapped where it is shown.
    // A banner an eighth of the frame's height leaves the layer at 7/8 of its height, top fixed.
    SalonRun r = runSalon(
        "ad-banner-height 128\nad-available home yes\nad-received home\n"
        "wait 4.5\ntap 623 499\nwait 1.5\ntree\n");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    Tree tree = lastTree(r);
    const Json& layer = tree.byClass("loading_add");
    ASSERT_FALSE(layer.empty());
    EXPECT_NEAR(layer["scale_y"].get<double>(), 0.875, 1e-4);
    EXPECT_NEAR(layer["box"][1].get<double>() + layer["box"][3].get<double>(), 1024, 0.01);
    for (const char* cls : {"Label", "ProgressTimer"}) {
        const Json& n = tree.byClass(cls);
        ASSERT_FALSE(n.empty()) << cls;
        double centreY = centre(n).y;
        double designedY = std::string(cls) == "Label" ? 137 : 234;
        EXPECT_NEAR(centreY, 1024 - (1024 - designedY) * 0.875, 0.5) << cls << " moves with the layer";
    }
}

TEST(LoadingScreen, EachFadeLastsSixtyFramesAndTheScreenTimesItselfFromTheFadesStart) {
    // Into the loading screen from the title and from an activity's back key, and out of it.
    SalonRun r = runSalon(kToSpa + "wait 1\nback\nwait 7\n");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    auto fades = r.of("transition");
    ASSERT_EQ(fades.size(), 4u);
    for (const Json& fade : fades) {
        const double start = fade["t"].get<double>();
        auto arrivals = between(r, "scene", start, 1e9);
        ASSERT_FALSE(arrivals.empty());
        EXPECT_EQ(arrivals[0]["class"], fade["to"]);
        EXPECT_NEAR(arrivals[0]["t"].get<double>() - start, 60 * kFrame, 1e-5) << "into " << fade["to"];
    }
    auto asks = r.of("ads", "name", "gameover");
    std::erase_if(asks, [](const Json& e) { return e["op"] != "show"; });
    ASSERT_EQ(asks.size(), 2u);
    for (int visit : {0, 1}) {
        const double start = screenStart(r, "loading_add", size_t(visit));
        EXPECT_NEAR(asks[size_t(visit)]["t"].get<double>() - start, 2.0, 1e-5);
        EXPECT_NEAR(screenStart(r, "level_screen", size_t(visit)) - start, 5.0, 1e-5);
    }
}
