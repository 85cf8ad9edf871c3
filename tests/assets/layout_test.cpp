// The pack's pictures line up when placed where the game places them: the character's eyes,
// makeup, dirt and stray hairs sit on her face, the masks cover the face, and the tools in
// hand have their tips where the game's collider works. Positions are the game's sprite
// centres in the 768 x 1024 design.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/assets/pack_files.h"

namespace {

using namespace asset_test;

// A picture with its centre at (x, y) in design points, y counting upwards. inkBox does not apply
// `mirrored`, so measure only unmirrored pictures with it.
struct Placed {
    std::string file;
    double x, y;
    bool mirrored = false;
};

// Layers are drawn in list order, the first at the back. Without `filled` the ground colour is
// ignored and the scene's alpha tells where the layers have ink. A picture that does not load
// fails the test, but the rest are still drawn.
Scene compose(const std::vector<Placed>& layers, uint32_t ground = 0, bool filled = false) {
    Scene scene;
    if (filled) scene.fill(ground);
    for (const Placed& p : layers)
        EXPECT_TRUE(scene.add(p.file, p.x, p.y, p.mirrored)) << p.file << " does not load";
    return scene;
}

// Where a placed picture has ink, in design coordinates: [x0, x1) x [y0, y1).
struct Box {
    int x0, y0, x1, y1;
};
// Turns ink measured in picture rows, which count down, into design points, which count up. A 100
// x 60 picture centred at (200, 300) has its left edge at 150 and its top at 330; ink in columns
// 10 to 89 and rows 5 to 54 gives x 160 to 240 and y 276 to 326, the ends excluded.
Box inkBox(const Placed& p) {
    const Surface s = loadPicture(p.file);
    // A picture that is missing or has no ink gives an inside-out box: loops over it run zero
    // times, and callers recognise it by x0 not being below x1.
    if (!ok(s)) return {768, 1024, 0, 0};
    const InkExtent e = inkExtent(s);
    if (e.x0 >= e.x1) return {768, 1024, 0, 0};
    const double left = p.x - width(s) / 2.0, top = p.y + height(s) / 2.0;
    return {int(left + e.x0), int(top - (e.y1 - 1)), int(left + (e.x1 - 1)) + 1, int(top - e.y0) + 1};
}

// Pixels of `layer` (drawn alone) with ink where `base` is not opaque.
int inkOffBase(const Placed& layer, const Scene& base) {
    const Scene alone = compose({layer});
    int off = 0;
    for (int y = 0; y < 1024; ++y) {
        for (int x = 0; x < 768; ++x) {
            // Soft edges with alpha up to 128 do not count as ink, and a base of 250 or more
            // passes as opaque, so smoothing at the outlines does not add to the count.
            if (alpha(alone.at(x, y)) > 128 && alpha(base.at(x, y)) < 250) ++off;
        }
    }
    return off;
}

// The three layers are drawn in this order, back to front: the body comes last and the eyes are
// seen through its holes. `scene` is only a label for failure messages.
struct Face {
    const char* scene;
    Placed whites, irises, body;
};

// Other tests take rows by number: 0 for the spa, 1 for makeup and 3 for dress-up. Add new rows at
// the end, or those numbers must change too.
const Face kFaces[] = {
    {"spa",
     {"makeup_eye_white.png", 408, 586},
     {"Spa_Char2_Ball2.png", 404, 586},
     {"spa_body.png", 385, 512}},
    {"makeup",
     {"makeup_eye_white.png", 395, 575},
     {"makeup_eyeball.png", 398, 574},
     {"makeup_character.png", 378, 501}},
    {"makeup, eye colour 6",
     {"makeup_eye_white.png", 395, 575},
     {"Mackup_0_6.png", 398, 574},
     {"makeup_character.png", 378, 501}},
    {"dress-up",
     {"dressup_character_eyeback.png", 388.99, 877.4},
     {"dressup_eyeball.png", 388.99, 876.4},
     {"dressup_character_1.png", 385, 519}},
    {"dress-up, eye colour 6",
     {"dressup_character_eyeback.png", 388.99, 877.4},
     {"dressup_use_eyeball_6.png", 388.99, 876.4},
     {"dressup_character_1.png", 385, 519}},
};

// Draws each face twice over magenta, with and without the irises. Magenta still showing is a hole
// that the whites leave open, and a pixel that differs between the two scenes is a visible piece
// of iris.
TEST(FaceLayout, TheEyeWhitesFillTheEyeHolesAndBothIrisesShowThroughThem) {
    constexpr uint32_t kMagenta = 0xff00ff;
    for (const Face& f : kFaces) {
        const Box eyes = inkBox(f.irises);
        // Without ink the loops below would look at nothing and the hole count would pass
        // untested, so the test stops here.
        ASSERT_LT(eyes.x0, eyes.x1) << f.scene << ": " << f.irises.file << " has no ink";
        const Scene withoutIrises = compose({f.whites, f.body}, kMagenta, true);
        const Scene withIrises = compose({f.whites, f.irises, f.body}, kMagenta, true);
        int holes = 0, leftIris = 0, rightIris = 0;
        // One picture holds both irises, so the middle of its ink box divides them. For a box from
        // 300 to 500 the middle is 400: a changed pixel at x 399 counts as left, one at 400 as
        // right.
        const int middle = (eyes.x0 + eyes.x1) / 2;
        for (int y = eyes.y0; y < eyes.y1; ++y) {
            for (int x = eyes.x0; x < eyes.x1; ++x) {
                // Counted in the scene without irises, so an iris cannot hide a gap in the whites
                // behind it. The mask drops the top byte and compares the colour alone.
                if ((withoutIrises.at(x, y) & 0xffffff) == kMagenta) ++holes;
                if (withIrises.at(x, y) != withoutIrises.at(x, y)) ++(x < middle ? leftIris : rightIris);
            }
        }
        EXPECT_EQ(holes, 0) << f.scene << ": the background shows through the eyes";
        // Each eye has its own count, so one clearly visible iris cannot make up for a hidden one.
        EXPECT_GT(leftIris, 30) << f.scene << ": the left iris is hidden";
        EXPECT_GT(rightIris, 30) << f.scene << ": the right iris is hidden";
    }
}

// The two scenes differ only in the irises beneath the closed lids, so a single differing pixel
// anywhere means that an iris shows past the blink picture.
TEST(FaceLayout, TheSpaBlinkHidesTheOpenEyesEntirely) {
    const Placed blink{"character_eye_blink_1.png", 403, 584};
    const Placed lashes{"Spa_Char2_Lash2.png", 407, 592};
    const Face& spa = kFaces[0];
    const Scene open = compose({spa.whites, spa.irises, spa.body, lashes, blink});
    const Scene noIrises = compose({spa.whites, spa.body, lashes, blink});
    int seen = 0;
    for (int y = 0; y < 1024; ++y) {
        for (int x = 0; x < 768; ++x) seen += open.at(x, y) != noIrises.at(x, y);
    }
    EXPECT_EQ(seen, 0) << "irises show through the closed eyes";
}

// Every makeup or dirt layer lands on the face (or the body under it), never beside it.
TEST(FaceLayout, MakeupDirtAndJewelleryLayersLieOnTheCharacter) {
    // The base is what the layers must lie on. Each layer is tested against it alone, so one layer
    // cannot serve as support for another.
    struct Case {
        const char* scene;
        std::vector<Placed> base;
        std::vector<Placed> layers;
    };
    std::vector<Case> cases;
    const Face& spa = kFaces[0];
    cases.push_back({"spa",
                     {spa.whites, spa.body},
                     {{"Char_Mask_Durt.png", 405, 567},
                      {"Spa_Char1_Brow2.png", 402, 639},
                      {"Char_Black_CircleL.png", 307, 563, true},
                      {"Char_Black_CircleL.png", 499, 563},
                      {"Spa_Char2_Lash2.png", 407, 592},
                      {"Char_DirtR.png", 504, 562},
                      {"Char_DirtL.png", 302, 559},
                      {"Char_DirtNose.png", 409, 495},
                      {"character_eye_blink_1.png", 403, 584}}});
    const Face& makeup = kFaces[1];
    Case m{"makeup",
           {makeup.whites, makeup.body},
           {{"makeup_eyelinear.png", 397, 580},
            {"makeup_eyelash.png", 398, 585},
            {"makeup_eyebrow.png", 402, 627},
            {"Mackup_4_11.png", 400, 423}}};
    const Face& dress = kFaces[3];
    // The default dress is part of this base, so jewellery lying on the dress counts as being on
    // the character.
    Case d{"dress-up",
           {dress.whites, dress.body, {"dressup_Default_dress.png", 393, 434}},
           {{"dressup_character_eyebrow.png", 389.99, 888.38},
            {"dressup_lip.png", 387.99, 836.47},
            {"dressup_use_eyelash.png", 387.99, 878.4}}};
    for (int n = 1; n <= 10; ++n) {
        const std::string k = std::to_string(n);
        // All ten variants of a category share one position. For n = 1 the first entry tests
        // Mackup_1_1.png at (400, 597).
        for (const auto& [category, at] : std::vector<std::pair<int, std::pair<double, double>>>{
                 {1, {400, 597}}, {2, {398, 585}}, {3, {409, 473}}, {4, {400, 423}}, {6, {410, 137}}}) {
            m.layers.push_back(
                {"Mackup_" + std::to_string(category) + "_" + k + ".png", at.first, at.second});
        }
        d.layers.push_back({"dressup_use_eyeshadow_" + k + ".png", 387.99, 880.39});
        d.layers.push_back({"dressup_use_eyelash_" + k + ".png", 387.99, 878.4});
        d.layers.push_back({"dressup_use_lips_" + k + ".png", 387.99, 836.47});
        d.layers.push_back({"dressup_use_blush_" + k + ".png", 386, 845.45});
        d.layers.push_back({"dressup_use_necklash_" + k + ".png", 391.99, 758.59});
    }
    // push_back stores a copy, so both cases are added only after the loop has given them their
    // numbered layers.
    cases.push_back(m);
    cases.push_back(d);
    for (const Case& c : cases) {
        const Scene base = compose(c.base);
        for (const Placed& layer : c.layers) {
            // Up to 20 stray pixels are allowed for each layer; the 21st fails it.
            EXPECT_LE(inkOffBase(layer, base), 20)
                << c.scene << ": " << layer.file << " spills off the character";
        }
    }
}

// Pimples and drops are tested by their centre pixel alone, which must be fully opaque. A hair is
// tested by its whole ink box, since its centre need not touch the brow.
TEST(FaceLayout, TheSpaPimplesAndWaterDropsSitOnTheSkinAndEachStrayHairOnItsBrow) {
    const Scene body = compose({kFaces[0].whites, kFaces[0].body});
    const std::vector<std::pair<int, int>> spots{{363, 695}, {431, 664}, {315, 481}, {408, 384},
                                                 {472, 513}, {531, 469},  // pimples
                                                 {491, 431}, {345, 693}, {274, 509}, {534, 510},
                                                 {342, 496}, {402, 640}, {448, 717}, {317, 429},  // drops
                                                 {469, 519}, {408, 382}};
    for (const auto& [x, y] : spots)
        EXPECT_EQ(alpha(body.at(x, y)), 255) << "(" << x << ", " << y << ") is off the face";

    const Scene brows = compose({{"Spa_Char1_Brow2.png", 402, 639}});
    // The order is tied to the file names: hairs[0][0] belongs to EyeBro_Cut_L1.png and
    // hairs[1][5] to EyeBro_Cut_R6.png, so reordering the points would test the wrong pictures.
    const std::vector<std::pair<int, int>> hairs[2] = {
        {{363, 642}, {348, 650}, {330, 657}, {310, 656}, {290, 656}, {276, 650}},
        {{441, 644}, {457, 654}, {475, 663}, {500, 661}, {524, 661}, {534, 656}}};
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < 6; ++i) {
            const std::string file =
                std::string("EyeBro_Cut_") + (side ? "R" : "L") + std::to_string(i + 1) + ".png";
            const Box hair =
                inkBox({file, double(hairs[side][size_t(i)].first), double(hairs[side][size_t(i)].second)});
            // One solid brow pixel inside the hair's box is enough, and both loops stop there. A
            // hair picture without ink has an empty box, so the flag stays false and the check
            // fails.
            bool onBrow = false;
            for (int y = hair.y0; y < hair.y1 && !onBrow; ++y) {
                for (int x = hair.x0; x < hair.x1 && !onBrow; ++x) onBrow = alpha(brows.at(x, y)) > 200;
            }
            EXPECT_TRUE(onBrow) << file << " floats off its brow";
        }
    }
}

