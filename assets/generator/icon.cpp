#include "assets/generator/icon.h"

#include "assets/generator/canvas.h"
#include "assets/generator/figure.h"

namespace gen {

namespace {

// The icon is drawn on a 256-unit tile and scaled to the size asked for.
constexpr double kTile = 256;

void drawIcon(cairo_t* cr) {
    // The tile leaves a little room around it, as icon themes expect.
    roundRectPath(cr, {0, 0}, kTile - 8, kTile - 8, 48);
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
    cairo_save(cr);
    fitBox(cr, figure.head.at(0, -40), 700 * figure.head.s, 700 * figure.head.s, {0, 0}, kTile, kTile);
    drawDressedFigure(cr, figure, look);
    cairo_restore(cr);
    cairo_restore(cr);

    roundRectPath(cr, {0, 0}, kTile - 8, kTile - 8, 48);
    strokeWith(cr, hex(0xffffff, 0.85), 5);
}

}  // namespace

void writeIcon(const std::filesystem::path& out, int size) {
    Picture picture = sized(size, size, [size](cairo_t* cr) {
        cairo_scale(cr, size / kTile, size / kTile);
        drawIcon(cr);
    });
    writePng(picture, out);
}

}  // namespace gen
