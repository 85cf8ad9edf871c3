// The spa: the dirty face close-up and its details, the three face masks, and every tool on
// the tool bar and in hand. Tools in hand are drawn so that their working tip sits where the
// game puts its collider relative to the sprite's centre (the offsets are noted by each).
#include <cmath>
#include <numbers>
#include <string>

#include "assets/generator/figure.h"
#include "assets/generator/pack.h"
#include "assets/generator/scenes.h"
#include "assets/generator/ui.h"

namespace gen {

namespace {

constexpr double kPi = std::numbers::pi;

// Draws a unit circle under a scale of rx by ry, so one round gradient becomes an ellipse that
// fades to nothing at its edge. An alpha of 0.34 has dropped to 0.204 at six tenths of the radius.
// Neither radius may be zero, because cairo rejects a scale that cannot be inverted.
void softSpot(cairo_t* cr, Point c, double rx, double ry, Rgba colour) {
    cairo_save(cr);
    cairo_translate(cr, c.x, c.y);
    cairo_scale(cr, rx, ry);
    radialSource(cr, {0, 0}, 1,
                 {{0, colour}, {0.6, colour.withAlpha(colour.a * 0.6)}, {1, colour.withAlpha(0)}});
    circlePath(cr, {0, 0}, 1);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Everything drawn inside `body` lands on the face only, never over the eyes.
void onSkinOnly(cairo_t* cr, const Head& h, const std::function<void()>& body) {
    cairo_save(cr);
    // The face outline and both eyes go into one path. Under the even-odd rule a point inside an
    // eye is enclosed twice, so it counts as outside and the clip leaves the eyes out.
    facePath(cr, h, 4);
    for (int side : kSides) eyePath(cr, h, side, 3);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr);
    // The clip keeps the shape it was made with, so the normal rule can come back before body
    // fills shapes of its own. The restore after body lifts the clip again.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    body();
    cairo_restore(cr);
}

void spaBackground(cairo_t* cr) {
    cairo_rectangle(cr, 0, 0, 768, 1024);
    // The gradient starts at y 1024, the top of the picture, since y grows upward here as it does
    // in the scene tables.
    linearSource(cr, {0, 1024}, {0, 0}, {{0, hex(0xbff0ec)}, {0.6, hex(0xe6fbf7)}, {1, hex(0xa6dcd6)}});
    cairo_fill(cr);
    for (int row = 0; row < 6; ++row) {
        for (int col = 0; col < 7; ++col) {
            // Tiles of 112 by 54 on a step of 120 by 62 leave gaps of 8. Odd rows shift by half a
            // step, so row 1 starts at x 60 while row 0 starts at 0. Seven columns are needed to
            // span the width: the last tile of an even row ends at 776, past the edge at 768.
            roundRectPath(cr, {col * 120.0 + (row % 2) * 60, 60 + row * 62.0}, 112, 54, 8);
            fillWith(cr, hex(0xffffff, 0.35));
        }
    }
    // A shelf with bottles, a plant, and soap bubbles floating by.
    roundRectPath(cr, {640, 880}, 230, 18, 8);
    fillWith(cr, hex(0xc89a6a));
    const unsigned bottles[] = {0xf7a6c8, 0x9ad8f0, 0xc8f0a0};
    for (int i = 0; i < 3; ++i) {
        // A bottle 80 high centred at 930 has its bottom at 890, resting on the shelf, whose top
        // edge is at 889. Its cap starts at 970, exactly where the bottle ends. Moving the shelf
        // means moving all three heights.
        roundRectPath(cr, {570 + i * 62.0, 930}, 42, 80, 12);
        outline(cr, hex(bottles[i], 0.9), hex(bottles[i]).shade(-0.4), 3);
        roundRectPath(cr, {570 + i * 62.0, 980}, 16, 20, 4);
        fillWith(cr, hex(0xffffff, 0.9));
    }
    roundRectPath(cr, {90, 290}, 90, 100, 18);
    outline(cr, hex(0xe8a070), hex(0xa06038), 3);
    for (int i = 0; i < 7; ++i) {
        // Dividing by 6 makes the seven leaves reach both ends of the fan, from 0.15 pi to 0.85
        // pi. The middle one, i = 3, gets pi / 2, which puts its centre at (90, 440), and the turn
        // by a - pi / 2 then leaves it upright. The others tilt outwards along their own angle.
        const double a = kPi * (0.15 + 0.7 * i / 6);
        cairo_save(cr);
        cairo_translate(cr, 90 + 70 * std::cos(a), 350 + 90 * std::sin(a));
        cairo_rotate(cr, a - kPi / 2);
        ellipsePath(cr, {0, 0}, 18, 48);
        outline(cr, hex(0x5cc070), hex(0x2a8040), 3);
        cairo_restore(cr);
    }
    for (int i = 0; i < 18; ++i) {
        // Seeds 11, 12 and 13 keep x, y and radius independent of each other, while the index
        // picks the bubble. For noise from 0 to 1 the radius runs from 8 to 30 and the heights
        // start at 250.
        const Point p{noise(11, unsigned(i)) * 768, 250 + noise(12, unsigned(i)) * 760};
        const double r = 8 + 22 * noise(13, unsigned(i));
        circlePath(cr, p, r);
        fillPreserve(cr, hex(0xffffff, 0.25));
        strokeWith(cr, hex(0xffffff, 0.8), 2);
        circlePath(cr, {p.x - r * 0.35, p.y + r * 0.35}, r * 0.22);
        fillWith(cr, hex(0xffffff, 0.85));
    }
}

// The face masks: the face from brow to chin, with the eyes and mouth left free.
void maskPath(cairo_t* cr, const Head& h) {
    // Only builds the path. The eyes and mouth become holes when the caller fills or clips with
    // the even-odd rule, so that rule must be set first, as drawMask does.
    facePath(cr, h, 5);
    for (int side : kSides) eyePath(cr, h, side, 7);
    ellipsePath(cr, h.mouth(), 46, 22);
}

// Soap has a foam branch of its own in drawMask. Pink and Blue share the cream branch and differ
// only in base colour and dot colour.
enum class MaskKind { Soap, Pink, Blue };

void drawMask(cairo_t* cr, const Head& h, MaskKind kind) {
    // Stays set through the whole drawing, because maskPath needs it for its fills and for its
    // clips alike. No save surrounds it, so the last line has to set the winding rule back for
    // whatever is drawn next.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    if (kind == MaskKind::Soap) {
        // Foam: a bubbly rim round the face, then the foam itself.
        for (int i = 0; i < 40; ++i) {
            // Forty circles, 9 degrees apart, follow an ellipse slightly below the head's centre:
            // i = 0 lies at (150, -4) and i = 10 at (0, 182) in head coordinates. They come before
            // the foam so that it covers their inner parts and the bulges outside the face remain.
            const double t = 2 * kPi * i / 40;
            const Point p = h.at(150 * std::cos(t), 186 * std::sin(t) - 4);
            circlePath(cr, p, 16 + 6 * noise(21, unsigned(i)));
            fillWith(cr, hex(0xffffff, 0.95));
        }
        maskPath(cr, h);
        fillWith(cr, hex(0xffffff, 0.95));
        cairo_save(cr);
        // Filling used up the path, so it is built again for the clip. The bubbles below are
        // scattered over a box of 330 by 400 without regard to the holes, and this clip alone
        // keeps them off the eyes, the mouth and the background.
        maskPath(cr, h);
        cairo_clip(cr);
        for (int i = 0; i < 70; ++i) {
            const Point p = h.at((noise(22, unsigned(i)) - 0.5) * 330, (noise(23, unsigned(i)) - 0.5) * 400);
            const double r = 5 + 15 * noise(24, unsigned(i));
            circlePath(cr, p, r);
            strokeWith(cr, hex(0x9ad0f0, 0.8), 2);
            circlePath(cr, {p.x - r * 0.35, p.y + r * 0.35}, r * 0.25);
            fillWith(cr, hex(0xc8e8ff, 0.9));
        }
        cairo_restore(cr);
    } else {
        const Rgba base = kind == MaskKind::Pink ? hex(0xf58ab8) : hex(0x7cc8f0);
        maskPath(cr, h);
        // The lighter middle of the gradient sits up and to the left of the head's centre, like a
        // highlight. Both stops stay at alpha 0.96, so a trace of the face shows through.
        radialSource(cr, h.at(-40, 60), 260,
                     {{0, base.shade(0.35).withAlpha(0.96)}, {1, base.withAlpha(0.96)}});
        // Keeping the path lets the next stroke follow the same outline, so the eye and mouth
        // holes get a dark rim as well as the outer edge.
        cairo_fill_preserve(cr);
        strokeWith(cr, base.shade(-0.25), 4);
        cairo_save(cr);
        maskPath(cr, h);
        cairo_clip(cr);
        for (int i = 0; i < 14; ++i) {
            // Each streak is a wave 60 units long that starts at a scattered point and runs to the
            // right. Many would leave the mask or cross an eye, and the clip cuts them there.
            const Point p = h.at((noise(31, unsigned(i)) - 0.5) * 300, (noise(32, unsigned(i)) - 0.5) * 360);
            smoothPath(cr, {p, p + Point{22, 14}, p + Point{46, 0}, p + Point{60, 16}}, false);
            strokeWith(cr, base.shade(0.55).withAlpha(0.7), 5);
        }
        for (int i = 0; i < 60; ++i) {
            // Seeds 33 to 35 are separate from the streaks' 31 and 32, so the dots do not line up
            // with them. The radius runs from 2 to 5 for noise from 0 to 1.
            const Point p = h.at((noise(33, unsigned(i)) - 0.5) * 330, (noise(34, unsigned(i)) - 0.5) * 400);
            circlePath(cr, p, 2 + 3 * noise(35, unsigned(i)));
            fillWith(cr, kind == MaskKind::Pink ? hex(0xffffff, 0.6) : hex(0x2f7fd0, 0.35));
        }
        cairo_restore(cr);
    }
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

// Registers the pictures of the face and what lies on it. Every drawing lambda that needs the head
// holds its own copy, so it does not depend on the locals here. The `at` lambda does refer to a
// local, but it is called only while registering.
void addFace(Pack& pack) {
    const Head h = spaHead();
    const std::vector<Layer> layers = spaLayers();
    // A file name that is not in the spa table throws here, while the pictures are being
    // registered, instead of producing one that is out of place.
    auto at = [&](const std::string& file) { return placeOf(layers, file); };

    // The centre is half of 768 by 1024, so scene coordinates can be used unchanged in
    // spaBackground, with (0, 0) at the bottom left.
    pack.image("Spa_BG_1.png", {{384, 512}, 768, 1024, 0, spaBackground});
    // The makeup scene lists this same file at (395, 575). Altering the spa head's eyes therefore
    // alters the whites there too, and makeupHead has to keep its offset from spaHead.
    pack.image("makeup_eye_white.png",
               placedAt(at("makeup_eye_white.png"), [h](cairo_t* cr) { drawEyeWhites(cr, h); }));
    pack.image("Spa_Char2_Ball2.png",
               placedAt(at("Spa_Char2_Ball2.png"), [h](cairo_t* cr) { drawIrises(cr, h, 0); }));
    pack.image("spa_body.png", placedAt(at("spa_body.png"), [h](cairo_t* cr) { drawSpaBody(cr, h); }));
    pack.image("Char_Mask_Durt.png", placedAt(at("Char_Mask_Durt.png"), [h](cairo_t* cr) {
                   // Large faint stains come first and small sharper specks go over them. Stains
                   // that overlap add up to darker patches. Both are scattered over a box and not
                   // fitted to the face, so the skin clip is what trims them at its outline and
                   // round the eyes.
                   onSkinOnly(cr, h, [&] {
                       for (int i = 0; i < 34; ++i) {
                           const Point p = h.at((noise(41, unsigned(i)) - 0.5) * 320,
                                                (noise(42, unsigned(i)) - 0.5) * 380);
                           const double r = 14 + 26 * noise(43, unsigned(i));
                           softSpot(cr, p, r, r * 0.8, hex(0x7a5a3a, 0.34));
                       }
                       for (int i = 0; i < 90; ++i) {
                           const Point p = h.at((noise(44, unsigned(i)) - 0.5) * 320,
                                                (noise(45, unsigned(i)) - 0.5) * 390);
                           circlePath(cr, p, 1.5 + 2 * noise(46, unsigned(i)));
                           fillWith(cr, hex(0x5a4030, 0.5));
                       }
                   });
               }));
    pack.image("Spa_Char1_Brow2.png",
               placedAt(at("Spa_Char1_Brow2.png"), [h](cairo_t* cr) { drawBrows(cr, h); }));
    pack.image("Spa_Char2_Lash2.png",
               placedAt(at("Spa_Char2_Lash2.png"), [h](cairo_t* cr) { drawLashes(cr, h, 0); }));
    pack.image("character_eye_blink_1.png",
               placedAt({403, 584}, [h](cairo_t* cr) { drawClosedEyes(cr, h); }));
    // The right eye's shadow; the game mirrors the same picture for the left eye.
    pack.image("Char_Black_CircleL.png", placedAt(at("Char_Black_CircleL.png"), [h](cairo_t* cr) {
                   const Point e = h.eye(1);
                   // The shadow is painted in a group of its own so that clearing the eye shape
                   // cuts a hole in the shadow alone. Without the group, the clear would also
                   // erase what the target already held. Ending the group brings back the earlier
                   // operator, so the final paint blends normally.
                   cairo_push_group(cr);
                   // Both spots lie below the eye's centre, at 34 and 30 units. The second is
                   // smaller and 6 units further out, which deepens the shadow towards the outer
                   // corner.
                   softSpot(cr, {e.x, e.y - 34}, 50, 19, hex(0x5a3a6a, 0.6));
                   softSpot(cr, {e.x + 6, e.y - 30}, 34, 11, hex(0x4a2a5a, 0.45));
                   cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
                   eyePath(cr, h, 1, 1);
                   cairo_fill(cr);
                   cairo_pop_group_to_source(cr);
                   cairo_paint(cr);
               }));
    for (const char* file : {"Char_DirtL.png", "Char_DirtR.png"}) {
        const Point c = at(file);
        // "Char_Dirt" has nine characters, so index 9 is the side letter. Files added to this loop
        // must keep that prefix. The two seeds give the cheeks different patterns.
        const unsigned seed = file[9] == 'L' ? 51 : 52;
        pack.image(file, placedAt(c, [h, c, seed](cairo_t* cr) {
                       onSkinOnly(cr, h, [&] {
                           for (int i = 0; i < 7; ++i) {
                               // Placed straight in scene coordinates round the layer's own
                               // position, 30 units lower. For the left cheek at (302, 559) the
                               // spots centre on (302, 529) and reach from x 267 to 337. Moving
                               // the layer in the table moves the dirt with it.
                               const Point p{c.x + (noise(seed, unsigned(i)) - 0.5) * 70,
                                             c.y - 30 + (noise(seed + 9, unsigned(i)) - 0.5) * 50};
                               softSpot(cr, p, 16 + 10 * noise(seed + 3, unsigned(i)), 12,
                                        hex(0x6a4a30, 0.55));
                           }
                           for (int i = 0; i < 26; ++i) {
                               const Point p{c.x + (noise(seed + 4, unsigned(i)) - 0.5) * 90,
                                             c.y - 30 + (noise(seed + 5, unsigned(i)) - 0.5) * 60};
                               circlePath(cr, p, 1.5 + 2.5 * noise(seed + 6, unsigned(i)));
                               fillWith(cr, hex(0x4a3020, 0.6));
                           }
                       });
                   }));
    }
    pack.image("Char_DirtNose.png", placedAt(at("Char_DirtNose.png"), [h](cairo_t* cr) {
                   const Point n = h.nose();
                   softSpot(cr, n, 34, 22, hex(0x6a5a4a, 0.35));
                   for (int i = 0; i < 30; ++i) {
                       // The specks stay within 28 units to each side of the nose point and 18
                       // above or below it. They are darker than the cheek dirt and lie over one
                       // soft stain.
                       const Point p{n.x + (noise(61, unsigned(i)) - 0.5) * 56,
                                     n.y + (noise(62, unsigned(i)) - 0.5) * 36};
                       circlePath(cr, p, 1.2 + 1.6 * noise(63, unsigned(i)));
                       fillWith(cr, hex(0x2a1a10, 0.8));
                   }
               }));
    // Drawn round its own centre and not in scene coordinates, because the one picture is used at
    // all six pimple points.
    pack.image("Character_pimpal.png", sized(30, 30, [](cairo_t* cr) {
                   softSpot(cr, {0, 0}, 14, 14, hex(0xe8607a, 0.7));
                   circlePath(cr, {0, 0}, 7);
                   radialSource(cr, {-2, 2}, 8, {{0, hex(0xffd0d0)}, {1, hex(0xd8405a)}});
                   cairo_fill(cr);
                   circlePath(cr, {-2, 2}, 2);
                   fillWith(cr, hex(0xffffff, 0.9));
               }));
    // Stray hairs: short dark strokes leaning away from the nose, a little differently each.
    for (int side : kSides) {
        for (int i = 1; i <= 6; ++i) {
            const std::string file =
                std::string("EyeBro_Cut_") + (side < 0 ? "L" : "R") + std::to_string(i) + ".png";
            // Odd hairs lean outwards, more with each number, and even ones lean back at six
            // tenths of that strength. On the right side, hair 1 gets 0.17 radians and hair 2 gets
            // -0.144. The side factor mirrors the angles for the left brow.
            const double lean = side * (0.1 + 0.07 * i) * (i % 2 ? 1 : -0.6);
            pack.image(file, sized(22, 32, [lean](cairo_t* cr) {
                           // Root and tip lie on opposite sides of the centre, 12 and 13 units
                           // away, so a hair turns about the middle of its sprite whatever its
                           // lean. The middle of the curve bows 3 units to the right on both
                           // sides.
                           const Point root{-std::sin(lean) * 12, -std::cos(lean) * 12};
                           const Point tip{std::sin(lean) * 13, std::cos(lean) * 13};
                           cairo_move_to(cr, root.x, root.y);
                           cairo_curve_to(cr, root.x + 3, root.y + 10, tip.x + 3, tip.y - 8, tip.x, tip.y);
                           strokeWith(cr, hex(0x3a2014), 3);
                       }));
        }
    }
    // All three masks share this position and the same head, so one can replace another without a
    // shift. It is given here because the table for a fresh visit lists no masks.
    const Point overlay{406, 568};
    pack.image("Char_Mask_Sop2.png",
               placedAt(overlay, [h](cairo_t* cr) { drawMask(cr, h, MaskKind::Soap); }));
    pack.image("Char_Green_Pink2.png",
               placedAt(overlay, [h](cairo_t* cr) { drawMask(cr, h, MaskKind::Pink); }));
    pack.image("Char_Mask_Blue2.png",
               placedAt(overlay, [h](cairo_t* cr) { drawMask(cr, h, MaskKind::Blue); }));
    pack.image("Water_Drop.png", sized(28, 40, [](cairo_t* cr) {
                   dropPath(cr, {0, 19}, 22, 37);
                   linearSource(cr, {-10, 0}, {10, 0}, {{0, hex(0xbfe8ff, 0.85)}, {1, hex(0x5ab0f0, 0.9)}});
                   cairo_fill_preserve(cr);
                   strokeWith(cr, hex(0x3a90d0), 1.5);
                   ellipsePath(cr, {-4, -6}, 3, 6);
                   fillWith(cr, hex(0xffffff, 0.9));
               }));
    // Never shown: the coverage markers and the tool collider are measured by its size.
    pack.image("CloseNormal.png", sized(40, 40, [](cairo_t* cr) {
                   glossyCircle(cr, {0, 0}, 18, hex(0xc0c4cc));
                   // The two values of k give the two diagonals of a cross, from (-8, 8) to (8,
                   // -8) and from (-8, -8) to (8, 8).
                   for (int k : {-1, 1}) {
                       cairo_move_to(cr, -8, -8 * k);
                       cairo_line_to(cr, 8, 8 * k);
                       strokeWith(cr, hex(0xffffff), 4);
                   }
               }));
    pack.image("dummy_dot.png", sized(8, 8, [](cairo_t* cr) {
                   circlePath(cr, {0, 0}, 4);
                   fillWith(cr, hex(0xffffff));
               }));
    // Points left: the game anchors its left end at the target and turns it up and right.
    pack.image(
        "HInt_arrow.png", sized(160, 80, [](cairo_t* cr) {
            // The point of the arrow is at x -78, 2 units inside the left edge of a picture 160
            // wide, which leaves room for the outline. It must stay there and at half height,
            // since that end is the one anchored at the target.
            polygonPath(cr, {{-78, 0}, {-28, 37}, {-28, 16}, {76, 16}, {76, -16}, {-28, -16}, {-28, -37}});
            linearSource(cr, {0, 37}, {0, -37}, {{0, hex(0xfff07a)}, {1, hex(0xff9a1a)}});
            cairo_fill_preserve(cr);
            strokeWith(cr, hex(0xc05a00), 4);
        }));
}

// ---- tools ----

const Rgba kPink = hex(0xff8ab8);
const Rgba kSteel = hex(0xc8d0dc);
const Rgba kLine = hex(0x5a4a5a);

// `c` is the middle of the bar. Corners and heart scale with the height, a height of 54 giving
// corners of 21.6, so the bar on the dish and the larger one on its own keep the same look. The
// gradient has to follow `c` as well, because it is set in picture coordinates.
void soapBar(cairo_t* cr, Point c, double w, double h) {
    roundRectPath(cr, c, w, h, h * 0.4);
    linearSource(cr, {c.x, c.y + h / 2}, {c.x, c.y - h / 2}, {{0, hex(0xffc8e0)}, {1, hex(0xf070a8)}});
    cairo_fill_preserve(cr);
    strokeWith(cr, hex(0xc04a80), 3);
    heartPath(cr, {c.x, c.y + 2}, h * 0.45);
    strokeWith(cr, hex(0xffffff, 0.75), 3);
}

// Each entry is a centre and a radius. The glint scales with the bubble: at radius 8 it has radius
// 2 and sits 2.8 to the left and 2.8 up.
void bubbles(cairo_t* cr, const std::vector<std::pair<Point, double>>& list) {
    for (const auto& [p, r] : list) {
        circlePath(cr, p, r);
        fillPreserve(cr, hex(0xffffff, 0.5));
        strokeWith(cr, hex(0x8ac8f0), 2);
        circlePath(cr, {p.x - r * 0.35, p.y + r * 0.35}, r * 0.25);
        fillWith(cr, hex(0xffffff));
    }
}

// Shared by the full and the empty dish pictures, which have the same size, so the dish stays in
// place when one replaces the other.
void soapDish(cairo_t* cr) {
    ellipsePath(cr, {0, -30}, 70, 22);
    linearSource(cr, {0, -8}, {0, -52}, {{0, hex(0xffffff)}, {1, hex(0xa8d8f0)}});
    cairo_fill_preserve(cr);
    strokeWith(cr, hex(0x5a9ac8), 3);
    ellipsePath(cr, {0, -26}, 56, 12);
    fillWith(cr, hex(0xd8f0ff));
}

void towelStack(cairo_t* cr) {
    const Rgba colours[] = {hex(0x8ad8e8), hex(0xff9ac8)};
    for (int i = 0; i < 2; ++i) {
        // The step of 40 equals a towel's height, so the two touch at y -2. The upper one is 10
        // narrower, and its stripe shrinks by the same amount.
        const Point c{0, -22 + 40.0 * i};
        roundRectPath(cr, c, 140 - 10.0 * i, 40, 14);
        outline(cr, colours[i], colours[i].shade(-0.4), 3);
        cairo_move_to(cr, c.x - 55 + 5 * i, c.y - 8);
        cairo_line_to(cr, c.x + 55 - 5 * i, c.y - 8);
        strokeWith(cr, hex(0xffffff, 0.8), 5);
    }
}

void towelInHand(cairo_t* cr) {
    std::vector<Point> blob;
    for (int i = 0; i < 24; ++i) {
        const double t = 2 * kPi * i / 24;
        // Alternating between the full and nine tenths of the radius gives a wavy edge with 12
        // bumps. The number of points must stay even, or two equal radii would meet where the
        // outline closes.
        const double r = (i % 2 ? 1.0 : 0.9);
        blob.push_back({74 * r * std::cos(t), 52 * r * std::sin(t)});
    }
    smoothPath(cr, blob, true);
    linearSource(cr, {0, 52}, {0, -52}, {{0, hex(0xffd0e6)}, {1, hex(0xff8ac0)}});
    cairo_fill_preserve(cr);
    strokeWith(cr, hex(0xc05088), 3);
    for (int k = -1; k <= 1; ++k) {
        smoothPath(cr, {{-60.0, 10.0 * k - 6}, {-20, 10.0 * k + 4}, {20, 10.0 * k - 6}, {60, 10.0 * k + 4}},
                   false);
        strokeWith(cr, hex(0xffffff, 0.8), k == 0 ? 6 : 3);
    }
}

// A shower head seen from the side, its sprinkler plate facing down at `plate`.
void showerHead(cairo_t* cr, Point plate, double width) {
    // Starts a separate outline so that no line is drawn from an earlier point. The dome rises
    // from the left end of the plate to 0.78 of the width above it, comes down at the right end,
    // and is closed along the plate. A width of 58 gives a height of about 45.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, plate.x - width / 2, plate.y);
    cairo_curve_to(cr, plate.x - width / 2, plate.y + width * 0.5, plate.x - width * 0.2,
                   plate.y + width * 0.75, plate.x, plate.y + width * 0.78);
    cairo_curve_to(cr, plate.x + width * 0.2, plate.y + width * 0.75, plate.x + width / 2,
                   plate.y + width * 0.5, plate.x + width / 2, plate.y);
    cairo_close_path(cr);
    shinySource(cr, {plate.x - width / 2, 0}, {plate.x + width / 2, 0}, kSteel);
    cairo_fill_preserve(cr);
    strokeWith(cr, kLine, 3);
    // Drawn over the dome's straight base and 4 units wider on each side, so the joint between
    // them is hidden.
    roundRectPath(cr, {plate.x, plate.y - 3}, width + 8, 8, 4);
    outline(cr, hex(0x9ab0c8), kLine, 2.5);
    for (int i = 0; i < 5; ++i) {
        // The holes sit in the middle of five equal parts of the width. With the plate at x -30
        // and a width of 64, the first is at -55.6.
        circlePath(cr, {plate.x - width / 2 + width * (i + 0.5) / 5, plate.y - 9}, 2);
        fillWith(cr, hex(0x3a90d0));
    }
}

void bowl(cairo_t* cr, Rgba cream) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -70, 8);
    cairo_curve_to(cr, -66, -40, 66, -40, 70, 8);
    cairo_close_path(cr);
    linearSource(cr, {0, 8}, {0, -36}, {{0, hex(0xffffff)}, {1, hex(0xc8b0e8)}});
    cairo_fill_preserve(cr);
    strokeWith(cr, hex(0x7a5aa8), 3);
    // The rim has the same half width, 70, and the same height, y 8, as the flat top of the body
    // drawn before it, so it covers that edge. The cream comes after it in a smaller ellipse,
    // leaving a ring of rim visible.
    ellipsePath(cr, {0, 8}, 70, 15);
    outline(cr, hex(0xf4eefc), hex(0x7a5aa8), 3);
    ellipsePath(cr, {0, 10}, 60, 11);
    fillWith(cr, cream);
    smoothPath(cr, {{-30, 12}, {-10, 24}, {6, 14}, {20, 26}}, false);
    strokeWith(cr, cream.shade(0.5), 5);
}