// The 47 points the game counts to decide that a mask covers the whole face.
TEST(FaceLayout, EveryFaceMaskCoversEveryCoveragePoint) {
    const std::vector<std::pair<int, int>> points{
        {283, 682}, {316, 706}, {350, 722}, {388, 724}, {427, 721}, {463, 713}, {498, 704}, {334, 674},
        {373, 688}, {413, 686}, {451, 676}, {386, 652}, {403, 616}, {523, 680}, {400, 580}, {400, 543},
        {400, 513}, {263, 539}, {294, 530}, {328, 530}, {361, 532}, {445, 535}, {477, 532}, {510, 533},
        {541, 542}, {544, 506}, {529, 471}, {509, 501}, {475, 494}, {507, 448}, {480, 459}, {449, 485},
        {487, 416}, {465, 398}, {440, 382}, {405, 380}, {372, 387}, {345, 407}, {324, 431}, {304, 452},
        {279, 482}, {277, 509}, {311, 502}, {350, 502}, {417, 646}, {327, 469}, {362, 472}};
    // Each mask is drawn alone on an empty scene, so the alpha read at a point is the mask's own.
    // It must be at least 200 at every point.
    for (const char* mask : {"Char_Mask_Sop2.png", "Char_Green_Pink2.png", "Char_Mask_Blue2.png"}) {
        const Scene scene = compose({{mask, 406, 568}});
        for (const auto& [x, y] : points)
            EXPECT_GE(alpha(scene.at(x, y)), 200) << mask << " leaves (" << x << ", " << y << ") bare";
    }
}

