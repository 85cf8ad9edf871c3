// The girl: one set of drawing functions for her face, her makeup, her hair and jewellery,
// and her full figure with dresses and shoes. Every function draws in scene coordinates
// (design units, y up) from a Head or Figure that says where she stands, so each layer the
// game places separately lines up with the others. Item numbers are the game's (1..10, 0 for
// the default look); the same number gives the same look in every scene.
#pragma once

#include <array>
#include <vector>

#include "assets/generator/canvas.h"

namespace gen {

// Screen sides: -1 is the left of the picture, +1 the right.
constexpr std::array<int, 2> kSides{-1, 1};

// The face, in head units: the face oval is 330 x 400 units, its centre at `centre`, and one
// unit is `s` design units.
struct Head {
    Point centre;
    double s = 1;
    // Brow lines from the inner end to the outer, in scene coordinates; empty: the usual arch.
    std::array<std::vector<Point>, 2> brows;

    Point at(double ux, double uy) const { return {centre.x + ux * s, centre.y + uy * s}; }
    Point eye(int side) const { return at(94 * side, 28); }
    double eyeHalfWidth() const { return 46 * s; }
    double eyeHalfHeight() const { return 30 * s; }
    Point nose() const { return at(0, -65); }
    Point mouth() const { return at(0, -125); }
    Point cheek(int side) const { return at(95 * side, -75); }
    Point ear(int side) const { return at(163 * side, -5); }
    Point lobe(int side) const { return at(166 * side, -36); }
    std::vector<Point> browLine(int side) const;
};

// Colours of skin and lines.
extern const Rgba kSkin;
extern const Rgba kSkinShadow;
extern const Rgba kSkinLine;
extern const Rgba kInk;

// ---- paths ----
void facePath(cairo_t* cr, const Head& head, double inset = 0);
// The opening of one eye; `grow` widens it on every side by that many design units.
void eyePath(cairo_t* cr, const Head& head, int side, double grow = 0);

// ---- the head and its parts ----
// Ears, face, nose and natural cheeks, and the default lips when `mouth`. The eyes are left to
// cutEyes and the layers behind.
void drawHeadBase(cairo_t* cr, const Head& head, bool mouth);
// Cuts both eye openings out of what is drawn so far in the current group.
void cutEyes(cairo_t* cr, const Head& head);
void drawEyeWhites(cairo_t* cr, const Head& head);
// iris item: 0 the default brown.
void drawIrises(cairo_t* cr, const Head& head, int item);
// lash item: 0 the default.
void drawLashes(cairo_t* cr, const Head& head, int item);
void drawEyeliner(cairo_t* cr, const Head& head);
void drawEyeShadow(cairo_t* cr, const Head& head, int item);
// Closed eyes that cover the openings and the upper lashes (the blink pictures).
void drawClosedEyes(cairo_t* cr, const Head& head);
void drawBrows(cairo_t* cr, const Head& head);
// lips item: 0 the default soft pink.
void drawLips(cairo_t* cr, const Head& head, int item);
void drawBlush(cairo_t* cr, const Head& head, int item);
void drawEarrings(cairo_t* cr, const Head& head, int item);
// One earring hanging from `top`, `s` design units a head unit.
void drawEarring(cairo_t* cr, Point top, double s, int item);
void drawNecklace(cairo_t* cr, const Head& head, int item);
// hair item: 0 the default style.
void drawHair(cairo_t* cr, const Head& head, int item);
// Neck and shoulders in a towel wrap (the spa) or a top (the makeup chair).
enum class Outfit { Towel, Top };
void drawBust(cairo_t* cr, const Head& head, Outfit outfit);
// The towel wound round the head in the spa.
void drawTurban(cairo_t* cr, const Head& head);
// The spa girl without her eyes: bust in a towel, head and turban, with the eye holes cut.
void drawSpaBody(cairo_t* cr, const Head& head);

// ---- the full figure (dress-up) ----
struct Figure {
    Head head;
    double x = 389;  // the body's middle line
    double shoulderY = 731, waistY = 600, hipY = 530, kneeY = 330, ankleY = 150, footY = 124;
    Point foot(int side) const { return {x + side * 36, footY}; }
};
// The figure of the dress-up scene.
Figure dressupFigure();
// Body, arms, legs and bare feet, with the face (no mouth, eyes left as holes).
void drawFigureBody(cairo_t* cr, const Figure& figure);
// dress item: 0 the default dress.
void drawDress(cairo_t* cr, const Figure& figure, int item);
void drawShoes(cairo_t* cr, const Figure& figure, int item);

// The whole girl flattened into one picture: used where the game shows her as one sprite.
struct Look {
    int iris = 0, shadow = 0, lashes = 0, blush = 1, lips = 0, earrings = 0, necklace = 0, hair = 0;
    int dress = 0, shoes = 1;
};
void drawDressedFigure(cairo_t* cr, const Figure& figure, const Look& look);

// Maps `from` (a box in drawing coordinates, centre and size) onto `to` keeping proportions.
void fitBox(cairo_t* cr, Point fromCentre, double fromW, double fromH, Point toCentre, double toW,
            double toH);

}  // namespace gen