void jar(cairo_t* cr, Rgba cream) {
    roundRectPath(cr, {0, -12}, 104, 66, 16);
    linearSource(cr, {-52, 0}, {52, 0},
                 {{0, hex(0xd8f0ff, 0.95)}, {0.4, hex(0xffffff, 0.95)}, {1, hex(0xa8d0f0, 0.95)}});
    cairo_fill_preserve(cr);
    strokeWith(cr, hex(0x3a78b0), 3);
    roundRectPath(cr, {0, -14}, 70, 26, 8);
    fillWith(cr, hex(0xffffff));
    starPath(cr, {0, -14}, 10, 4, 5);
    fillWith(cr, cream.shade(-0.2));
    // The cream's surface is 52 to each side, like the jar, and lies at y 22 over the jar's top
    // edge at 21. It must follow the jar in drawing order to hide that edge.
    ellipsePath(cr, {0, 22}, 52, 14);
    outline(cr, cream, cream.shade(-0.35), 3);
    circlePath(cr, {-4, 30}, 14);
    fillWith(cr, cream.shade(0.2));
}

// Blade centre at (-20, 50): where the game paints and checks coverage.
void spatula(cairo_t* cr, Rgba cream) {
    // The handle goes first so that the blade covers its upper end.
    bar(cr, {42, -92}, {-8, 16}, 13, hex(0xfff4f8), kLine);
    cairo_save(cr);
    // The blade is drawn round its own centre after this move, so its tilt can change without
    // shifting the point the game uses.
    cairo_translate(cr, -20, 50);
    cairo_rotate(cr, -0.42);
    ellipsePath(cr, {0, 0}, 24, 40);
    outline(cr, hex(0xffffff), kLine, 3);
    ellipsePath(cr, {0, 6}, 18, 26);
    fillWith(cr, cream);
    circlePath(cr, {-5, 14}, 6);
    fillWith(cr, cream.shade(0.5));
    cairo_restore(cr);
}