// Offsets from the picture's centre (y up) where the game's collider or particles work.
TEST(ToolLayout, ToolsInHandHaveTheirWorkingTipWhereTheGameWorksWithThem) {
    // dy counts upwards whichever origin is used, while picture rows count down, so the test has
    // to flip it.
    struct Tip {
        const char* file;
        double dx, dy;
        bool fromCorner;  // offset from the bottom-left corner instead of the centre
    };
    const Tip tips[] = {
        {"Use_Pimple_Remover.png", -93, 30, false}, {"Use_EyeClipper2_1.png", -80, 0, false},
        {"Use_EyeClipper2_2.png", -80, 0, false},   {"Panal_BlackCircle_Remover.png", -90, 10, false},
        {"Panal_Pink_Stick.png", -20, 50, false},   {"Panal_Blue_Stick.png", -20, 50, false},
        {"Use_steamer.png", 71, 181, true},         {"Use_shower.png", 5, 180, true},
    };
    for (const Tip& t : tips) {
        const Surface s = loadPicture(t.file);
        ASSERT_TRUE(ok(s)) << t.file;
        // For a 200 x 100 picture, the offset (-93, 30) from the centre means column 7, row 20.
        // Measured from the bottom-left corner, (5, 180) in a picture 300 tall means column 5, row
        // 120.
        const double cx = t.fromCorner ? t.dx : width(s) / 2.0 + t.dx;
        const double cy = t.fromCorner ? height(s) - t.dy : height(s) / 2.0 - t.dy;
        bool ink = false;
        // Searches a square of 25 x 25 pixels around the tip for one that is more than half
        // opaque, so the art may be about 12 pixels off the exact point.
        for (int y = int(cy) - 12; y <= int(cy) + 12 && !ink; ++y) {
            for (int x = int(cx) - 12; x <= int(cx) + 12 && !ink; ++x) {
                // A tip close to the edge has part of its square outside the picture; those pixels
                // are skipped before they are read.
                if (x >= 0 && y >= 0 && x < width(s) && y < height(s)) ink = alpha(pixel(s, x, y)) > 128;
            }
        }
        EXPECT_TRUE(ink) << t.file << " has nothing at its working point";
    }
}

