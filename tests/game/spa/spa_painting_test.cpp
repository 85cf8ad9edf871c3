// Mask painting as the player sees it: a pick takes a snapshot that looks exactly like the
// face, the tool's path uncovers the mask under it, and once every coverage marker has been
// passed the whole mask shows and the shower opens.
#include <gtest/gtest.h>

#include "engine/backends/software/png_io.h"
#include "tests/game/spa/spa_play.h"
#include "tests/support/pixels.h"

namespace spa_test {
namespace {

// The soap's working area and brush sit 50 points above the finger.
const Pt kSoapOffset{0, 50};

// Face areas inside its outline (the mask's picture reaches past it) and clear of the eyes,
// whose blink runs on its own clock: the cheeks, nose and mouth, and the forehead.
struct Box {
    double x, y, w, h;
};
const Box kCheeks{300, 430, 210, 90};
const Box kForehead{300, 670, 210, 40};

int gapIn(const engine::Canvas& a, const engine::Canvas& b, Box box) {
    return largestGap(a, b, box.x, box.y, box.w, box.h);
}
uint32_t at(const engine::Canvas& c, Pt p) {
    return pixelAt(c, float(p.x), float(p.y));
}

std::optional<engine::Canvas> picture(const std::string& file) {
    auto canvas = engine::loadPngCanvas(file);
    EXPECT_TRUE(canvas) << file;
    return canvas;
}

int markersAt(const Tree& t, int opacity) {
    int n = 0;
    for (int i = 0; i < 47; ++i)
        n += t.byMember("hidden_point_sprites[" + std::to_string(i) + "]")["opacity"] == opacity;
    return n;
}

// A soap stroke across the lower cheeks (finger y 460, brush y 510), lifted so that the hand
// flies off the picture.
Play& strokeAcrossCheeks(Play& p) {
    return p.pick("soap_item").moveTo({300, 460}, 0.1).moveTo({520, 460}, 0.5).up({520, 460}).wait(0.5);
}

TEST(SpaPainting, APickLooksLikeNothingHappenedAndHidesTheCharacterLayerForOneFrame) {
    const std::string dir = freshDirectory("spa-pick");
    Play p;
    p.shot(dir + "/before.png")
        .down(layout().item("soap_item"))
        .tree("pick-frame")
        .frames(1)
        .tree("next-frame")
        .frames(3)
        .shot(dir + "/picked.png");
    SalonRun r = play(p);
    ASSERT_EQ(r.status, 0) << r.stderrText;

    EXPECT_FALSE(treeAt(r, "pick-frame").byMember("character_layer")["visible"].get<bool>())
        << "the snapshot stands in for the layer";
    EXPECT_TRUE(treeAt(r, "next-frame").byMember("character_layer")["visible"].get<bool>());

    auto before = picture(dir + "/before.png"), picked = picture(dir + "/picked.png");
    ASSERT_TRUE(before && picked);
    EXPECT_LE(gapIn(*before, *picked, kCheeks), 2);
    EXPECT_LE(gapIn(*before, *picked, kForehead), 2);
}

TEST(SpaPainting, SoapUncoversTheMaskOnlyAlongItsPathUntilEveryMarkerIsPassedThenAllOfIt) {
    const std::string dir = freshDirectory("spa-soap");
    const Pt brushed{450, 510}, untouched{420, 440};
    Play p;
    strokeAcrossCheeks(p.shot(dir + "/before.png"))
        .tree("stroke")
        .shot(dir + "/stroke.png")
        .mark("rub")
        .paintFace("soap_item", kSoapOffset)
        .tree("finished")
        .mark("lift")
        .up({250, 690})
        .wait(2)
        .tree("rested")
        .shot(dir + "/done.png");
    SalonRun r = play(p);
    ASSERT_EQ(r.status, 0) << r.stderrText;

    Tree stroke = treeAt(r, "stroke");
    EXPECT_EQ(stroke.byMember("face_overlay")["opacity"], 255);
    EXPECT_GT(markersAt(stroke, 150), 0);
    EXPECT_GT(markersAt(stroke, 255), 0) << "the stroke passed only some markers";
    EXPECT_EQ(stroke.byMember("shower_item0")["opacity"], 150);

    auto before = picture(dir + "/before.png"), part = picture(dir + "/stroke.png"),
         done = picture(dir + "/done.png");
    ASSERT_TRUE(before && part && done);
    EXPECT_GT(channelGap(at(*part, brushed), at(*before, brushed)), 40)
        << "the mask shows where the soap passed";
    EXPECT_LT(channelGap(at(*part, brushed), at(*done, brushed)),
              channelGap(at(*part, brushed), at(*before, brushed)))
        << "and looks like the finished mask there";
    EXPECT_LE(channelGap(at(*part, untouched), at(*before, untouched)), 2);
    EXPECT_LE(gapIn(*before, *part, kForehead), 2) << "nowhere else";
    EXPECT_LT(changedShare(*before, *part, kCheeks.x, kCheeks.y, kCheeks.w, kCheeks.h, 20), 0.4);

    // All over but the mouth, which the mask leaves bare.
    EXPECT_GT(changedShare(*before, *done, kCheeks.x, kCheeks.y, kCheeks.w, kCheeks.h, 20), 0.8)
        << "the finished mask shows all over";
    EXPECT_GT(changedShare(*before, *done, kForehead.x, kForehead.y, kForehead.w, kForehead.h, 20), 0.9);

    auto rub = between(r, "rub", "lift");
    EXPECT_EQ(started(rub, "tool_particle.mp3"), 1);
    EXPECT_EQ(praises(rub), 1);
    Tree finished = treeAt(r, "finished");
    EXPECT_EQ(markersAt(finished, 150), 47);
    EXPECT_EQ(finished.byMember("face_overlay")["opacity"], 254);
    EXPECT_EQ(finished.byMember("shower_item0")["opacity"], 255) << "the shower opens";

    // The soap went home when the mask was done; lifting the finger afterwards does nothing.
    auto lift = afterMark(r, "lift");
    EXPECT_TRUE(effects(lift).empty()) << "no tap";
    EXPECT_TRUE(ofType(lift, "dispatcher").empty());
    Tree rested = treeAt(r, "rested");
    EXPECT_EQ(rested.byMember("soap_item")["image"], "Panal_Soap_Fill.png");
    EXPECT_EQ(rested.byMember("hand_soap")["actions"], 0);
    EXPECT_EQ(rested.byMember("hand_soap")["opacity"], 0);
}

TEST(SpaPainting, MovesOfOnePointStampNothingYetCountTheMarkersThePass) {
    const std::string dir = freshDirectory("spa-inch");
    const Pt start{300, 460}, end{520, 460};
    // The finger reaches the start in one move (a stroke), then creeps along the row; each
    // lift sends the soap home so the pictures show the face alone.
    Play p;
    p.pick("soap_item").move(start).up(start).wait(0.5).tree("reached").shot(dir + "/reached.png");
    p.pick("soap_item").move(start).inch(start, end).up(end).wait(0.5).tree("crept").shot(dir + "/crept.png");
    SalonRun r = play(p);
    ASSERT_EQ(r.status, 0) << r.stderrText;

    // The markers on the right cheek's row.
    for (int i : {21, 22, 23}) {
        const std::string m = "hidden_point_sprites[" + std::to_string(i) + "]";
        EXPECT_EQ(treeAt(r, "reached").byMember(m)["opacity"], 255) << m;
        EXPECT_EQ(treeAt(r, "crept").byMember(m)["opacity"], 150) << m;
    }
    auto reached = picture(dir + "/reached.png"), crept = picture(dir + "/crept.png");
    ASSERT_TRUE(reached && crept);
    EXPECT_LE(largestGap(*reached, *crept, 330, 495, 200, 30, 2), 2) << "the row was not erased";
}

TEST(SpaPainting, APageTurnMidMaskTakesThePaintAwayAndTheNextPickStartsAfresh) {
    const std::string dir = freshDirectory("spa-turn");
    Play p;
    strokeAcrossCheeks(p.shot(dir + "/before.png"))
        .toPage(1)
        .toPage(0)
        .tree("back")
        .shot(dir + "/back.png")
        .mark("again")
        .paintFace("soap_item", kSoapOffset)
        .tree("finished");
    SalonRun r = play(p);
    ASSERT_EQ(r.status, 0) << r.stderrText;

    Tree back = treeAt(r, "back");
    EXPECT_FALSE(back.byMember("face_overlay")["visible"].get<bool>());
    EXPECT_EQ(markersAt(back, 255), 47);
    auto before = picture(dir + "/before.png"), after = picture(dir + "/back.png");
    ASSERT_TRUE(before && after);
    EXPECT_LE(gapIn(*before, *after, kCheeks), 2) << "the stroke is gone";

    // A whole new coat is needed and counted: exactly one finish.
    EXPECT_EQ(started(afterMark(r, "again"), "tool_particle.mp3"), 1);
    EXPECT_EQ(markersAt(treeAt(r, "finished"), 150), 47);
}

}  // namespace
}  // namespace spa_test