void eyePatch(cairo_t* cr) {
    // The first five points run left to right along the upper edge, which dips in the middle to
    // follow the eye above. The other four come back along the lower edge.
    smoothPath(cr,
               {{-52, 14}, {-30, 2}, {0, -2}, {30, 4}, {52, 18}, {46, -6}, {20, -26}, {-15, -28}, {-45, -12}},
               true);
    linearSource(cr, {0, 18}, {0, -28}, {{0, hex(0xffe6a0, 0.95)}, {1, hex(0xf0a0c0, 0.95)}});
    cairo_fill_preserve(cr);
    strokeWith(cr, hex(0xc07090), 2.5);
    smoothPath(cr, {{-30, -8}, {0, -14}, {26, -8}}, false);
    strokeWith(cr, hex(0xffffff, 0.7), 4);
}

// A comedone extractor with its loop at `tip`, the grip towards `end`.
void pimpleTool(cairo_t* cr, Point tip, Point end) {
    // A vector of length 1 from the loop towards the grip, so the offset of 8 below is in picture
    // units whatever the tool's length. `tip` and `end` must differ, or this divides by zero.
    const Point dir = (end - tip) * (1 / std::hypot(end.x - tip.x, end.y - tip.y));
    bar(cr, tip + dir * 8, end, 7, kSteel, kLine);
    // The grip covers the stretch from 45 to 90 per cent of the way. For the panel tool, from x
    // -88 to 88, that is -8.8 to 70.4.
    bar(cr, tip + (end - tip) * 0.45, tip + (end - tip) * 0.9, 15, kPink, kLine);
    // The loop is stroked twice, 6 wide in the line colour and then 3 wide in steel, which leaves
    // a dark edge of 1.5 on both sides and the middle open.
    circlePath(cr, tip, 9);
    strokeWith(cr, kLine, 6);
    circlePath(cr, tip, 9);
    strokeWith(cr, kSteel, 3);
}

