// Shared pieces of the game's buttons, panels, thumbnails and tools, so every picture of one
// kind is drawn by one helper. All draw in the y-up system of canvas.h.
#pragma once

#include "assets/generator/canvas.h"

namespace gen {

// A round glossy button body of radius r.
void glossyCircle(cairo_t* cr, Point c, double r, Rgba colour);
// A rounded glossy panel.
void glossyPanel(cairo_t* cr, Point c, double w, double h, double radius, Rgba colour);
// A fat arrow pointing left (dir -1) or right (dir +1), about size x size.
void arrowPath(cairo_t* cr, Point c, double size, int dir);
// A picture of a round button `size` across with an icon drawn over it (icon coordinates: the
// button's centre is (0, 0), its radius about size / 2).
Picture roundButton(double size, Rgba colour, Drawing icon);
// A thumbnail card showing its item (drawn by `content` into the box centred at (0, 6), about
// 80 x 76) with the item number in a badge. The picture is `width` x `height`; the card, drawn
// for a 100-point square and shrunk to fit the smaller side, sits in its middle.
constexpr double kThumbSize = 100;
Picture thumbnail(int number, Rgba accent, Drawing content, double width = kThumbSize,
                  double height = kThumbSize);
// Polished metal or plastic along a line, for tools.
void shinySource(cairo_t* cr, Point from, Point to, Rgba colour);
// A thick rounded bar from a to b.
void bar(cairo_t* cr, Point a, Point b, double width, Rgba colour, Rgba line);

}  // namespace gen
