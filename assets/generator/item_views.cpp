/*
 * Draws one item as a close-up in the 84 x 84 box centred at (0, 6), reusing the drawing functions
 * that put the item on the girl. Except for earrings, each picture is drawn at scene position on a
 * head or figure, and fitBox then brings the wanted part into the box. The save and restore pairs
 * keep that mapping from leaking into the caller's coordinates. Eye items and face items go
 * through two helpers that add the surrounding parts, with the default look for whatever is not on
 * show.
 */
#include "assets/generator/item_views.h"

#include "assets/generator/figure.h"
#include "assets/generator/scenes.h"

namespace gen {

namespace {

const Point kBox{0, 6};
constexpr double kSize = 84;

// One eye, close up, on a patch of skin.
void eyeView(cairo_t* cr, Category category, int item) {
    const Head h = makeupHead();
    circlePath(cr, kBox, 41);
    fillWith(cr, kSkin);
    cairo_save(cr);
    // A 120-unit square centred 14 units above the eye shrinks to 84, a factor of 0.7; the shift
    // leaves room for lid and lashes. The skin disc above is drawn before this mapping, so its
    // radius of 41 is in box units.
    fitBox(cr, h.eye(1) + Point{0, 14}, 120, 120, kBox, kSize, kSize);
    drawEyeWhites(cr, h);
    // The clip holds the irises inside the right eye's opening. It has its own save and restore
    // because the shadow and lashes drawn next reach outside that opening.
    cairo_save(cr);
    eyePath(cr, h, 1);
    cairo_clip(cr);
    drawIrises(cr, h, category == Category::Iris ? item : 0);
    cairo_restore(cr);
    if (category == Category::Shadow) drawEyeShadow(cr, h, item);
    drawLashes(cr, h, category == Category::Lashes ? item : 0);
    cairo_restore(cr);
}

// A small face, showing its blush or its hair.
void faceView(cairo_t* cr, Category category, int item) {
    const Head h = makeupHead();
    cairo_save(cr);
    if (category == Category::Hair) {
        fitBox(cr, h.at(0, -20), 560, 640, kBox, kSize, kSize);
    } else {
        fitBox(cr, h.at(0, 10), 360, 420, kBox, kSize, kSize);
    }
    // Eyes come first because the head is laid over them and shows them through its holes. Cutting
    // inside a group removes only the head's own pixels; without the group, cutEyes would also
    // erase the whites and irises.
    drawEyeWhites(cr, h);
    drawIrises(cr, h, 0);
    cairo_push_group(cr);
    drawHeadBase(cr, h, false);
    cutEyes(cr, h);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    drawBrows(cr, h);
    drawLashes(cr, h, 0);
    drawLips(cr, h, 0);
    if (category == Category::Blush) drawBlush(cr, h, item);
    drawHair(cr, h, category == Category::Hair ? item : 0);
    cairo_restore(cr);
}

}  // namespace

void drawItemView(cairo_t* cr, Category category, int item) {
    const Head h = makeupHead();
    switch (category) {
        case Category::Iris:
        case Category::Shadow:
        case Category::Lashes:
            eyeView(cr, category, item);
            break;
        case Category::Blush:
        case Category::Hair:
            faceView(cr, category, item);
            break;
        case Category::Lips:
            cairo_save(cr);
            fitBox(cr, h.mouth(), 100, 100, kBox, kSize, kSize);
            drawLips(cr, h, item);
            cairo_restore(cr);
            break;
        case Category::Earrings:
            circlePath(cr, kBox, 41);
            fillWith(cr, kSkin);
            // No fitBox here: the earring hangs straight from y 36 in box units, 11 below the top
            // of the skin disc (6 + 41 = 47).
            drawEarring(cr, {0, 36}, 1.7, item);
            break;
        case Category::Necklace:
            circlePath(cr, kBox, 41);
            fillWith(cr, kSkin);
            cairo_save(cr);
            fitBox(cr, h.at(0, -300), 150, 150, kBox, kSize, kSize);
            drawNecklace(cr, h, item);
            cairo_restore(cr);
            break;
        case Category::Dress: {
            const Figure f = dressupFigure();
            cairo_save(cr);
            // The height of 590 around y 455 covers y 160 to 750. That range is fixed, while the x
            // centre follows the figure.
            fitBox(cr, {f.x, 455}, 380, 590, kBox, kSize, kSize);
            drawDress(cr, f, item);
            cairo_restore(cr);
            break;
        }
        case Category::Shoes: {
            const Figure f = dressupFigure();
            cairo_save(cr);
            // The feet stand 36 units either side of the middle line, so a width of 140 leaves 34
            // units beyond each foot's centre.
            fitBox(cr, {f.x, f.footY + 24}, 140, 112, kBox, kSize, kSize);
            drawShoes(cr, f, item);
            cairo_restore(cr);
            break;
        }
    }
}

}  // namespace gen
