// The makeup close-up: the face with its separate makeup layers, every item of the eight
// categories as worn and as a numbered thumbnail, the tool bar and its eight tools.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "assets/generator/figure.h"
#include "assets/generator/item_views.h"
#include "assets/generator/makeup_props.h"
#include "assets/generator/pack.h"
#include "assets/generator/scenes.h"
#include "assets/generator/ui.h"

namespace gen {

namespace {

constexpr double kPi = std::numbers::pi;
const Rgba kLine = hex(0x5a3a5a);

// The scene's categories in order, with where their layer is placed.
struct CategoryLayer {
    Category category;
    Point at;
};
// The index of a row is shared: it picks the entry of kStripLeft, the first number in the Mackup_
// file names and, plus one, the first number in the Makeup_Thumb_ names. Reordering the rows
// therefore renames pictures, and the default lips and hair are fetched by the fixed indexes 4 and
// 7.
const CategoryLayer kCategories[8] = {
    {Category::Iris, {398, 574}},     {Category::Shadow, {400, 597}}, {Category::Lashes, {398, 585}},
    {Category::Blush, {409, 473}},    {Category::Lips, {400, 423}},   {Category::Earrings, {400, 465}},
    {Category::Necklace, {410, 137}}, {Category::Hair, {379, 503}},
};

// The scene puts each category's strip with its left edge at these x and the side panel's
// middle at kSidePanelX; a strip is as wide as its thumbnails. Each thumbnail is made as wide
// as centres its card on the panel (never narrower than the card), so every strip stays on it.
constexpr double kStripLeft[8] = {640, 630, 615, 610, 650, 630, 600, 635};
constexpr double kSidePanelX = 690;
// The left edge is fixed, so only the width can move the middle: twice the distance to the panel's
// middle centres the card there. Index 6 starts at 600 and gets 2 * (690 - 600) = 180, with its
// middle at 600 + 90 = 690. Index 4 starts at 650 and would get 80, so the minimum raises it to
// 100 and its middle falls at 700.
double thumbnailWidth(int category) {
    return std::max(kThumbSize, 2 * (kSidePanelX - kStripLeft[category]));
}

// Hands the item to the drawing code of its category. The layers line up with the face only when
// they are drawn with the same Head. A category without a case draws nothing.
void drawWorn(cairo_t* cr, const Head& h, Category c, int item) {
    switch (c) {
        case Category::Iris:
            drawIrises(cr, h, item);
            break;
        case Category::Shadow:
            drawEyeShadow(cr, h, item);
            break;
        case Category::Lashes:
            drawLashes(cr, h, item);
            break;
        case Category::Blush:
            drawBlush(cr, h, item);
            break;
        case Category::Lips:
            drawLips(cr, h, item);
            break;
        case Category::Earrings:
            drawEarrings(cr, h, item);
            break;
        case Category::Necklace:
            drawNecklace(cr, h, item);
            break;
        case Category::Hair:
            drawHair(cr, h, item);
            break;
        default:
            break;
    }
}

// Works in design coordinates, unlike the tool pictures: it is registered with its middle at (384,
// 512), which puts (0, 0) at the bottom-left corner. Later shapes cover earlier ones, so the order
// has to stay wall, stripes, mirror frame, glass, bulbs.
void makeupBackground(cairo_t* cr) {
    cairo_rectangle(cr, 0, 0, 768, 1024);
    linearSource(cr, {0, 1024}, {0, 0}, {{0, hex(0xffd6ea)}, {1, hex(0xf3a8cc)}});
    cairo_fill(cr);
    // Stripes 48 wide at a step of 96 leave bare wall of the same width between them.
    for (int i = 0; i < 9; ++i) {
        cairo_rectangle(cr, i * 96.0, 0, 48, 1024);
        fillWith(cr, hex(0xffffff, 0.12));
    }
    // The vanity mirror behind the chair, ringed with bulbs.
    ellipsePath(cr, {384, 600}, 300, 360);
    fillWith(cr, hex(0xd8a060));
    // Leaves the outer 24 points of the frame's ellipse uncovered, which is what shows as the rim.
    ellipsePath(cr, {384, 600}, 276, 336);
    linearSource(cr, {200, 900}, {560, 300}, {{0, hex(0xf4fcff)}, {0.5, hex(0xcfe8f4)}, {1, hex(0xe8f6ff)}});
    cairo_fill(cr);
    for (int i = 0; i < 16; ++i) {
        const double a = 2 * kPi * i / 16;
        // The radii 290 and 350 lie between the edge of the glass and the outer edge of the frame,
        // so the bulbs sit on the rim. Bulb 0 lands at (674, 600) and bulb 4 at (384, 950).
        const Point p{384 + 290 * std::cos(a), 600 + 350 * std::sin(a)};
        glow(cr, p, 26, hex(0xfff4b0, 0.8));
        circlePath(cr, p, 11);
        outline(cr, hex(0xfffbe0), hex(0xc89a40), 2);
    }
}

// Draws around (0, 0) with y pointing up; a number outside 1 to 8 draws nothing. Cases that turn
// or shift the canvas do it between cairo_save and cairo_restore, so that what the caller draws
// next is not moved too.
void makeupTool(cairo_t* cr, int tool) {
    switch (tool) {
        case 1: {  // contact lenses in their case
            for (int side : kSides) {
                const Point c{side * 30.0, 0};
                circlePath(cr, c, 30);
                outline(cr, hex(0xffffff), kLine, 3);
                circlePath(cr, c, 20);
                fillWith(cr, side < 0 ? hex(0x3a8ae8) : hex(0x3aa84a));
                circlePath(cr, c, 8);
                fillWith(cr, hex(0x1a1a2a));
                circlePath(cr, c + Point{-6, 6}, 4);
                fillWith(cr, hex(0xffffff));
            }
            // The two cups have radius 30 and centres 30 either side of the middle, so they touch
            // at x 0; this piece is drawn last to cover the join.
            roundRectPath(cr, {0, 0}, 14, 10, 3);
            fillWith(cr, kLine);
            break;
        }
        case 2: {  // eye-shadow palette
            roundRectPath(cr, {0, 0}, 118, 84, 14);
            outline(cr, hex(0x3a2a3a), hex(0x1a0a1a), 3);
            const unsigned pans[] = {0xf06aa8, 0x9b59d0, 0x3f8ee8, 0x4dbb63, 0xe8b830, 0xf59a6a};
            for (int i = 0; i < 6; ++i) {
                // Columns are 36 apart and the first three pans form the upper row: pan 4 has 4 %
                // 3 = 1 and lands at (0, -18).
                const Point c{-36 + 36.0 * (i % 3), i < 3 ? 18.0 : -18.0};
                circlePath(cr, c, 15);
                outline(cr, hex(pans[i]), hex(0xffffff, 0.8), 2);
            }
            break;
        }
        case 3: {  // mascara
            cairo_save(cr);
            // With y up a negative angle turns clockwise, so the brush points down to the right.
            // Unturned, the tip would reach x 78, past the edge of the 140-wide tool picture at
            // 70; turned, it ends near (60, -50).
            cairo_rotate(cr, -0.7);
            roundRectPath(cr, {-18, 0}, 80, 26, 10);
            outline(cr, hex(0xff5aa0), kLine, 3);
            roundRectPath(cr, {30, 0}, 22, 22, 4);
            outline(cr, hex(0x2a1a2a), kLine, 2);
            cairo_move_to(cr, 40, 0);
            cairo_line_to(cr, 78, 0);
            strokeWith(cr, hex(0x9a9aa8), 4);
            // The last bristle stands at 56 + 7 * 3 = 77, just short of the wand's end at 78.
            for (int i = 0; i < 8; ++i) {
                cairo_move_to(cr, 56 + i * 3.0, -9);
                cairo_line_to(cr, 56 + i * 3.0, 9);
                strokeWith(cr, hex(0x1a1a1a), 2);
            }
            cairo_restore(cr);
            break;
        }
        case 4: {  // blush compact and brush
            circlePath(cr, {-14, -14}, 40);
            outline(cr, hex(0xffd0e0), kLine, 3);
            circlePath(cr, {-14, -14}, 30);
            fillWith(cr, hex(0xff8fa8));
            cairo_save(cr);
            // The new origin is the point where handle and brush head meet, so both turn about it.
            // The handle runs from -56 to 0, and the head, drawn after it, covers its last 10
            // points.
            cairo_translate(cr, 26, 20);
            cairo_rotate(cr, 0.7);
            roundRectPath(cr, {0, -28}, 12, 56, 5);
            outline(cr, hex(0xc8905a), kLine, 2);
            ellipsePath(cr, {0, 14}, 16, 24);
            outline(cr, hex(0xf4c8b0), kLine, 2);
            cairo_restore(cr);
            break;
        }
        case 5: {  // lipstick
            roundRectPath(cr, {0, -28}, 44, 60, 6);
            shinySource(cr, {-22, 0}, {22, 0}, hex(0xe8c050));
            // Keeps the path for the outline stroked next; a plain cairo_fill would clear it.
            cairo_fill_preserve(cr);
            strokeWith(cr, kLine, 3);
            roundRectPath(cr, {0, 10}, 36, 20, 4);
            outline(cr, hex(0xf0f0f4), kLine, 2);
            // The left side stops at 46 and the right side at 60, which gives the slanted tip; the
            // foot at 20 meets the collar's upper edge.
            polygonPath(cr, {{-15, 20}, {-15, 46}, {15, 60}, {15, 20}});
            outline(cr, hex(0xe0203c), hex(0x800018), 3);
            break;
        }
        case 6: {  // earrings on a card
            roundRectPath(cr, {0, 0}, 92, 110, 12);
            outline(cr, hex(0xfff4fa), kLine, 3);
            for (int side : kSides) drawEarring(cr, {side * 22.0, 30}, 1.3, 3);
            break;
        }
        case 7: {  // a necklace
            // drawNecklace takes its place from a Head, so this one serves only to hang the
            // necklace on; no face is drawn.
            const Head h{{0, 320}, 1, {}};
            cairo_save(cr);
            cairo_translate(cr, 0, -10);
            fitBox(cr, h.at(0, -312), 150, 120, {0, 0}, 120, 110);
            drawNecklace(cr, h, 1);
            cairo_restore(cr);
            break;
        }
        case 8: {  // a hair brush
            cairo_save(cr);
            cairo_rotate(cr, -0.6);
            roundRectPath(cr, {0, -40}, 22, 70, 10);
            outline(cr, hex(0xb06ae0), kLine, 3);
            ellipsePath(cr, {0, 22}, 36, 44);
            outline(cr, hex(0xd8a8f8), kLine, 3);
            for (int i = 0; i < 12; ++i) {
                // The remainder picks one of four columns and the integer division one of three
                // rows: dot 6 has column 2 and row 1 and lands at (4, 14).
                circlePath(cr, {-16 + 10.0 * (i % 4), 2 + 12.0 * (i / 4)}, 3);
                fillWith(cr, hex(0xffffff));
            }
            cairo_restore(cr);
            break;
        }
        default:
            break;
    }
}

}  // namespace

// Gives other pictures the bare tool, without the pale disc that addMakeupAssets puts behind it
// for the tool bar.
void drawMakeupTool(cairo_t* cr, int tool) {
    makeupTool(cr, tool);
}

// Only registers pictures; the lambdas draw later, when the recipes run. They capture the head,
// category and numbers by value, because references to these locals would dangle by then.
void addMakeupAssets(Pack& pack) {
    const Head h = makeupHead();
    const std::vector<Layer> layers = makeupLayers(0);
    // Takes positions from the scene's own table, so picture and placement cannot drift apart. A
    // name that is not in the table throws std::logic_error here, while the pack is still being
    // filled.
    auto at = [&](const std::string& file) { return placeOf(layers, file); };

    pack.image("makeup_bg.png", {{384, 512}, 768, 1024, 0, makeupBackground});
    pack.image("makeup_character.png", placedAt(at("makeup_character.png"), [h](cairo_t* cr) {
                   // The body is built in a group of its own, so cutEyes works on the finished
                   // bust and head before the result is painted onto the picture in one step. It
                   // has to come after both drawing calls.
                   cairo_push_group(cr);
                   drawBust(cr, h, Outfit::Top);
                   drawHeadBase(cr, h, false);
                   cutEyes(cr, h);
                   cairo_pop_group_to_source(cr);
                   cairo_paint(cr);
               }));
    pack.image("makeup_eyelinear.png",
               placedAt(at("makeup_eyelinear.png"), [h](cairo_t* cr) { drawEyeliner(cr, h); }));
    pack.image("makeup_eyeball.png",
               placedAt(at("makeup_eyeball.png"), [h](cairo_t* cr) { drawIrises(cr, h, 0); }));
    pack.image("makeup_eyelash.png",
               placedAt(at("makeup_eyelash.png"), [h](cairo_t* cr) { drawLashes(cr, h, 0); }));
    pack.image("makeup_eyebrow.png",
               placedAt(at("makeup_eyebrow.png"), [h](cairo_t* cr) { drawBrows(cr, h); }));
    pack.image("makeup_tool_panel.png", {{0, 0}, 768, 140, 0, [](cairo_t* cr) {
                                             glossyPanel(cr, {0, -6}, 764, 128, 34, hex(0xff7ab4));
                                         }});
    pack.image("makeup_side_panel.png", {{0, 0}, 150, 680, 0, [](cairo_t* cr) {
                                             glossyPanel(cr, {0, 0}, 146, 676, 40, hex(0xc88ae8));
                                         }});
    for (int tool = 1; tool <= 8; ++tool) {
        // The disc is drawn first to lie under the tool; its radius of 66 leaves 4 points to the
        // picture's edge.
        pack.image("Makeup_tool_" + std::to_string(tool) + ".png", {{0, 0}, 140, 140, 0, [tool](cairo_t* cr) {
                                                                        circlePath(cr, {0, 0}, 66);
                                                                        fillWith(cr, hex(0xffffff, 0.55));
                                                                        makeupTool(cr, tool);
                                                                    }});
    }
    for (int i = 0; i < 8; ++i) {
        const CategoryLayer cat = kCategories[i];
        // Items start at 1 because 0 means the default look. The two file families count
        // categories differently: i 4 with n 3 gives Mackup_4_3.png and Makeup_Thumb_5_3.png.
        for (int n = 1; n <= 10; ++n) {
            pack.image("Mackup_" + std::to_string(i) + "_" + std::to_string(n) + ".png",
                       placedAt(cat.at, [h, cat, n](cairo_t* cr) { drawWorn(cr, h, cat.category, n); }));
            const Rgba accent = itemColour(cat.category, n);
            pack.image("Makeup_Thumb_" + std::to_string(i + 1) + "_" + std::to_string(n) + ".png",
                       thumbnail(
                           n, accent.shade(-0.15),
                           [cat, n](cairo_t* cr) { drawItemView(cr, cat.category, n); }, thumbnailWidth(i)));
        }
    }
    // The default lips and hair (item 0 of the drawing code).
    pack.image("Mackup_4_11.png", placedAt(kCategories[4].at, [h](cairo_t* cr) { drawLips(cr, h, 0); }));
    // Number 11 follows the loop's ten items, so the name stays unique, as Pack::add demands.
    pack.image("Mackup_7_11.png", placedAt(kCategories[7].at, [h](cairo_t* cr) { drawHair(cr, h, 0); }));
}

}  // namespace gen
