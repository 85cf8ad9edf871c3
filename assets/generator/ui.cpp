/*
 * Builds glossy buttons, panels, cards and tool parts by stacking cairo shapes, with shadow, face
 * and highlight shaded from one base colour. Most helpers draw straight into the given context,
 * while arrowPath leaves just a path and shinySource just a source for the caller to use.
 * roundButton and thumbnail draw nothing yet: they return a Picture whose closure holds copies of
 * the arguments.
 */
#include "assets/generator/ui.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace gen {

void glossyCircle(cairo_t* cr, Point c, double r, Rgba colour) {
    circlePath(cr, {c.x, c.y - r * 0.06}, r);
    fillWith(cr, colour.shade(-0.45));
    circlePath(cr, c, r * 0.94);
    radialSource(cr, {c.x - r * 0.3, c.y + r * 0.35}, r * 1.3,
                 {{0, colour.shade(0.45)}, {0.55, colour}, {1, colour.shade(-0.25)}});
    cairo_fill(cr);
    // The fill cleared the path, so the same circle is made again for the rim.
    circlePath(cr, c, r * 0.94);
    strokeWith(cr, hex(0xffffff, 0.9), r * 0.07);
    ellipsePath(cr, {c.x - r * 0.1, c.y + r * 0.48}, r * 0.55, r * 0.26);
    fillWith(cr, hex(0xffffff, 0.35));
}

// Each inset shape loses half as much radius as width, which keeps the corners concentric. The
// innermost one uses radius - 6, so the radius must not be smaller than 6.
void glossyPanel(cairo_t* cr, Point c, double w, double h, double radius, Rgba colour) {
    roundRectPath(cr, {c.x, c.y - 3}, w, h, radius);
    fillWith(cr, colour.shade(-0.4));
    roundRectPath(cr, c, w - 4, h - 4, radius - 2);
    linearSource(cr, {c.x, c.y + h / 2}, {c.x, c.y - h / 2},
                 {{0, colour.shade(0.45)}, {0.5, colour}, {1, colour.shade(-0.15)}});
    cairo_fill(cr);
    roundRectPath(cr, c, w - 12, h - 12, radius - 6);
    strokeWith(cr, hex(0xffffff, 0.55), 3);
}

// dir only mirrors x. For size 100 and dir 1 the tip is at 50, the barbs at 2.5 and the tail at
// -42.5 from the centre.
void arrowPath(cairo_t* cr, Point c, double size, int dir) {
    const double s = size / 2;
    const double d = dir;
    polygonPath(cr, {{c.x + d * s, c.y},
                     {c.x + d * 0.05 * s, c.y + 0.85 * s},
                     {c.x + d * 0.05 * s, c.y + 0.38 * s},
                     {c.x - d * 0.85 * s, c.y + 0.38 * s},
                     {c.x - d * 0.85 * s, c.y - 0.38 * s},
                     {c.x + d * 0.05 * s, c.y - 0.38 * s},
                     {c.x + d * 0.05 * s, c.y - 0.85 * s}});
}

Picture roundButton(double size, Rgba colour, Drawing icon) {
    return {{0, 0}, size, size, 0, [=](cairo_t* cr) {
                glossyCircle(cr, {0, 0}, size / 2 - 3, colour);
                icon(cr);
            }};
}

Picture thumbnail(int number, Rgba accent, Drawing content, double width, double height) {
    // A 180 x 100 picture gives 1, so extra width only adds empty space beside the card.
    const double fit = std::min(width, height) / kThumbSize;
    return {{0, 0}, width, height, 0, [=](cairo_t* cr) {
                cairo_scale(cr, fit, fit);
                const double w = kThumbSize - 6;
                roundRectPath(cr, {0, -2}, w, w, 18);
                fillWith(cr, accent.shade(-0.45));
                roundRectPath(cr, {0, 0}, w, w, 18);
                linearSource(cr, {0, w / 2}, {0, -w / 2}, {{0, hex(0xffffff)}, {1, hex(0xffeef6)}});
                cairo_fill_preserve(cr);
                strokeWith(cr, accent, 4);
                cairo_save(cr);
                roundRectPath(cr, {0, 0}, w - 8, w - 8, 14);
                cairo_clip(cr);
                content(cr);
                cairo_restore(cr);
                // Drawn after the clip is lifted: the badge reaches 31 + 15 = 46 from the middle,
                // but the clip ends at 43.
                const Point badge{w / 2 - 16, -w / 2 + 16};
                circlePath(cr, badge, 15);
                outline(cr, accent, hex(0xffffff), 2.5);
                label(cr, std::to_string(number), badge, number >= 10 ? 14 : 17, hex(0xffffff));
            }};
}

void shinySource(cairo_t* cr, Point from, Point to, Rgba colour) {
    linearSource(
        cr, from, to,
        {{0, colour.shade(-0.3)}, {0.35, colour.shade(0.6)}, {0.55, colour}, {1, colour.shade(-0.35)}});
}

void bar(cairo_t* cr, Point a, Point b, double width, Rgba colour, Rgba line) {
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    strokeWith(cr, line, width + 3);
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    // The unit normal makes the gradient run across the bar, from edge to edge. When a equals b
    // there is no direction, and the fixed normal avoids a division by zero.
    const Point n = len > 0 ? Point{-(b.y - a.y) / len, (b.x - a.x) / len} : Point{0, 1};
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    shinySource(cr, a + n * (width / 2), a - n * (width / 2), colour);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

}  // namespace gen
