#include "assets/generator/icon.h"

#include "assets/generator/canvas.h"
#include "assets/generator/figure.h"

namespace gen {

namespace {

// The icon is drawn on a 256-unit tile and scaled to the size asked for.
constexpr double kTile = 256;

// The tile's outline: a rounded tile with a little room around it, as icon themes expect, or
// the whole square for a maskable icon (the launcher cuts its own shape out of it).
void tilePath(cairo_t* cr, IconShape shape) {
    if (shape == IconShape::Maskable) {
        cairo_rectangle(cr, -kTile / 2, -kTile / 2, kTile, kTile);
    } else {
        roundRectPath(cr, {0, 0}, kTile - 8, kTile - 8, 48);
    }
}

void drawIcon(cairo_t* cr, IconShape shape) {
    tilePath(cr, shape);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    linearSource(cr, {0, kTile / 2}, {0, -kTile / 2}, {{0, hex(0xffd6ea)}, {1, hex(0xe879b4)}});
    cairo_fill(cr);
    glow(cr, {0, 20}, 120, hex(0xffffff, 0.7));
    sparkles(cr, {0, 0}, kTile - 30, kTile - 30, 14, hex(0xffffff, 0.9), 7, 7);

    // Head and shoulders of the dress-up figure, the face filling most of the tile.
    const Figure figure = dressupFigure();
    Look look;
    look.iris = 3;
    look.shadow = 2;
    look.lips = 2;
    look.earrings = 1;
    look.hair = 2;
    look.dress = 1;
    // A maskable icon keeps the face inside the central circle every launcher's mask leaves.
    const double box = shape == IconShape::Maskable ? kTile * 0.62 : kTile;
    cairo_save(cr);
    fitBox(cr, figure.head.at(0, -40), 700 * figure.head.s, 700 * figure.head.s, {0, 0}, box, box);
    drawDressedFigure(cr, figure, look);
    cairo_restore(cr);
    cairo_restore(cr);

    if (shape == IconShape::Rounded) {
        tilePath(cr, shape);
        strokeWith(cr, hex(0xffffff, 0.85), 5);
    }
}

}  // namespace

void writeIcon(const std::filesystem::path& out, int size, IconShape shape) {
    Picture picture = sized(size, size, [size, shape](cairo_t* cr) {
        cairo_scale(cr, size / kTile, size / kTile);
        drawIcon(cr, shape);
    });
    writePng(picture, out);
}

}  // namespace gen
