// Several fingers on the makeup strip, played through the real program: the strip follows the
// finger that drags it, a second finger on a thumbnail meanwhile puts nothing on and sounds
// nothing, and a drag cancelled midway leaves no thumbnail pressed.
#include <gtest/gtest.h>

#include "tests/game/makeup/makeup_play.h"

using namespace makeup_test;

namespace {
std::string at(Pt p) {
    return number(p.x) + " " + number(p.y);
}

TEST(MakeupFingers, ASecondFingerOnAThumbnailWhileTheStripIsDraggedPutsNothingOn) {
    const Layout& l = layout();
    const Pt a = l.thumb[0][8];
    // Down, away from the strip's bottom end where it rests: the content follows the finger.
    const Pt dragged{a.x, a.y - 40};
    // Where the thumbnail above it is once the strip has followed the drag.
    ASSERT_TRUE(l.reachable(0, 7));
    const Pt b{l.thumb[0][7].x, l.thumb[0][7].y - 40};
    Play p;
    p.wait(3.1);  // the strip has scrolled down to where the layout was measured
    p.mark("drag").raw("down " + at(a) + "\nmoveto " + at(dragged) + " 0.2\n");
    // A tap of a second finger on a thumbnail, then a drag of it across the strip.
    p.raw("down " + at(b) + " 1\n").tree("second").raw("up " + at(b) + " 1\n");
    p.raw("down " + at(b) + " 1\nmoveto " + at({b.x, b.y - 100}) + " 0.2 1\n").tree("first");
    p.raw("up " + at({b.x, b.y - 100}) + " 1\n").raw("up " + at(dragged) + "\n").wait(1.0).state("end");
    // A drag cancelled midway, then a tap on the same spot once the strip is back at rest.
    p.raw("down " + at(a) + "\nmoveto " + at(dragged) + " 0.2\ncancel " + at(dragged) + "\n").wait(1.0);
    p.mark("tapped").raw("down " + at(a) + " 3\nup " + at(a) + " 3\n").wait(0.1).state("tapped-state");
    SalonRun r = runSalon(p.script());
    ASSERT_EQ(r.status, 0) << r.stderrText;

    EXPECT_TRUE(scene_trace::boxContains(treeAt(r, "second").thumb(0, 7), b))
        << "the second finger lands on it";
    EXPECT_NEAR(centre(treeAt(r, "first").thumb(0, 8)).y, dragged.y, 0.5)
        << "the strip follows the first finger";
    EXPECT_TRUE(effects(between(r, "drag", "end")).empty());
    EXPECT_EQ(stateAt(r, "end")["mackup_values"]["EyeBall"], 0);
    // The strip rests where the drags left it: another thumbnail lies under the spot now.
    EXPECT_NE(stateAt(r, "tapped-state")["mackup_values"]["EyeBall"], 0)
        << "after the cancel a thumbnail answers another finger";
}

}  // namespace