// Tweezers with their tips at `tips`, the hinge to the right.
void tweezers(cairo_t* cr, Point tips, double length, double gap) {
    // The arms mirror each other about the height of the tips. Only the points near the tips
    // depend on `gap`; at the far end each arm spans 2 to 15 units from the middle. The open and
    // closed pictures, with gaps 14 and 2, therefore share their hinge and length, and only the
    // arms appear to move.
    for (int k : {-1, 1}) {
        polygonPath(cr, {{tips.x, tips.y + k * gap / 2},
                         {tips.x + 14, tips.y + k * (gap / 2 + 7)},
                         {tips.x + length, tips.y + k * 15},
                         {tips.x + length, tips.y + k * 2},
                         {tips.x + 12, tips.y + k * (gap / 2 + 1)}});
        shinySource(cr, {0, tips.y + k * 16}, {0, tips.y}, hex(0xf8a8cc));
        cairo_fill_preserve(cr);
        strokeWith(cr, kLine, 2);
    }
    roundRectPath(cr, {tips.x + length - 5, tips.y}, 14, 32, 6);
    outline(cr, hex(0xf070a8), kLine, 2);
}

// An under-eye roller: the roller at `roller`, the handle reaching right.
void eyeRoller(cairo_t* cr, Point roller) {
    // Handle, neck and roller are drawn in that order, each covering the end of the one before.
    // All are measured from `roller`: at (-90, 10) the handle runs from (-60, 4) to (94, -14),
    // inside a picture 220 wide.
    bar(cr, roller + Point{30, -6}, roller + Point{184, -24}, 18, hex(0xf8c8e0), kLine);
    bar(cr, roller + Point{4, 0}, roller + Point{32, -6}, 6, hex(0xe0c060), kLine);
    roundRectPath(cr, roller, 30, 44, 13);
    shinySource(cr, roller + Point{-15, 0}, roller + Point{15, 0}, hex(0x7ad8a8));
    cairo_fill_preserve(cr);
    strokeWith(cr, hex(0x2a8058), 2.5);
}

