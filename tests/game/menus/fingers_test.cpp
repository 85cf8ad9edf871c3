// Several fingers on the title and the selection screen, played through the real program:
// every finger's touch is tested where it lands, so the first button touched switches input off
// for the second, and a drag held on the carousel does not keep another finger from its arrows.
#include <gtest/gtest.h>

#include "tests/game/menus/menu_trace.h"

TEST(MenuFingers, TwoFingersOnTwoTitleButtonsTheFirstActsAndTheSecondIsLost) {
    struct Case {
        const char* name;
        const char* first;   // X Y of finger 0
        const char* second;  // X Y of finger 1, a frame later
        size_t reviews, urls;
    };
    const Case cases[] = {
        {"rate-us, then more games", "718 968", "59 858", 1, 0},
        {"more games, then rate-us", "59 858", "718 968", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string first = c.first, second = c.second;
        SalonRun r = runSalon("wait 4\ndown " + first + "\ndown " + second + " 1\nup " + second + " 1\nup " +
                              first + "\nwait 1\necho again\ntap " + second + "\nwait 1\n");
        ASSERT_EQ(r.status, 0) << r.stderrText;
        double again = markTime(r, "again");
        auto before = [&](const std::vector<Json>& events) {
            size_t n = 0;
            for (const Json& e : events) n += e["t"].get<double>() < again;
            return n;
        };
        EXPECT_EQ(before(r.of("review", "op", "show")), c.reviews);
        EXPECT_EQ(before(r.of("url")), c.urls);
        EXPECT_EQ(before(r.of("effect", "file", "tap button.mp3")), 1u);
        // Nothing is left pressed: the second button answers a tap once the title listens again.
        EXPECT_EQ(r.of("review", "op", "show").size() + r.of("url").size(), 2u);
    }
}

TEST(MenuFingers, ADragHeldOnTheCarouselLeavesTheArrowsToAnotherFinger) {
    SalonRun r =
        runSalon(kToSelection +
                 "down 384 200\nmoveto 384 300 0.2\necho arrow\ndown 717 512 1\nup 717 512 1\n"
                 "moveto 200 300 0.3\nup 200 300\nwait 1.2\necho moved\nstate\n"
                 // Two fingers on the two arrows: the first moves the carousel, the second
                 // comes while input rests.
                 "down 717 512\ndown 55 512 1\nup 55 512 1\nup 717 512\nwait 1.2\necho both\nstate\n");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    EXPECT_EQ(stateAt(r, "moved")["whichCurrenLevel"], 2);
    EXPECT_EQ(stateAt(r, "both")["whichCurrenLevel"], 3);
    EXPECT_EQ(r.of("effect", "file", "Tap Button.mp3").size(), 2u);
    EXPECT_TRUE(stateAt(r, "both")["dispatcher"].get<bool>()) << "input is back on after the rest";
}