// The thumbnail strips as the scenes lay them out (design points): each strip is a window of
// `viewWidth` x `viewHeight` with its bottom-left corner at (left, bottom), its thumbnails
// stacked from the top of their container, their centres at `centreX`.
struct Strip {
    std::string name;
    std::vector<std::string> thumbnails;
    double left = 0, bottom = 0, viewWidth = 0, viewHeight = 0, centreX = 0;
    Placed panel;
};

// Builds eight makeup strips and five dress-up strips. The sizes that depend on the art are read
// from each strip's first thumbnail, so new pictures change the expected layout too.
std::vector<Strip> thumbnailStrips() {
    std::vector<Strip> strips;
    auto files = [](const std::string& prefix) {
        std::vector<std::string> out;
        for (int n = 1; n <= 10; ++n) out.push_back(prefix + std::to_string(n) + ".png");
        return out;
    };
    // Makeup: the strip is as wide as its first thumbnail and 600 tall, at y 270; each
    // thumbnail stands at half its width.
    const double makeupLeft[8] = {640, 630, 615, 610, 650, 630, 600, 635};
    for (int i = 0; i < 8; ++i) {
        Strip s{.name = "makeup strip " + std::to_string(i),
                .thumbnails = files("Makeup_Thumb_" + std::to_string(i + 1) + "_"),
                .left = makeupLeft[i],
                .bottom = 270,
                .viewHeight = 600,
                .panel = {"makeup_side_panel.png", 690, 580}};
        // Must be set before centreX, which uses it. A first thumbnail 100 wide at left 640 gives
        // a window from 640 to 740 with its thumbnails centred on 690.
        s.viewWidth = width(loadPicture(s.thumbnails[0]));
        s.centreX = s.left + s.viewWidth / 2;
        strips.push_back(s);
    }
    // Dress-up: twice as wide as the first thumbnail and 720 tall, at (620, 110); every
    // thumbnail stands 70 in.
    for (const char* category : {"dress", "shoes", "hair", "necklash", "earring"}) {
        Strip s{.name = std::string("dress-up ") + category,
                .thumbnails = files(std::string("dressup_panel_") + category + "_"),
                .left = 620,
                .bottom = 110,
                .viewHeight = 720,
                .centreX = 690,
                .panel = {"dressup_panel.png", 686, 471}};
        // The centre stays at 690 whatever the width. A first thumbnail 70 wide gives a window
        // from 620 to 760, with the centre exactly in its middle.
        s.viewWidth = 2 * width(loadPicture(s.thumbnails[0]));
        strips.push_back(s);
    }
    return strips;
}

