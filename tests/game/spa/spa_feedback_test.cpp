// The spa's hint arrow and blinking as the player meets them: the arrow shows where a held tool
// must go and bounces there, and however the blinking is restarted one loop runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "tests/game/spa/spa_play.h"

namespace spa_test {
namespace {

constexpr double kHop = 5;  // the arrow's bounce, in layer points

struct HintCase {
    const char* tool;
    int page;
    std::function<Pt()> pick;
    // Where the arrow must point, read from the tree taken while the tool is held.
    std::function<Pt(const Tree&)> target;
};

TEST(SpaFeedback, TheHintArrowBouncesAtTheHeldToolsTargetAndIsParkedOnRelease) {
    const HintCase cases[] = {
        {"left eye mask", 3, leftMaskPick,
         [](const Tree&) {
             return Pt{310, 521};
         }},
        {"right eye mask", 3, rightMaskPick,
         [](const Tree&) {
             return Pt{500, 521};
         }},
        {"pimple remover", 3, [] { return layout().item("pimple_remover_item"); },
         [](const Tree& t) { return at(t.byMember("pimples[0]")); }},
        {"dark-circle remover", 5, [] { return layout().item("dark_remover_item"); },
         [](const Tree&) {
             return Pt{299, 545};
         }},
    };
    for (const HintCase& c : cases) {
        SCOPED_TRACE(c.tool);
        Play p;
        // Held still on the panel: nothing settles, pops or fades meanwhile.
        p.toPage(c.page).down(c.pick()).frames(1).trees("held", 40, 2);
        p.up(c.pick()).frames(1).tree("released").wait(1).tree("later");
        SalonRun r = play(p);
        ASSERT_EQ(r.status, 0) << r.stderrText;

        const Pt target = c.target(treeAt(r, "held0"));
        double low = 1e9, high = -1e9;
        for (int i = 0; i < 40; ++i) {
            const Pt arrow = at(treeAt(r, "held" + std::to_string(i)).byMember("hint_arrow"));
            EXPECT_EQ(arrow.x, target.x) << i;
            EXPECT_NEAR(arrow.y, target.y, kHop + 1e-3) << i;
            low = std::min(low, arrow.y);
            high = std::max(high, arrow.y);
        }
        EXPECT_GT(high - low, kHop / 2) << "it bounces";
        EXPECT_LE(high - low, kHop + 1e-3);
        EXPECT_TRUE(parked(treeAt(r, "released").byMember("hint_arrow")));
        EXPECT_TRUE(parked(treeAt(r, "later").byMember("hint_arrow"))) << "and stays parked";
    }
}

// On page 6 a slice rests on the left eye, and then the powder is picked and released: its
// release starts the blinking although the slice rests there, so a loop runs before each case.
Play& blinkingUnderASlice(Play& p) {
    p.toPage(6).placeSlice("cucumber_item_left", kLeftRest).wait(0.3);
    return p.pick("powder_item").up(layout().item("powder_item")).wait(0.3);
}

TEST(SpaFeedback, EveryWayTheBlinkingRestartsLeavesOneLoop) {
    struct Case {
        const char* how;
        std::function<void(Play&)> restart;
    };
    const Case cases[] = {
        {"a page turn with a slice on an eye", [](Play& p) { blinkingUnderASlice(p).toPage(5); }},
        {"both slices done",
         [](Play& p) {
             p.toPage(6)
                 .placeSlice("cucumber_item_left", kLeftRest)
                 .placeSlice("cucumber_item_right", kRightRest);
             p.wait(0.3).pick("powder_item").up(layout().item("powder_item")).wait(3.3);
         }},
        {"the last slice taken off", [](Play& p) { blinkingUnderASlice(p).tap(kLeftRest).wait(0.4); }},
        // A second finger turns the page while the powder is held; then the powder is released.
        {"the powder released",
         [](Play& p) {
             p.toPage(6).placeSlice("cucumber_item_left", kLeftRest).wait(0.3).pick("powder_item");
             p.down(layout().previous, 1).up(layout().previous, 1).wait(0.9).up({400, 200}).wait(0.3);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Play p;
        c.restart(p);
        p.trees("b", 110, 3);
        SalonRun r = play(p);
        ASSERT_EQ(r.status, 0) << r.stderrText;
        expectOneBlinkLoop(blinking(r, "b", 110));
    }
}

}  // namespace
}  // namespace spa_test