// A facial steamer whose nozzle opens at `nozzle`, facing up and left.
void steamer(cairo_t* cr, Point nozzle, double k) {
    // Everything is measured back from the nozzle and scaled by `k`, so resizing the steamer
    // leaves the nozzle where the caller put it. Outline widths are not scaled. In hand, with the
    // nozzle at (-39, 61) and k = 1, the base centre is (41, -74).
    const Point base = nozzle + Point{80 * k, -135 * k};
    roundRectPath(cr, base, 120 * k, 80 * k, 24 * k);
    linearSource(cr, base + Point{0, 40 * k}, base - Point{0, 40 * k},
                 {{0, hex(0xffffff)}, {1, hex(0xb8e0f0)}});
    cairo_fill_preserve(cr);
    strokeWith(cr, kLine, 3);
    circlePath(cr, base + Point{-28 * k, -6 * k}, 10 * k);
    outline(cr, hex(0xff7aa8), kLine, 2);
    roundRectPath(cr, base + Point{22 * k, -6 * k}, 36 * k, 14 * k, 6 * k);
    fillWith(cr, hex(0x8ad0f0));
    // The neck rises from the top of the base to (41, 36) in the same example, and a second bar
    // bends from there towards the nozzle.
    const Point neckTop = base + Point{0, 110 * k};
    bar(cr, base + Point{0, 40 * k}, neckTop, 18 * k, kSteel, kLine);
    bar(cr, neckTop, nozzle + Point{20 * k, -10 * k}, 16 * k, kSteel, kLine);
    cairo_save(cr);
    // From here the nozzle's opening is the origin, so the tilt turns the cone about that point.
    // It is drawn after the neck to cover its end, and the dark ellipse then covers the wide end
    // of the cone.
    cairo_translate(cr, nozzle.x, nozzle.y);
    cairo_rotate(cr, 0.45);
    polygonPath(cr, {{-4 * k, 15 * k}, {-4 * k, -15 * k}, {30 * k, -8 * k}, {30 * k, 8 * k}});
    shinySource(cr, {0, 15 * k}, {0, -15 * k}, kSteel);
    cairo_fill_preserve(cr);
    strokeWith(cr, kLine, 3);
    ellipsePath(cr, {-4 * k, 0}, 5 * k, 15 * k);
    outline(cr, hex(0x4a5a6a), kLine, 2);
    cairo_restore(cr);
}