// Whether thumbnails from one end of the stack, one after another, fill exactly `length`.
template <class It>
bool fillsExactly(It first, It last, double length) {
    double filled = 0;
    // Adding stops once the length is reached or passed. Five heights of 120 fill 600 exactly;
    // heights of 250 go from 500 to 750 and fail, and a stack that is too short fails as well.
    for (; first != last && filled < length; ++first) filled += *first;
    return filled == length;
}

// Tries each thumbnail at the two ends of its way through the window, then checks that whole
// thumbnails fill the window when the strip is scrolled to either end.
TEST(StripLayout, EveryThumbnailStripLiesOnItsPanelAndShowsWholeThumbnailsAtEitherEnd) {
    for (const Strip& strip : thumbnailStrips()) {
        SCOPED_TRACE(strip.name);
        const Scene panel = compose({strip.panel});
        const double top = strip.bottom + strip.viewHeight;
        std::vector<double> heights;
        for (const std::string& file : strip.thumbnails) {
            const Surface picture = loadPicture(file);
            ASSERT_TRUE(ok(picture)) << file;
            const double h = height(picture);
            heights.push_back(h);
            // Scrolled through the window, a thumbnail stands anywhere from its top to its bottom.
            for (double y : {top - h / 2, strip.bottom + h / 2}) {
                // With a top at 870, a bottom at 270 and a thumbnail 120 tall, the centres tried
                // are 810 and 330. On a convex panel these two ends also vouch for every position
                // between them. Box ends are exclusive, so the corners read below are one pixel
                // inside x1 and y1.
                const Box ink = inkBox({file, strip.centreX, y});
                ASSERT_LT(ink.x0, ink.x1) << file << " has no ink";
                EXPECT_GE(ink.x0, strip.left) << file << " is cut at the strip's left edge";
                EXPECT_LE(ink.x1, strip.left + strip.viewWidth)
                    << file << " is cut at the strip's right edge";
                // The panel is convex: a box whose corners lie on it lies on it whole.
                for (const auto& [x, cornerY] : {std::pair{ink.x0, ink.y0},
                                                 {ink.x1 - 1, ink.y0},
                                                 {ink.x0, ink.y1 - 1},
                                                 {ink.x1 - 1, ink.y1 - 1}})
                    EXPECT_EQ(alpha(panel.at(x, cornerY)), 255)
                        << file << " reaches off the panel at (" << x << ", " << cornerY << ")";
            }
        }
        EXPECT_TRUE(fillsExactly(heights.begin(), heights.end(), strip.viewHeight))
            << "at the top the last thumbnail in view is cut";
        // Scrolled to the bottom, the window is filled from the last thumbnail upwards, so the
        // heights are added in reverse. With unequal heights one end can fit while the other does
        // not.
        EXPECT_TRUE(fillsExactly(heights.rbegin(), heights.rend(), strip.viewHeight))
            << "at the bottom the first thumbnail in view is cut";
    }
}

}  // namespace
