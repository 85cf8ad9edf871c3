// The spa scene as built: its members, where they are, what takes touches and when.
#include <gtest/gtest.h>

#include "tests/game/spa/spa_play.h"

namespace spa_test {
namespace {

TEST(SpaScene, TouchesInTheFirstSecondDoNothing) {
    // The scene opens 0.6 s after the card is touched; 0.5 s later it still ignores touches.
    SalonRun r = runSalon("wait 4.6\ntap 623 424\nwait 6.5\ntap 384 512\nwait 1.1\necho early\n" +
                          std::string("tap ") + number(layout().next.x) + " " + number(layout().next.y) +
                          "\nwait 1\nstate\n");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    auto early = afterMark(r, "early");
    EXPECT_TRUE(effects(early).empty()) << "no tap sound";
    EXPECT_TRUE(ofType(early, "transition").empty());
}

}  // namespace
}  // namespace spa_test