void sprayBottle(cairo_t* cr) {
    // The parts stack upwards: the bottle ends at y 26, the collar spans 25 to 43 and the spray
    // head 43 to 65. The small nozzle sticks out on the left, so the spray leaves that way.
    roundRectPath(cr, {0, -30}, 62, 112, 16);
    linearSource(cr, {-31, 0}, {31, 0},
                 {{0, hex(0xffc0e0, 0.95)}, {0.4, hex(0xffffff, 0.95)}, {1, hex(0xf090c0, 0.95)}});
    cairo_fill_preserve(cr);
    strokeWith(cr, hex(0xb04a80), 3);
    roundRectPath(cr, {0, -44}, 50, 70, 10);
    fillWith(cr, hex(0xff8ac0, 0.6));
    starPath(cr, {0, -30}, 14, 6, 5);
    fillWith(cr, hex(0xffffff));
    roundRectPath(cr, {0, 34}, 26, 18, 4);
    outline(cr, hex(0xe8e8f0), kLine, 2.5);
    roundRectPath(cr, {-4, 54}, 44, 22, 8);
    outline(cr, hex(0xff6aa8), kLine, 2.5);
    roundRectPath(cr, {-30, 56}, 12, 8, 3);
    outline(cr, hex(0xe8e8f0), kLine, 2);
}

