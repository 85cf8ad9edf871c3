// Several fingers on a dress-up strip, played through the real program: the strip follows the
// finger that drags it, a second finger on a thumbnail meanwhile puts nothing on and sounds
// nothing, and a drag cancelled midway leaves no thumbnail pressed.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/game/dressup/dressup_script.h"

using namespace dressup_test;

namespace {
std::string at(Pt p) {
    std::ostringstream s;
    s << p.x << " " << p.y;
    return s.str();
}

TEST(DressupFingers, ASecondFingerOnAThumbnailWhileTheStripIsDraggedPutsNothingOn) {
    // Hair: thumbnail 2 is dragged up, away from the top end where the strip rests, so the
    // content follows the finger; thumbnail 3 below it is then 40 points higher.
    const Pt a = layout().thumbs[2][1];
    const Pt dragged{a.x, a.y + 40};
    ASSERT_TRUE(layout().reachable[2][2]);
    const Pt b{layout().thumbs[2][2].x, layout().thumbs[2][2].y + 40};
    std::string script = launchToDressup() + openCategory(3) + "echo drag\ndown " + at(a) + "\nmoveto " +
                         at(dragged) + " 0.2\n";
    // A tap of a second finger on thumbnail 3, then a drag of it across the strip.
    script += "down " + at(b) + " 1\n" + dump("second") + "up " + at(b) + " 1\n";
    script += "down " + at(b) + " 1\nmoveto " + at({b.x, b.y + 100}) + " 0.2 1\n" + dump("first");
    script += "up " + at({b.x, b.y + 100}) + " 1\nup " + at(dragged) + "\nwait 1\n" + snapshot("end");
    // A drag cancelled midway, then a tap of another finger once the strip is at rest.
    script += "down " + at(a) + "\nmoveto " + at({a.x, a.y + 80}) + " 0.2\ncancel " + at({a.x, a.y + 80}) +
              "\nwait 1\necho tapped\ndown " + at(a) + " 2\nup " + at(a) + " 2\nwait 0.1\n" +
              snapshot("tapped-state");
    SalonRun r = runSalon(script);
    ASSERT_EQ(r.status, 0) << r.stderrText;

    EXPECT_TRUE(boxContains(treeAt(r, "second").byClass("Button", "tag", 33), b))
        << "the second finger lands on it";
    EXPECT_NEAR(centre(treeAt(r, "first").byClass("Button", "tag", 32)).y, dragged.y, 0.5)
        << "the strip follows the first finger";
    EXPECT_TRUE(effects(between(r, "drag", "end")).empty());
    int hair = stateAt(r, "end")["dreesup_values"]["Hair"];
    EXPECT_NE(stateAt(r, "tapped-state")["dreesup_values"]["Hair"], hair)
        << "after the cancel a thumbnail answers another finger";
}

}  // namespace