void powderCompact(cairo_t* cr) {
    ellipsePath(cr, {0, 36}, 50, 20);
    outline(cr, hex(0xffb8d8), hex(0xb04a80), 3);
    ellipsePath(cr, {0, 37}, 38, 13);
    fillWith(cr, hex(0xe8f4ff));
    // Comes after the flat ellipse because the two overlap between y 16 and 33, and the round part
    // has to be in front.
    circlePath(cr, {0, -12}, 45);
    outline(cr, hex(0xff9ac8), hex(0xb04a80), 3);
    circlePath(cr, {0, -12}, 35);
    fillWith(cr, hex(0xf8d8c0));
    circlePath(cr, {8, -16}, 20);
    outline(cr, hex(0xffffff), hex(0xd0a8b8), 2);
    sparkles(cr, {-10, -6}, 50, 40, 6, hex(0xffffff), 71, 4);
}

void cucumberSlice(cairo_t* cr) {
    circlePath(cr, {0, 0}, 60);
    fillWith(cr, hex(0x2f7a2a));
    // A radius of 53 inside 60 leaves a rind 7 wide. The gradient ends at the same radius, so its
    // last colour falls on the edge of the flesh.
    circlePath(cr, {0, 0}, 53);
    radialSource(cr, {0, 0}, 53, {{0, hex(0xf0ffd8)}, {0.7, hex(0xc8f0a0)}, {1, hex(0x90d070)}});
    cairo_fill(cr);
    for (int i = 0; i < 9; ++i) {
        const double a = 2 * kPi * i / 9;
        cairo_save(cr);
        // The nine seeds lie 40 degrees apart on a circle of radius 26. Turning each by its own
        // angle makes its long side point away from the centre.
        cairo_translate(cr, 26 * std::cos(a), 26 * std::sin(a));
        cairo_rotate(cr, a);
        ellipsePath(cr, {0, 0}, 7, 3.5);
        fillWith(cr, hex(0xfaffee));
        cairo_restore(cr);
    }
}

void plate(cairo_t* cr, Point c, double w, double h, Rgba colour) {
    // A darker copy 4 units lower shows below the plate as its thickness. The inner ellipse is 14
    // and 8 units smaller in its half sizes, so `w` must exceed 28 and `h` 16; 184 by 66 gives an
    // inner 78 by 25.
    ellipsePath(cr, {c.x, c.y - 4}, w / 2, h / 2);
    fillWith(cr, colour.shade(-0.4));
    ellipsePath(cr, c, w / 2, h / 2);
    fillPreserve(cr, colour);
    strokeWith(cr, colour.shade(-0.3), 2);
    ellipsePath(cr, c, w / 2 - 14, h / 2 - 8);
    fillWith(cr, colour.shade(0.4));
}

// These pictures are drawn round their own centre at a fixed size. A point the game counts from
// the bottom-left corner has to be reduced by half the width and height before it is used here.
void addTools(Pack& pack) {
    pack.image("Spa_tool_panel.png", sized(768, 170, [](cairo_t* cr) {
                   glossyPanel(cr, {0, -6}, 764, 156, 36, hex(0x6ad0d8));
                   roundRectPath(cr, {0, 70}, 700, 12, 6);
                   fillWith(cr, hex(0xffffff, 0.5));
               }));
    pack.image("Panal_Soap_Fill.png", sized(150, 110, [](cairo_t* cr) {
                   soapDish(cr);
                   soapBar(cr, {0, 4}, 100, 54);
                   bubbles(cr, {{{-44, 36}, 9}, {{40, 40}, 11}, {{58, 18}, 6}});
               }));
    pack.image("Panal_Soap_Empty.png", sized(150, 110, [](cairo_t* cr) {
                   soapDish(cr);
                   bubbles(cr, {{{-16, -16}, 6}, {{14, -20}, 8}, {{30, -12}, 5}});
               }));
    pack.image("Panal_Soap.png", sized(130, 90, [](cairo_t* cr) {
                   soapBar(cr, {0, 0}, 116, 70);
                   bubbles(cr, {{{-52, 30}, 9}, {{50, -30}, 8}, {{54, 26}, 6}});
               }));
    pack.image("Panal_towel.png", sized(150, 100, towelStack));
    pack.image("Use_towel.png", sized(160, 120, towelInHand));
    pack.image("Panal_shower.png", sized(140, 130, [](cairo_t* cr) {
                   // The pipe is stroked first in the line colour, 17 wide, and then in steel, 12
                   // wide, leaving an edge of 2.5 on both sides. Stroking uses up the path, so it
                   // is built twice, and both point lists must stay equal.
                   smoothPath(cr, {{-10, 30}, {30, 24}, {52, -10}, {60, -58}}, false);
                   strokeWith(cr, kLine, 17);
                   smoothPath(cr, {{-10, 30}, {30, 24}, {52, -10}, {60, -58}}, false);
                   strokeWith(cr, kSteel, 12);
                   showerHead(cr, {-30, 14}, 64);
                   for (int i = 0; i < 4; ++i) {
                       // Four drops, 13 apart, alternate between y -6 and -14 below the plate at
                       // 14.
                       dropPath(cr, {-50 + 13.0 * i, -6 - 8.0 * (i % 2)}, 8, 14);
                       fillWith(cr, hex(0x5ab0f0));
                   }
               }));
    // Sprinkler plate top left; the game's water comes out at (5, 180) from the bottom-left
    // corner and its collider is 100 below that.
    pack.image("Use_shower.png", sized(220, 260, [](cairo_t* cr) {
                   smoothPath(cr, {{-64, 96}, {-10, 90}, {40, 20}, {78, -60}, {92, -124}}, false);
                   strokeWith(cr, kLine, 21);
                   smoothPath(cr, {{-64, 96}, {-10, 90}, {40, 20}, {78, -60}, {92, -124}}, false);
                   strokeWith(cr, kSteel, 16);
                   // The water point (5, 180) is (-105, 50) from the centre of this 220 by 260
                   // picture. That is just under the left end of the plate, which spans x -109 to
                   // -51 at y 60.
                   showerHead(cr, {-80, 60}, 58);
               }));
    // The pink and blue used for the bowl, the jar and both spatulas are the base colours of the
    // masks in drawMask. They have to change together for the cream to match what appears on the
    // face.
    pack.image("Panal_Pink_mask.png", sized(150, 100, [](cairo_t* cr) { bowl(cr, hex(0xf58ab8)); }));
    pack.image("Panal_Blue_Cream.png", sized(150, 100, [](cairo_t* cr) { jar(cr, hex(0x7cc8f0)); }));
    pack.image("Panal_Pink_Stick.png", sized(110, 200, [](cairo_t* cr) { spatula(cr, hex(0xf58ab8)); }));
    pack.image("Panal_Blue_Stick.png", sized(110, 200, [](cairo_t* cr) { spatula(cr, hex(0x7cc8f0)); }));
    pack.image("panel_dark_plate.png", sized(190, 100, [](cairo_t* cr) {
                   // The same shape 4 units lower, in a darker colour, forms the plate's lower
                   // edge.
                   roundRectPath(cr, {0, -8}, 180, 70, 30);
                   fillWith(cr, hex(0x6a4a8a));
                   roundRectPath(cr, {0, -4}, 180, 70, 30);
                   fillPreserve(cr, hex(0xb89ad8));
                   strokeWith(cr, hex(0x6a4a8a), 2);
                   roundRectPath(cr, {0, -4}, 150, 46, 20);
                   fillWith(cr, hex(0xd8c4f0));
               }));
    pack.image("Panal_EyeMask_L.png", sized(110, 64, eyePatch));
    pack.image("Panal_PimpleRemover.png", sized(200, 60, [](cairo_t* cr) {
                   pimpleTool(cr, {-88, 0}, {88, 0});
               }));
    // Loop at (-93, 30) from the centre: the game's collider.
    pack.image("Use_Pimple_Remover.png", sized(210, 100, [](cairo_t* cr) {
                   pimpleTool(cr, {-93, 30}, {96, -40});
               }));
    pack.image("Panal_steamer.png", sized(170, 150, [](cairo_t* cr) { steamer(cr, {-42, 48}, 0.7); }));
    // Nozzle at (71, 181) from the bottom-left corner, where the game attaches the steam.
    pack.image("Use_steamer.png", sized(220, 240, [](cairo_t* cr) { steamer(cr, {-39, 61}, 1.0); }));
    pack.image("Panal_Eyebro_Cliper.png", sized(170, 60, [](cairo_t* cr) {
                   tweezers(cr, {-78, 0}, 150, 8);
               }));
    // Tips at (-80, 0) from the centre: the game's collider.
    pack.image("Use_EyeClipper2_1.png", sized(190, 70, [](cairo_t* cr) { tweezers(cr, {-82, 0}, 168, 14); }));
    pack.image("Use_EyeClipper2_2.png", sized(190, 70, [](cairo_t* cr) { tweezers(cr, {-82, 0}, 168, 2); }));
    // Roller at (-90, 10): the game's collider, on the panel and in hand alike.
    pack.image("Panal_BlackCircle_Remover.png", sized(220, 70, [](cairo_t* cr) {
                   eyeRoller(cr, {-90, 10});
               }));
    pack.image("Panal_Powder.png", sized(130, 120, powderCompact));
    pack.image("use_sprey.png", sized(100, 180, sprayBottle));
    pack.image("Panal_plate.png", sized(190, 80, [](cairo_t* cr) {
                   plate(cr, {0, 0}, 184, 66, hex(0xffffff));
               }));
    pack.image("Panal_Kukamber_L.png", sized(124, 124, cucumberSlice));
}

}  // namespace

// The two calls share no data, so their order makes no difference to the pictures themselves.
void addSpaAssets(Pack& pack) {
    addFace(pack);
    addTools(pack);
}

}  // namespace gen
