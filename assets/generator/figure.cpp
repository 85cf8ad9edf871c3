/*
 * Draws the character piece by piece from a Head or Figure, whose anchor points and scale `s`
 * place and size the parts, in y-up scene coordinates. An item number selects a colour through
 * itemColour and usually a shape through a switch, where unlisted numbers fall to a default.
 * Bodies are drawn in a cairo group and their eyes are then cut out as holes, so eye whites and
 * irises must be painted before the body to show through. Hair is built the same way, with a
 * window cut for the face. Nothing is remembered between calls; what ties the parts together is
 * the order in which they are painted.
 */
#include "assets/generator/figure.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "assets/generator/items.h"

namespace gen {

// These colours are set by function calls at start-up, so static initialisers in other files
// cannot count on them being ready.
const Rgba kSkin = hex(0xffdcc6);
const Rgba kSkinShadow = hex(0xf4b8a0);
const Rgba kSkinLine = hex(0xc9846a);
const Rgba kInk = hex(0x3a2228);

namespace {

constexpr double kPi = std::numbers::pi;
const Rgba kBrowColour = hex(0x5a3420);
const Rgba kAccent = hex(0xff5a9a);

// A cubic curve from p0 to p3, with p1 and p2 as its control points; `t` runs from 0 to 1.
struct Bezier {
    Point p0, p1, p2, p3;

    // The four weights add up to 1; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8.
    Point at(double t) const {
        const double u = 1 - t;
        return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
    }
    // The curve's derivative scaled to length 1. Where control points coincide the derivative can
    // be zero, and a fixed direction is returned instead of dividing by zero.
    Point tangent(double t) const {
        const double u = 1 - t;
        const Point d = (p1 - p0) * (3 * u * u) + (p2 - p1) * (6 * u * t) + (p3 - p2) * (3 * t * t);
        const double len = std::hypot(d.x, d.y);
        return len > 0 ? d * (1 / len) : Point{1, 0};
    }
    // Continues from the current point and does not move to p0, so the caller has to be at p0
    // already.
    void lineTo(cairo_t* cr) const { cairo_curve_to(cr, p1.x, p1.y, p2.x, p2.y, p3.x, p3.y); }
};

// A zero vector gives straight up, so coinciding points do not spread NaN into the paths built
// from it.
Point unit(Point p) {
    const double len = std::hypot(p.x, p.y);
    return len > 0 ? p * (1 / len) : Point{0, 1};
}

// The upper lid from the outer corner to the inner one, and the lower lid back.
Bezier upperLid(const Head& h, int side, double gx = 0, double gy = 0) {
    const Point e = h.eye(side);
    const double w = h.eyeHalfWidth() + gx, hh = h.eyeHalfHeight() + gy;
    // Multiplying by `side` mirrors the eye, so p0 is the corner away from the nose on both sides.
    // That corner sits 4 * s above the eye's centre and the inner one 2 * s below, which gives the
    // eye its upward slant.
    return {{e.x + side * w, e.y + 4 * h.s},
            {e.x + side * w * 0.55, e.y + hh * 1.45},
            {e.x - side * w * 0.6, e.y + hh * 1.3},
            {e.x - side * w, e.y - 2 * h.s}};
}

// Its ends repeat those of upperLid in reverse order, so with equal growth the two curves join
// into a closed outline. A corner moved in one has to be moved in the other.
Bezier lowerLid(const Head& h, int side, double gx = 0, double gy = 0) {
    const Point e = h.eye(side);
    const double w = h.eyeHalfWidth() + gx, hh = h.eyeHalfHeight() + gy;
    return {{e.x - side * w, e.y - 2 * h.s},
            {e.x - side * w * 0.55, e.y - hh * 1.2},
            {e.x + side * w * 0.6, e.y - hh * 1.1},
            {e.x + side * w, e.y + 4 * h.s}};
}

void eyeShape(cairo_t* cr, const Head& h, int side, double gx, double gy) {
    const Bezier up = upperLid(h, side, gx, gy), low = lowerLid(h, side, gx, gy);
    // Starts afresh so that no line is drawn from an earlier shape; that lets a caller collect
    // both eyes in one path.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, up.p0.x, up.p0.y);
    up.lineTo(cr);
    low.lineTo(cr);
    cairo_close_path(cr);
}

// A stroke whose width runs from w0 to w1 along the points (drawn as a filled outline).
void taperedStroke(cairo_t* cr, const std::vector<Point>& pts, double w0, double w1, Rgba colour) {
    // A single point has no direction, and the width step below divides by size - 1.
    if (pts.size() < 2) return;
    std::vector<Point> left, right;
    for (size_t i = 0; i < pts.size(); ++i) {
        // The direction at a point comes from its two neighbours; an end point stands in for its
        // own missing neighbour.
        const Point a = pts[i > 0 ? i - 1 : i], b = pts[i + 1 < pts.size() ? i + 1 : i];
        const Point t = unit(b - a);
        const Point n{-t.y, t.x};
        // Half of the interpolated width. For a brow of 6 points going from 14 to 6, the offsets
        // are 7 at the first point, 5.4 at the third and 3 at the last.
        const double w = (w0 + (w1 - w0) * double(i) / double(pts.size() - 1)) / 2;
        left.push_back(pts[i] + n * w);
        right.push_back(pts[i] - n * w);
    }
    std::vector<Point> outlinePts = left;
    // The right side is added backwards, so the outline goes up one side and down the other
    // instead of crossing itself.
    outlinePts.insert(outlinePts.end(), right.rbegin(), right.rend());
    smoothPath(cr, outlinePts, true);
    fillWith(cr, colour);
}

// Fills a unit circle under a scaled transform, which stretches the radial gradient together with
// the shape, so the fade follows the ellipse. `rotation` is in radians about `c`, and both radii
// must be non-zero because cairo rejects a scale of 0.
void scaledEllipseFill(cairo_t* cr, Point c, double rx, double ry, double rotation,
                       const std::vector<std::pair<double, Rgba>>& stops) {
    cairo_save(cr);
    cairo_translate(cr, c.x, c.y);
    cairo_rotate(cr, rotation);
    cairo_scale(cr, rx, ry);
    radialSource(cr, {0, 0}, 1, stops);
    circlePath(cr, {0, 0}, 1);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace

// A brow stored in the head wins and is returned as it is, in scene coordinates. Otherwise six
// points relative to the eye are scaled and mirrored. They run from the nose outwards, and a
// stored brow has to do the same, since drawBrows makes the first end the thick one.
std::vector<Point> Head::browLine(int side) const {
    const std::vector<Point>& given = brows[side < 0 ? 0 : 1];
    if (!given.empty()) return given;
    const Point e = eye(side);
    const double pts[6][2] = {{-55, 45}, {-38, 56}, {-18, 63}, {5, 63}, {28, 60}, {48, 50}};
    std::vector<Point> line;
    for (const auto& p : pts) line.push_back({e.x + side * p[0] * s, e.y + p[1] * s});
    return line;
}

// Traces 72 points of a curve that is an ordinary ellipse below the centre and a squarer one above
// it. `inset` is taken off both radii in scene units and is not scaled by the head.
void facePath(cairo_t* cr, const Head& head, double inset) {
    // Squarer over the forehead, rounder at the chin.
    const double a = 165 * head.s - inset, b = 200 * head.s - inset;
    std::vector<Point> pts;
    constexpr int kSteps = 72;
    for (int i = 0; i < kSteps; ++i) {
        const double t = 2 * kPi * i / kSteps;
        const double c = std::cos(t), sn = std::sin(t);
        // With exponent 2.5 the curve bulges: at 45 degrees the cosine 0.707 becomes 0.707^0.8 =
        // 0.758, so x is about 125 instead of 117 at s = 1. On the horizontal axis both exponents
        // give the same point, so the halves meet without a step.
        const double n = sn > 0 ? 2.5 : 2.0;
        // The power is taken of the absolute value and the sign put back after, because a negative
        // base with a fractional exponent gives NaN.
        pts.push_back({head.centre.x + a * std::copysign(std::pow(std::fabs(c), 2 / n), c),
                       head.centre.y + b * std::copysign(std::pow(std::fabs(sn), 2 / n), sn)});
    }
    polygonPath(cr, pts);
}

void eyePath(cairo_t* cr, const Head& head, int side, double grow) {
    eyeShape(cr, head, side, grow, grow);
}

// Erases whatever is on the current target inside both eyes. Call it within a pushed group, as the
// body functions here do; drawn straight onto the picture it would also wipe out the eye whites
// and irises painted earlier. The restore brings back the normal operator.
void cutEyes(cairo_t* cr, const Head& head) {
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    for (int side : kSides) eyePath(cr, head, side);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Draws the ears first so that the face covers their inner parts, then the face, and the nose on
// top. `mouth` is false where the lips are a layer of their own, as in drawFigureBody.
void drawHeadBase(cairo_t* cr, const Head& h, bool mouth) {
    const double s = h.s;
    for (int side : kSides) {
        const Point ear = h.ear(side);
        ellipsePath(cr, ear, 26 * s, 38 * s);
        outline(cr, kSkin, kSkinLine, 3 * s);
        cairo_new_sub_path(cr);
        cairo_arc(cr, ear.x - side * 2 * s, ear.y, 15 * s, 0, 2 * kPi);
        fillWith(cr, kSkinShadow.withAlpha(0.6));
    }
    facePath(cr, h);
    // The gradient is centred 30 units above the middle of the face, and the chin lies 200 below
    // it, so the darkest stop at 230 is reached just at the chin.
    radialSource(cr, h.at(0, 30), 230 * s, {{0, kSkin.shade(0.25)}, {0.7, kSkin}, {1, kSkinShadow}});
    // The path is kept for the outline that follows.
    cairo_fill_preserve(cr);
    strokeWith(cr, kSkinLine, 3 * s);
    for (int side : kSides) glow(cr, h.cheek(side), 46 * s, hex(0xff9aa8, 0.28));
    const Point n = h.nose();
    scaledEllipseFill(cr, n, 16 * s, 10 * s, 0,
                      {{0, kSkinShadow.withAlpha(0.7)}, {1, kSkinShadow.withAlpha(0)}});
    for (int side : kSides) {
        circlePath(cr, {n.x + side * 7 * s, n.y - 3 * s}, 2.6 * s);
        fillWith(cr, kSkinLine.withAlpha(0.8));
    }
    cairo_move_to(cr, n.x + 2 * s, n.y + 30 * s);
    cairo_curve_to(cr, n.x + 6 * s, n.y + 16 * s, n.x + 14 * s, n.y + 6 * s, n.x + 8 * s, n.y - 2 * s);
    strokeWith(cr, kSkinLine.withAlpha(0.75), 2.4 * s);
    circlePath(cr, {n.x - 3 * s, n.y + 6 * s}, 3 * s);
    fillWith(cr, hex(0xffffff, 0.6));
    if (mouth) drawLips(cr, h, 0);
}

void drawEyeWhites(cairo_t* cr, const Head& h) {
    for (int side : kSides) {
        const Point e = h.eye(side);
        // Grown by 3 * s beyond the lid curves, so the white runs on under the skin around the eye
        // hole and no gap shows at its rim.
        eyePath(cr, h, side, 3 * h.s);
        // The bluish tint fades out a quarter of the way down the eye, like the shadow of the
        // upper lid; the rest is white.
        linearSource(cr, {e.x, e.y + h.eyeHalfHeight()}, {e.x, e.y},
                     {{0, hex(0xd8dcef)}, {0.5, hex(0xffffff)}, {1, hex(0xffffff)}});
        cairo_fill(cr);
    }
}

// The iris is a full circle and is not clipped to the eye. The body painted over it later hides
// what lies outside the eye hole, so it belongs beneath the body.
void drawIrises(cairo_t* cr, const Head& h, int item) {
    const Rgba c = itemColour(Category::Iris, item);
    const double s = h.s;
    for (int side : kSides) {
        const Point e = h.eye(side);
        const Point ic{e.x, e.y - 2 * s};
        circlePath(cr, ic, 24 * s);
        // With y pointing up, the bright centre lies 6 * s below the middle of the iris, which
        // leaves its upper part dark, as if shaded by the lid.
        radialSource(cr, {ic.x, ic.y - 6 * s}, 24 * s, {{0, c.shade(0.45)}, {0.6, c}, {1, c.shade(-0.45)}});
        cairo_fill_preserve(cr);
        strokeWith(cr, c.shade(-0.6), 2 * s);
        circlePath(cr, ic, 11 * s);
        fillWith(cr, hex(0x140a10));
        // The highlights are not mirrored by `side`: both eyes have them at the same offset, as
        // from a single light.
        circlePath(cr, {ic.x - 8 * s, ic.y + 8 * s}, 6.5 * s);
        fillWith(cr, hex(0xffffff, 0.95));
        circlePath(cr, {ic.x + 8 * s, ic.y - 8 * s}, 3 * s);
        fillWith(cr, hex(0xffffff, 0.85));
    }
}

namespace {

// `length` and `width` are in head units and are multiplied by the head's scale when drawn.
// `bottom` adds lashes on the lower lid, `wing` a point at the outer corner, and `sparkle` stars
// on some of the tips.
struct LashStyle {
    int count;
    double length;
    bool bottom;
    bool wing;
    bool sparkle;
    double width;
};

// Item 0, like other unlisted numbers, gets four short lashes, so the lids are never bare.
LashStyle lashStyle(int item) {
    switch (item) {
        case 1:
            return {5, 15, false, false, false, 2.6};
        case 2:
            return {6, 22, false, false, false, 2.6};
        case 3:
            return {8, 26, true, false, false, 3.4};
        case 4:
            return {6, 18, false, false, false, 3.0};
        case 5:
            return {6, 18, true, false, false, 3.0};
        case 6:
            return {5, 17, false, false, false, 2.8};
        case 7:
            return {6, 18, false, false, true, 2.8};
        case 8:
            return {6, 18, true, false, false, 2.8};
        case 9:
            return {5, 20, false, true, false, 3.0};
        case 10:
            return {7, 20, true, false, false, 2.8};
        default:
            return {4, 12, false, false, false, 2.6};
    }
}

}  // namespace

void drawLashes(cairo_t* cr, const Head& h, int item) {
    const LashStyle st = lashStyle(item);
    const Rgba c = itemColour(Category::Lashes, item);
    const double s = h.s;
    for (int side : kSides) {
        const Bezier up = upperLid(h, side);
        cairo_move_to(cr, up.p0.x, up.p0.y);
        up.lineTo(cr);
        strokeWith(cr, c, 4.5 * s);
        for (int i = 0; i < st.count; ++i) {
            // Lashes cover the outer part of the lid, from t = 0.03 to 0.58; five of them sit at
            // 0.03, 0.1675, 0.305, 0.4425 and 0.58. The max() keeps a count of 1 from dividing by
            // zero.
            const double t = 0.03 + 0.55 * i / std::max(1, st.count - 1);
            const Point p = up.at(t);
            const Point tg = up.tangent(t);
            Point n{-tg.y, tg.x};
            // The lids of the two eyes are traced in opposite directions, so the normal points
            // down on one of them; flipping it makes the lashes grow upwards on both.
            if (n.y < 0) n = n * -1;
            // The outward lean is strongest at the outer corner: 0.87 at t = 0.03, falling to 0.38
            // at t = 0.58.
            const Point dir = unit(n + Point{side * 0.9 * (1 - t), 0});
            // Lashes shorten towards the nose: a length of 15 gives about 14.8 at the outer corner
            // and 11.1 at the last lash.
            const double len = st.length * s * (1 - 0.45 * t);
            const Point mid = p + n * (len * 0.55);
            const Point end = p + dir * len;
            cairo_move_to(cr, p.x, p.y);
            // Both control points lie on the normal while the tip leans outwards, so the lash
            // leaves the lid straight and then bends.
            cairo_curve_to(cr, mid.x, mid.y, mid.x, mid.y, end.x, end.y);
            strokeWith(cr, c, st.width * s);
            // Every second lash, starting with the second, carries a star.
            if (st.sparkle && i % 2 == 1) {
                starPath(cr, end, 5 * s, 1.5 * s, 4);
                fillWith(cr, hex(0xffd84a));
            }
        }
        if (st.bottom) {
            const Bezier low = lowerLid(h, side);
            for (int i = 0; i < 3; ++i) {
                // The lower lid runs from the inner corner outwards, so 0.62, 0.76 and 0.90 are on
                // its outer part.
                const double t = 0.62 + 0.14 * i;
                const Point p = low.at(t);
                const Point end = p + unit(Point{side * 0.6, -1}) * (7 * s);
                cairo_move_to(cr, p.x, p.y);
                cairo_line_to(cr, end.x, end.y);
                strokeWith(cr, c, 2 * s);
            }
        }
        if (st.wing) {
            // A small triangle that leaves the outer corner and comes back to the lid at t = 0.18,
            // so it merges with the lid line.
            polygonPath(cr, {up.p0 + Point{0, 3 * s}, up.p0 + Point{side * 18 * s, 12 * s}, up.at(0.18)});
            fillWith(cr, c);
        }
    }
}

void drawEyeliner(cairo_t* cr, const Head& h) {
    const double s = h.s;
    for (int side : kSides) {
        // The lid is grown by one unit, so the liner lies just outside the line that drawLashes
        // strokes on the same curve.
        const Bezier up = upperLid(h, side, 1 * s, 1 * s);
        cairo_move_to(cr, up.p0.x, up.p0.y);
        up.lineTo(cr);
        strokeWith(cr, kInk, 3.5 * s);
        polygonPath(cr, {up.p0 + Point{0, 2 * s}, up.p0 + Point{side * 14 * s, 9 * s}, up.at(0.15)});
        fillWith(cr, kInk);
    }
}

// Fills the area between the upper lid and a second curve above it that returns from the inner
// corner to beyond the outer one.
void drawEyeShadow(cairo_t* cr, const Head& h, int item) {
    const Rgba c = itemColour(Category::Shadow, item);
    const double s = h.s;
    for (int side : kSides) {
        const Point e = h.eye(side);
        const Bezier up = upperLid(h, side, 0, 0.5 * s);
        const double w = h.eyeHalfWidth(), hh = h.eyeHalfHeight();
        cairo_new_sub_path(cr);
        cairo_move_to(cr, up.p0.x, up.p0.y);
        up.lineTo(cr);
        cairo_curve_to(cr, e.x - side * w * 0.9, e.y + hh + 24 * s, e.x + side * w * 0.5, e.y + hh + 40 * s,
                       up.p0.x + side * 10 * s, up.p0.y + 12 * s);
        cairo_close_path(cr);
        // Strongest near the lid and fading to nothing 34 * s above the eye's half height, so the
        // colour thins out upwards.
        linearSource(cr, {e.x, e.y + hh * 0.7}, {e.x, e.y + hh + 34 * s},
                     {{0, c.withAlpha(0.9)}, {0.55, c.withAlpha(0.6)}, {1, c.withAlpha(0)}});
        cairo_fill(cr);
        if (item == 5 || item == 9 || item == 8) {
            // The seed differs by item and side, so the two eyes do not get the same scatter: item
            // 5 uses 36 on one side and 38 on the other. The added 2 keeps the sum positive for
            // side -1.
            sparkles(cr, {e.x + side * 10 * s, e.y + hh + 10 * s}, 60 * s, 16 * s, 5, hex(0xffffff, 0.9),
                     unsigned(item * 7 + side + 2), 3.5 * s);
        }
    }
}

// Meant to lie over an open eye: it first covers it with skin, then draws the shut lid.
void drawClosedEyes(cairo_t* cr, const Head& h) {
    const double s = h.s;
    for (int side : kSides) {
        const Point e = h.eye(side);
        // Grown by 7 * s sideways and 13 * s in height, so the patch reaches past the rim of the
        // open eye.
        eyeShape(cr, h, side, 7 * s, 13 * s);
        linearSource(cr, {e.x, e.y + 40 * s}, {e.x, e.y - 30 * s}, {{0, kSkinShadow}, {1, kSkin}});
        cairo_fill(cr);
        const Bezier up = upperLid(h, side);
        // Keeps the corners of the open upper lid but pulls the middle down; at t = 0.5 the line
        // is 11.75 * s below the eye's centre.
        const Bezier lid{
            up.p0, {e.x + side * 25 * s, e.y - 16 * s}, {e.x - side * 25 * s, e.y - 16 * s}, up.p3};
        cairo_move_to(cr, lid.p0.x, lid.p0.y);
        lid.lineTo(cr);
        strokeWith(cr, kInk, 4 * s);
        for (int i = 0; i < 3; ++i) {
            // Counted from the outer corner, at 0.12, 0.28 and 0.44, so the lashes sit on the
            // outer half and point down and outwards.
            const Point p = lid.at(0.12 + 0.16 * i);
            const Point end = p + unit(Point{side * 0.7, -1}) * (10 * s);
            cairo_move_to(cr, p.x, p.y);
            cairo_line_to(cr, end.x, end.y);
            strokeWith(cr, kInk, 2.6 * s);
        }
    }
}

void drawBrows(cairo_t* cr, const Head& h) {
    for (int side : kSides) {
        taperedStroke(cr, h.browLine(side), 14 * h.s, 6 * h.s, kBrowColour);
    }
}

// Both lips are one closed outline: four curves go from the left corner over the dip in the middle
// to the right corner, and the fifth comes back below. Left and right are written out separately,
// so a change on one side needs its mirror image on the other.
void drawLips(cairo_t* cr, const Head& h, int item) {
    const Rgba c = itemColour(Category::Lips, item);
    const double s = h.s;
    const Point m = h.mouth();
    cairo_new_sub_path(cr);
    cairo_move_to(cr, m.x - 42 * s, m.y + 1 * s);
    cairo_curve_to(cr, m.x - 32 * s, m.y + 10 * s, m.x - 20 * s, m.y + 18 * s, m.x - 11 * s, m.y + 16 * s);
    cairo_curve_to(cr, m.x - 5 * s, m.y + 15 * s, m.x - 2 * s, m.y + 12 * s, m.x, m.y + 10 * s);
    cairo_curve_to(cr, m.x + 2 * s, m.y + 12 * s, m.x + 5 * s, m.y + 15 * s, m.x + 11 * s, m.y + 16 * s);
    cairo_curve_to(cr, m.x + 20 * s, m.y + 18 * s, m.x + 32 * s, m.y + 10 * s, m.x + 42 * s, m.y + 1 * s);
    cairo_curve_to(cr, m.x + 30 * s, m.y - 22 * s, m.x - 30 * s, m.y - 22 * s, m.x - 42 * s, m.y + 1 * s);
    cairo_close_path(cr);
    linearSource(cr, {m.x, m.y + 16 * s}, {m.x, m.y - 18 * s},
                 {{0, c.shade(-0.1)}, {0.5, c}, {1, c.shade(0.15)}});
    cairo_fill_preserve(cr);
    strokeWith(cr, c.shade(-0.35), 1.6 * s);
    // Drawn over the filled shape, this line is what separates the upper lip from the lower.
    cairo_move_to(cr, m.x - 40 * s, m.y + 2 * s);
    cairo_curve_to(cr, m.x - 15 * s, m.y - 4 * s, m.x + 15 * s, m.y - 4 * s, m.x + 40 * s, m.y + 2 * s);
    strokeWith(cr, c.shade(-0.5), 2.2 * s);
    ellipsePath(cr, {m.x + 8 * s, m.y - 9 * s}, 10 * s, 3.5 * s);
    fillWith(cr, hex(0xffffff, 0.5));
    // A fixed seed gives the same glitter on each run.
    if (item == 10) sparkles(cr, {m.x, m.y - 2 * s}, 70 * s, 24 * s, 9, hex(0xfffbe0), 41, 3.5 * s);
}

void drawBlush(cairo_t* cr, const Head& h, int item) {
    const Rgba c = itemColour(Category::Blush, item);
    const double s = h.s;
    for (int side : kSides) {
        const Point p = h.cheek(side);
        // The last stop is fully transparent, so the blush has no visible rim.
        scaledEllipseFill(cr, p, 44 * s, 28 * s, 0,
                          {{0, c.withAlpha(0.7)}, {0.6, c.withAlpha(0.4)}, {1, c.withAlpha(0)}});
        if (item == 9) {
            for (int i = 0; i < 3; ++i) {
                // Three hearts at -20, 0 and 20 units, the middle one raised by 6 and the outer
                // ones lowered by 2.
                heartPath(cr, {p.x + (i - 1) * 20 * s, p.y + (i == 1 ? 6 : -2) * s}, 13 * s);
                fillWith(cr, c.shade(-0.2));
            }
        } else if (item == 10) {
            sparkles(cr, p, 70 * s, 36 * s, 7, hex(0xffffff, 0.95), unsigned(60 + side), 4 * s);
        }
    }
}

// Needs a hanging point and a scale, not a head, so it can be used away from the face as well. The
// golden stud is drawn before the switch, so an item without a case still shows the stud alone.
void drawEarring(cairo_t* cr, Point top, double s, int item) {
    const Rgba c = itemColour(Category::Earrings, item);
    const Rgba line = c.shade(-0.45);
    circlePath(cr, top, 4 * s);
    outline(cr, hex(0xe8c050), hex(0x9a7020), 1.2 * s);
    const Point hang{top.x, top.y - 20 * s};
    switch (item) {
        case 1:
            // The ring's centre is 18 below the stud and its radius 17, so it passes just under
            // the stud's middle. The circle is added twice because strokeWith clears the path; the
            // thin light line on the wide dark one looks like polished metal.
            circlePath(cr, {top.x, top.y - 18 * s}, 17 * s);
            strokeWith(cr, c.shade(-0.2), 5 * s);
            circlePath(cr, {top.x, top.y - 18 * s}, 17 * s);
            strokeWith(cr, c.shade(0.4), 2 * s);
            break;
        case 2:
            circlePath(cr, hang, 11 * s);
            radialSource(cr, {hang.x - 3 * s, hang.y + 3 * s}, 12 * s,
                         {{0, hex(0xffffff)}, {1, c.shade(-0.15)}});
            cairo_fill(cr);
            break;
        case 3:
            heartPath(cr, hang, 26 * s);
            outline(cr, c, line, 1.5 * s);
            break;
        case 4:
            starPath(cr, hang, 15 * s, 6.5 * s, 5);
            outline(cr, c, line, 1.5 * s);
            break;
        case 5:
            polygonPath(cr, {{hang.x, hang.y + 13 * s},
                             {hang.x + 10 * s, hang.y},
                             {hang.x, hang.y - 16 * s},
                             {hang.x - 10 * s, hang.y}});
            outline(cr, c, line, 1.5 * s);
            break;
        case 6:
            flowerPath(cr, hang, 16 * s, 5);
            outline(cr, c, line, 1.2 * s);
            circlePath(cr, hang, 4 * s);
            fillWith(cr, hex(0xffe040));
            break;
        case 7:
            cairo_move_to(cr, top.x, top.y);
            cairo_line_to(cr, top.x, top.y - 22 * s);
            strokeWith(cr, hex(0xc0a040), 2 * s);
            dropPath(cr, {top.x, top.y - 20 * s}, 16 * s, 28 * s);
            outline(cr, c, line, 1.5 * s);
            break;
        case 8:
            polygonPath(
                cr,
                {{top.x, top.y - 4 * s}, {top.x + 13 * s, top.y - 30 * s}, {top.x - 13 * s, top.y - 30 * s}});
            outline(cr, c, line, 1.5 * s);
            break;
        case 9:
            for (int k : {-1, 1}) {
                cairo_move_to(cr, top.x, top.y);
                cairo_line_to(cr, top.x + k * 8 * s, top.y - 18 * s);
                strokeWith(cr, hex(0x3a9a3a), 2 * s);
                circlePath(cr, {top.x + k * 8 * s, top.y - 24 * s}, 8 * s);
                outline(cr, c, line, 1.2 * s);
            }
            break;
        case 10:
            // Starting each circle as its own sub-path avoids a line joining them.
            cairo_new_sub_path(cr);
            cairo_arc(cr, hang.x, hang.y, 15 * s, 0, 2 * kPi);
            cairo_new_sub_path(cr);
            cairo_arc(cr, hang.x + 7 * s, hang.y + 4 * s, 12 * s, 0, 2 * kPi);
            // The even-odd rule leaves the overlap of the two circles empty, which makes the moon
            // shape.
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            outline(cr, c, line, 1.2 * s);
            // The fill rule stays with the context, so it is set back; otherwise overlapping
            // shapes filled later would show holes where they cross.
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
            break;
        default:
            break;
    }
}

void drawEarrings(cairo_t* cr, const Head& h, int item) {
    // drawEarring is not told the side, so both ears get the same picture, not mirrored ones.
    for (int side : kSides) drawEarring(cr, h.lobe(side), h.s, item);
}

void drawNecklace(cairo_t* cr, const Head& h, int item) {
    const Rgba c = itemColour(Category::Necklace, item);
    const double s = h.s;
    // The choker lies higher on the neck and has neither chain nor pendant, so it is finished here
    // and does not reach the code below.
    if (item == 8) {  // a choker with a gem
        cairo_move_to(cr, h.at(-44, -235).x, h.at(-44, -235).y);
        const Point c1 = h.at(-16, -256), c2 = h.at(16, -256), e = h.at(44, -235);
        cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, e.x, e.y);
        strokeWith(cr, c, 12 * s);
        circlePath(cr, h.at(0, -254), 9 * s);
        outline(cr, hex(0xe0203c), hex(0x800010), 1.5 * s);
        return;
    }
    const std::vector<Point> chain{h.at(-56, -268), h.at(-42, -318), h.at(0, -342), h.at(42, -318),
                                   h.at(56, -268)};
    if (item == 2 || item == 7) {  // beads
        // Seventeen beads along a sine arc from y = -268 at the ends to -342 in the middle, the
        // same lowest point as the plain chain. For item 7 the hue goes once round the colour
        // circle, so the first and last bead match.
        for (int i = 0; i <= 16; ++i) {
            const double t = i / 16.0;
            const Point bead = h.at(-56 + 112 * t, -268 - 74 * std::sin(kPi * t));
            const Rgba bc = item == 2 ? c : hsl(360.0 * t, 0.8, 0.6);
            circlePath(cr, bead, 6.5 * s);
            radialSource(cr, {bead.x - 2 * s, bead.y + 2 * s}, 7 * s,
                         {{0, bc.shade(0.6)}, {1, bc.shade(-0.1)}});
            cairo_fill(cr);
        }
    } else {
        smoothPath(cr, chain, false);
        strokeWith(cr, c.shade(-0.2), 3 * s);
    }
    // The pendant's centre is 20 units below the chain's lowest point at -342.
    const Point p = h.at(0, -362);
    const Rgba line = c.shade(-0.5);
    switch (item) {
        // Item 0 shares the heart, so a call without a chosen item still draws a complete
        // necklace.
        case 0:
        case 1:
            heartPath(cr, p, 30 * s);
            outline(cr, c, line, 1.5 * s);
            break;
        case 2:
            circlePath(cr, p, 10 * s);
            outline(cr, c.shade(0.4), line, 1.5 * s);
            break;
        case 3:
            starPath(cr, p, 18 * s, 7.5 * s, 5);
            outline(cr, c, line, 1.5 * s);
            break;
        case 4:
            polygonPath(cr, {{p.x, p.y + 14 * s},
                             {p.x + 13 * s, p.y + 4 * s},
                             {p.x, p.y - 18 * s},
                             {p.x - 13 * s, p.y + 4 * s}});
            outline(cr, c, line, 1.5 * s);
            break;
        case 5:
            dropPath(cr, {p.x, p.y + 14 * s}, 20 * s, 32 * s);
            outline(cr, c, line, 1.5 * s);
            break;
        case 6:
            flowerPath(cr, p, 20 * s, 6);
            outline(cr, c, line, 1.2 * s);
            circlePath(cr, p, 5 * s);
            fillWith(cr, hex(0xffe040));
            break;
        case 7:
            circlePath(cr, p, 9 * s);
            outline(cr, hex(0xffe040), line, 1.5 * s);
            break;
        case 9:
            ellipsePath(cr, p, 11 * s, 15 * s);
            outline(cr, c, line, 1.5 * s);
            break;
        case 10:
            for (int k : {-1, 1}) {
                ellipsePath(cr, {p.x + k * 11 * s, p.y + 4 * s}, 11 * s, 9 * s);
                outline(cr, c, line, 1.2 * s);
                ellipsePath(cr, {p.x + k * 8 * s, p.y - 9 * s}, 7 * s, 6 * s);
                outline(cr, c.shade(0.3), line, 1.2 * s);
            }
            break;
        default:
            break;
    }
    // A small shine on the pendant; the two bead necklaces go without it.
    if (item != 2 && item != 7) {
        circlePath(cr, {p.x - 4 * s, p.y + 4 * s}, 2.5 * s);
        fillWith(cr, hex(0xffffff, 0.7));
    }
}

// ---- hair ----

namespace {

using Shape = std::function<void(cairo_t*)>;  // adds sub-paths in scene coordinates

enum class Edge { Blunt, Parted, Swept, Curly };

struct HairStyle {
    std::vector<Shape> shapes;  // the hair mass, drawn as one union
    Edge edge = Edge::Blunt;    // where the hair meets the face
};

// The hair's edge from left to right in head units. Lower y values let the hair hang further over
// the forehead: in the middle Blunt reaches down to 122, Parted to 160. Swept is deliberately
// lopsided, high on the left and low on the right. drawHair closes the outline below the chin.
std::vector<Point> edgePoints(Edge edge) {
    switch (edge) {
        case Edge::Blunt:
            return {{-200, 40}, {-168, 72}, {-130, 110}, {-90, 118}, {-45, 110}, {0, 122},
                    {45, 110},  {90, 118},  {130, 110},  {168, 72},  {200, 40}};
        case Edge::Parted:
            return {{-200, 40}, {-168, 72}, {-120, 136}, {-60, 160}, {-10, 166}, {0, 160},
                    {10, 166},  {60, 160},  {120, 136},  {168, 72},  {200, 40}};
        case Edge::Swept:
            return {{-200, 60}, {-168, 140}, {-110, 152}, {-40, 140},
                    {30, 122},  {100, 98},   {150, 70},   {200, 20}};
        case Edge::Curly:
            return {{-200, 40}, {-165, 80}, {-125, 120}, {-85, 104}, {-42, 124}, {0, 106},
                    {42, 124},  {85, 104},  {125, 120},  {165, 80},  {200, 40}};
    }
    return {};
}

// The lambda copies the Head as well as the numbers, so the shape can be stored and drawn after
// this call has returned.
Shape ellipseShape(const Head& h, double ux, double uy, double rx, double ry) {
    return [=](cairo_t* cr) { ellipsePath(cr, h.at(ux, uy), rx * h.s, ry * h.s); };
}

Shape smoothShape(const Head& h, std::vector<Point> units) {
    return [=](cairo_t* cr) {
        std::vector<Point> pts;
        // Converted from head units each time the shape is drawn, using the copied head.
        for (const Point& u : units) pts.push_back(h.at(u.x, u.y));
        smoothPath(cr, pts, true);
    };
}

// Both side curtains from the temples down to `bottom`, `wave` giving their outer edge a ripple.
void addCurtains(HairStyle& st, const Head& h, double bottom, double outer, double wave) {
    for (int side : kSides) {
        std::vector<Point> pts;
        const int steps = 8;
        for (int i = 0; i <= steps; ++i) {
            // Nine heights from 80 down to `bottom`; for bottom = -360 they are 55 apart.
            const double y = 80 - (80 - bottom) * i / steps;
            // With `wave` 0 the outer edge is straight; otherwise it moves in and out by up to
            // that many units.
            const double ripple = wave * std::sin(i * 1.7);
            pts.push_back({side * (outer + ripple), y});
        }
        pts.push_back({side * (outer - 30), bottom - 12});
        pts.push_back({side * 135.0, bottom + 6});
        // Back up the inner edge, which closes the strip. Where it overlaps the face it does no
        // harm, since drawHair cuts the face free afterwards.
        for (int i = steps; i >= 0; --i) {
            const double y = 80 - (80 - bottom) * i / steps;
            pts.push_back({side * 135.0, y});
        }
        st.shapes.push_back(smoothShape(h, pts));
    }
}

// Builds curls from overlapping ellipses: two columns on each side, then nine more in an arc over
// the crown.
void addCurls(HairStyle& st, const Head& h, double bottom) {
    for (int side : kSides) {
        // Rows are 42 apart while the ellipses are 72 and 64 high, so they merge without gaps. For
        // bottom = -300 there are ten rows, the last at y = -288.
        for (double y = 90; y >= bottom; y -= 42) {
            st.shapes.push_back(ellipseShape(h, side * 190, y, 40, 36));
            st.shapes.push_back(ellipseShape(h, side * 152, y - 20, 34, 32));
        }
    }
    for (int i = 0; i < 9; ++i) {
        // From 18 to 162 degrees, so the arc covers the top and ends above the ears.
        const double a = kPi * (0.1 + 0.8 * i / 8.0);
        st.shapes.push_back(ellipseShape(h, 190 * std::cos(a), 45 + 210 * std::sin(a), 44, 40));
    }
}

// Collects a style's shapes and the edge that fits it. The order of the shapes does not matter,
// because drawHair strokes them all before it fills them as one. Item 0 and unlisted numbers give
// long, slightly wavy hair with a parting.
HairStyle hairStyle(const Head& h, int item) {
    HairStyle st;
    // The crown, hugging the head above the ears.
    st.shapes.push_back(ellipseShape(h, 0, 60, 182, 205));
    switch (item) {
        case 1:
            addCurtains(st, h, -360, 206, 0);
            st.edge = Edge::Blunt;
            break;
        case 2:
            addCurtains(st, h, -205, 204, 0);
            st.shapes.push_back(ellipseShape(h, -170, -190, 42, 28));
            st.shapes.push_back(ellipseShape(h, 170, -190, 42, 28));
            st.edge = Edge::Blunt;
            break;
        case 3:
            for (int side : kSides) {
                st.shapes.push_back(smoothShape(h, {{side * 175.0, 70},
                                                    {side * 245.0, 20},
                                                    {side * 275.0, -140},
                                                    {side * 240.0, -300},
                                                    {side * 215.0, -180},
                                                    {side * 185.0, -20}}));
            }
            st.edge = Edge::Parted;
            break;
        case 4:
            st.shapes.push_back(ellipseShape(h, 0, 268, 80, 70));
            addCurtains(st, h, -60, 196, 0);
            st.edge = Edge::Swept;
            break;
        case 5:
            addCurls(st, h, -300);
            st.edge = Edge::Curly;
            break;
        case 6:
            // A second, larger cap over the crown gives this short style its volume.
            st.shapes.push_back(ellipseShape(h, 0, 50, 196, 220));
            addCurtains(st, h, -30, 198, 0);
            st.edge = Edge::Swept;
            break;
        case 7:
            addCurtains(st, h, -110, 200, 0);
            for (int i = 0; i < 7; ++i) {
                // Seven links of a braid on one side, from y = -20 to -332. They drift outwards by
                // 5 a step, swing 8 left and right in turn and get narrower, from 34 to 28.
                const double y = -20 - 52.0 * i;
                st.shapes.push_back(ellipseShape(h, 182 + 5.0 * i + (i % 2 ? 8 : -8), y, 34 - i, 32));
            }
            // The loose tuft below the braid; the tie drawn by hairAccessories at y = -375 covers
            // the point where it begins.
            st.shapes.push_back(
                smoothShape(h, {{210, -380}, {240, -440}, {205, -420}, {175, -445}, {190, -385}}));
            st.edge = Edge::Swept;
            break;
        case 8:
            st.shapes.push_back(smoothShape(h, {{110, 240},
                                                {200, 262},
                                                {270, 190},
                                                {285, 40},
                                                {262, -120},
                                                {220, -270},
                                                {205, -140},
                                                {212, 30},
                                                {170, 150}}));
            st.edge = Edge::Parted;
            break;
        case 9:
            addCurtains(st, h, -255, 210, 12);
            st.edge = Edge::Blunt;
            break;
        case 10:
            st.shapes.push_back(ellipseShape(h, -140, 235, 68, 64));
            st.shapes.push_back(ellipseShape(h, 140, 235, 68, 64));
            addCurtains(st, h, -80, 198, 0);
            st.edge = Edge::Blunt;
            break;
        default:
            addCurtains(st, h, -330, 208, 10);
            st.edge = Edge::Parted;
            break;
    }
    return st;
}

// Positions here are matched by hand to the shapes in hairStyle, so moving a bun, tail or braid
// means moving its tie too.
void hairAccessories(cairo_t* cr, const Head& h, int item) {
    const double s = h.s;
    switch (item) {
        case 0: {  // a headband
            cairo_new_sub_path(cr);
            // The arc is built under a stretched transform, but the transform is undone before the
            // stroke; otherwise the band's thickness would be stretched as well.
            cairo_save(cr);
            cairo_translate(cr, h.at(0, 45).x, h.at(0, 45).y);
            cairo_scale(cr, 190 * s, 206 * s);
            cairo_arc(cr, 0, 0, 1, kPi * 0.12, kPi * 0.88);
            cairo_restore(cr);
            strokeWith(cr, kAccent, 16 * s);
            break;
        }
        case 3:
            for (int side : kSides) {
                circlePath(cr, h.at(side * 200, 40), 14 * s);
                outline(cr, kAccent, kAccent.shade(-0.4), 2 * s);
            }
            break;
        case 4:
            ellipsePath(cr, h.at(0, 214), 52 * s, 12 * s);
            outline(cr, kAccent, kAccent.shade(-0.4), 2 * s);
            break;
        case 7:
            circlePath(cr, h.at(212, -375), 12 * s);
            outline(cr, kAccent, kAccent.shade(-0.4), 2 * s);
            break;
        case 8:
            ellipsePath(cr, h.at(175, 238), 20 * s, 28 * s);
            outline(cr, kAccent, kAccent.shade(-0.4), 2 * s);
            break;
        case 10:
            for (int side : kSides) {
                ellipsePath(cr, h.at(side * 128, 180), 30 * s, 9 * s);
                outline(cr, kAccent, kAccent.shade(-0.4), 2 * s);
            }
            break;
        default:
            break;
    }
}

}  // namespace

// Draws the hair as a separate image in a group, cuts out the face and then paints the result over
// what is there. It has to follow the head, whose forehead and ears it covers.
void drawHair(cairo_t* cr, const Head& h, int item) {
    const Rgba c = itemColour(Category::Hair, item);
    const Rgba line = c.shade(-0.5);
    const double s = h.s;
    const HairStyle st = hairStyle(h, item);
    // Adds every shape to one path. As they are traced in the same direction, a single fill covers
    // their union without holes at the overlaps.
    auto massPath = [&] {
        for (const Shape& shape : st.shapes) shape(cr);
    };
    // The face window: the face below the hair's edge.
    std::vector<Point> window;
    for (const Point& u : edgePoints(st.edge)) window.push_back(h.at(u.x, u.y));
    // Two points far below the chin close the window, so it takes in the whole face under the
    // hair's edge.
    window.push_back(h.at(260, -600));
    window.push_back(h.at(-260, -600));

    // The group is what confines the erasing below to the hair; without it the face already on the
    // picture would be erased too.
    cairo_push_group(cr);
    // Stroke every shape first and fill them all after, so only the outline of the union shows.
    for (const Shape& shape : st.shapes) {
        shape(cr);
        strokeWith(cr, line, 6 * s);
    }
    massPath();
    linearSource(cr, h.at(0, 260), h.at(0, -360), {{0, c.shade(0.25)}, {0.5, c}, {1, c.shade(-0.15)}});
    cairo_fill(cr);
    // Shine and a few strands.
    cairo_save(cr);
    // The clip keeps the shine and strands within the hair, so their ends need not be exact.
    massPath();
    cairo_clip(cr);
    smoothPath(cr, {h.at(-140, 150), h.at(-80, 212), h.at(0, 232), h.at(60, 226)}, false);
    strokeWith(cr, hex(0xffffff, 0.35), 16 * s);
    for (int side : kSides) {
        smoothPath(cr,
                   {h.at(side * 60, 250), h.at(side * 150, 160), h.at(side * 175, 0), h.at(side * 178, -200)},
                   false);
        strokeWith(cr, line.withAlpha(0.35), 2.5 * s);
    }
    // The outline along the face, only where there is hair.
    cairo_save(cr);
    // This clip is combined with the hair clip still in force, leaving the part of the face that
    // hair covers.
    facePath(cr, h);
    cairo_clip(cr);
    polygonPath(cr, window);
    strokeWith(cr, line, 5 * s);
    cairo_restore(cr);
    cairo_restore(cr);
    // Cut the face window out.
    cairo_save(cr);
    facePath(cr, h);
    // The window is far wider than the face and reaches below it, so the clip is needed to spare
    // the hair beside the cheeks and the lengths that hang past the chin.
    cairo_clip(cr);
    smoothPath(cr, window, true);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    cairo_restore(cr);
    // Drawn after the cut, so a headband or tie that crosses the face is not erased.
    hairAccessories(cr, h, item);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

// Draws the neck, then the shoulders over its lower end, then the clothes. The neck starts well
// inside the face, so the head has to be drawn afterwards to cover its top.
void drawBust(cairo_t* cr, const Head& h, Outfit outfit) {
    const double s = h.s;
    // Neck.
    const Point n0 = h.at(-54, -120), n1 = h.at(54, -310);
    // With y pointing up, n1 is the lower corner, so the rectangle starts at its y and has a
    // positive height.
    cairo_rectangle(cr, n0.x, n1.y, n1.x - n0.x, n0.y - n1.y);
    linearSource(cr, h.at(0, -150), h.at(0, -200), {{0, kSkinShadow}, {1, kSkin}});
    cairo_fill(cr);
    // Shoulders and chest.
    smoothPath(cr,
               {h.at(-54, -262), h.at(-150, -300), h.at(-235, -345), h.at(-262, -430), h.at(-272, -640),
                h.at(272, -640), h.at(262, -430), h.at(235, -345), h.at(150, -300), h.at(54, -262)},
               true);
    outline(cr, kSkin, kSkinLine, 3 * s);
    cairo_save(cr);
    // The same outline again, since outline() has cleared the path. The two lists have to stay
    // equal, or the clothes will not match the shoulders.
    smoothPath(cr,
               {h.at(-54, -262), h.at(-150, -300), h.at(-235, -345), h.at(-262, -430), h.at(-272, -640),
                h.at(272, -640), h.at(262, -430), h.at(235, -345), h.at(150, -300), h.at(54, -262)},
               true);
    // The clothes below are drawn wider than the body, out to 300 or 320 units, and this clip
    // trims them to it.
    cairo_clip(cr);
    if (outfit == Outfit::Towel) {
        const Rgba towel = hex(0xfdf3f7);
        std::vector<Point> top;
        for (int i = 0; i <= 12; ++i) {
            const double x = -300 + 50.0 * i;
            // A towel edge of 13 points, 50 apart, that wavers by up to 8 units.
            top.push_back(h.at(x, -372 + 8 * std::sin(i * 1.3)));
        }
        std::vector<Point> pts = top;
        pts.push_back(h.at(300, -700));
        pts.push_back(h.at(-300, -700));
        polygonPath(cr, pts);
        outline(cr, towel, hex(0xd8b8c8), 3 * s);
        for (int k = 0; k < 3; ++k) {
            const double y = -400 - 18.0 * k;
            cairo_move_to(cr, h.at(-300, y).x, h.at(-300, y).y);
            cairo_line_to(cr, h.at(300, y).x, h.at(300, y).y);
            strokeWith(cr, hex(0xf6a6c6), (k == 1 ? 6 : 3) * s);
        }
        for (int i = 0; i < 5; ++i) {
            const double x = -200 + 100.0 * i;
            smoothPath(cr, {h.at(x, -440), h.at(x + 14, -520), h.at(x - 6, -600)}, false);
            strokeWith(cr, hex(0xe8d0dc), 3 * s);
        }
    } else {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, h.at(-320, -268).x, h.at(-320, -268).y);
        cairo_line_to(cr, h.at(-118, -292).x, h.at(-118, -292).y);
        // The neckline hangs between the points at y = -292; with control points at -380 its
        // lowest point is at -358.
        const Point c1 = h.at(-90, -380), c2 = h.at(90, -380), e = h.at(118, -292);
        cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, e.x, e.y);
        cairo_line_to(cr, h.at(320, -268).x, h.at(320, -268).y);
        cairo_line_to(cr, h.at(320, -700).x, h.at(320, -700).y);
        cairo_line_to(cr, h.at(-320, -700).x, h.at(-320, -700).y);
        cairo_close_path(cr);
        const Rgba top = hex(0xff8fc0);
        outline(cr, top, top.shade(-0.35), 4 * s);
        for (int i = 0; i < 14; ++i) {
            // noise() depends on the seed and index alone, so the hearts fall in the same places
            // on each run, between y = -470 and -530.
            const Point p = h.at(-240 + 37.0 * i, -470 - 60 * noise(5, unsigned(i)));
            heartPath(cr, p, 22 * s);
            fillWith(cr, hex(0xffffff, 0.55));
        }
    }
    cairo_restore(cr);
}

// Has to come after the head, since it hides the forehead, and before the eyes are cut, as in
// drawSpaBody.
void drawTurban(cairo_t* cr, const Head& h) {
    const double s = h.s;
    const Rgba towel = hex(0xf9c8dc);
    const Rgba line = hex(0xd890b0);
    std::vector<Point> edge{h.at(-200, 20), h.at(-176, 48), h.at(-130, 128), h.at(-60, 170), h.at(0, 178),
                            h.at(60, 170),  h.at(130, 128), h.at(176, 48),   h.at(200, 20)};
    cairo_save(cr);
    // This ellipse gives the wrap its rounded outside. The region below reaches up to y = 320,
    // past the ellipse's top at 286, so only its lower edge shapes the towel.
    ellipsePath(cr, h.at(0, 110), 200 * s, 176 * s);
    cairo_clip(cr);
    std::vector<Point> region = edge;
    region.push_back(h.at(220, 320));
    region.push_back(h.at(-220, 320));
    smoothPath(cr, region, true);
    linearSource(cr, h.at(0, 290), h.at(0, 40), {{0, towel.shade(0.4)}, {1, towel}});
    cairo_fill_preserve(cr);
    strokeWith(cr, line, 5 * s);
    for (int i = 0; i < 4; ++i) {
        const double x = -130 + 70.0 * i;
        smoothPath(cr, {h.at(x - 40, 150), h.at(x, 220), h.at(x + 40, 290)}, false);
        strokeWith(cr, line.withAlpha(0.8), 3 * s);
    }
    cairo_restore(cr);
    // The rolled hem: a wide white line with a thin dark one along its middle. The path is given
    // twice because a stroke clears it.
    smoothPath(cr, edge, false);
    strokeWith(cr, hex(0xffffff), 10 * s);
    smoothPath(cr, edge, false);
    strokeWith(cr, line, 2 * s);
    // The twisted end on top.
    cairo_save(cr);
    cairo_translate(cr, h.at(70, 262).x, h.at(70, 262).y);
    // About 20 degrees clockwise; the shapes that follow are placed around the twist's own centre.
    cairo_rotate(cr, -0.35);
    ellipsePath(cr, {0, 0}, 78 * s, 44 * s);
    outline(cr, towel.shade(0.2), line, 4 * s);
    cairo_move_to(cr, -50 * s, -5 * s);
    cairo_curve_to(cr, -10 * s, 25 * s, 20 * s, -25 * s, 55 * s, 5 * s);
    strokeWith(cr, line, 3 * s);
    cairo_restore(cr);
}

// ---- full figure ----

Figure dressupFigure() {
    // Only the head is set here; the other measurements keep the defaults of Figure. At s = 0.46
    // the face is 92 units from centre to chin, so the chin is at y = 772. The torso in
    // drawFigureBody uses fixed scene heights, so a changed head position or scale does not move
    // the shoulders along.
    Figure f;
    f.head.centre = {389, 864};
    f.head.s = 0.46;
    return f;
}

namespace {

// A limb from joint to joint, `widths` across at each joint.
void limb(cairo_t* cr, const std::vector<Point>& joints, const std::vector<double>& widths, Rgba fill,
          Rgba line) {
    // `widths` is read by joint index, so it needs an entry for each joint.
    std::vector<Point> a, b;
    for (size_t i = 0; i < joints.size(); ++i) {
        const Point prev = joints[i > 0 ? i - 1 : i], next = joints[i + 1 < joints.size() ? i + 1 : i];
        // The limb's direction at a joint is taken from the joints before and after it, so the
        // sides bend smoothly at knee and elbow.
        const Point t = unit(next - prev);
        const Point n{-t.y, t.x};
        a.push_back(joints[i] + n * (widths[i] / 2));
        b.push_back(joints[i] - n * (widths[i] / 2));
    }
    std::vector<Point> pts = a;
    // The second side goes in backwards to make one closed outline.
    pts.insert(pts.end(), b.rbegin(), b.rend());
    smoothPath(cr, pts, true);
    outline(cr, fill, line, 2.2);
}

}  // namespace

// Legs and arms come first, so the torso covers their upper ends and the joins do not show; the
// head goes on last, over the neck.
void drawFigureBody(cairo_t* cr, const Figure& f) {
    const double x = f.x;
    cairo_push_group(cr);
    for (int side : kSides) {
        limb(cr,
             {{x + side * 30, f.hipY + 10},
              {x + side * 31, f.kneeY},
              {x + side * 34, f.ankleY},
              {x + side * 35, f.footY + 6}},
             {56, 38, 25, 22}, kSkin, kSkinLine);
        ellipsePath(cr, {f.foot(side).x + side * 5, f.footY}, 22, 11);
        outline(cr, kSkin, kSkinLine, 2);
    }
    for (int side : kSides) {
        limb(cr, {{x + side * 64, 724}, {x + side * 88, 612}, {x + side * 97, 520}}, {30, 24, 19}, kSkin,
             kSkinLine);
        circlePath(cr, {x + side * 99, 508}, 13);
        outline(cr, kSkin, kSkinLine, 2);
    }
    // Reaches up to y = 792, beyond the chin at 772, so no gap opens between head and body.
    cairo_rectangle(cr, x - 24, 728, 48, 64);
    fillWith(cr, kSkin);
    smoothPath(cr,
               {{x - 22, 742},
                {x - 66, 730},
                {x - 60, 690},
                {x - 46, f.waistY},
                {x - 60, f.hipY},
                {x - 50, f.hipY - 24},
                {x, f.hipY - 30},
                {x + 50, f.hipY - 24},
                {x + 60, f.hipY},
                {x + 46, f.waistY},
                {x + 60, 690},
                {x + 66, 730},
                {x + 22, 742}},
               true);
    outline(cr, kSkin, kSkinLine, 2.2);
    // Painted over the torso as well, which removes the outline that would otherwise cross the
    // neck near y = 742. The shadow under the chin fades into plain skin at y = 750.
    cairo_rectangle(cr, x - 24, 728, 48, 50);
    linearSource(cr, {x, 778}, {x, 750}, {{0, kSkinShadow}, {1, kSkin}});
    cairo_fill(cr);
    drawHeadBase(cr, f.head, false);
    // Leaves the eyes transparent in this picture, so the eye layers can lie behind it.
    cutEyes(cr, f.head);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

namespace {

// `hemY` is a scene height, so a smaller value means a longer dress, and `hemHalf` is half the
// width at the hem. `layered` selects three stacked skirts, `mermaid` one that stays narrow to
// below the knee.
struct DressStyle {
    double hemY;
    double hemHalf;
    enum Pattern { None, Dots, Stripes, Stars, Hearts, Flowers, Glitter } pattern;
    bool sleeves;
    bool belt;
    bool layered;
    bool mermaid;
};

// Values follow the order of the fields. Item 1, for example, is a long skirt with its hem at 175,
// 356 wide, without a pattern or sleeves but with a belt.
DressStyle dressStyle(int item) {
    switch (item) {
        case 1:
            return {175, 178, DressStyle::None, false, true, false, false};
        case 2:
            return {440, 150, DressStyle::None, false, false, true, false};
        case 3:
            return {350, 120, DressStyle::Dots, true, false, false, false};
        case 4:
            return {190, 150, DressStyle::Stars, false, true, false, false};
        case 5:
            return {330, 125, DressStyle::Flowers, false, true, false, false};
        case 6:
            return {360, 110, DressStyle::Stripes, true, false, false, false};
        case 7:
            return {380, 122, DressStyle::Hearts, true, false, false, false};
        case 8:
            return {170, 125, DressStyle::None, false, false, false, true};
        case 9:
            return {390, 108, DressStyle::Glitter, false, true, false, false};
        case 10:
            return {225, 165, DressStyle::None, true, false, true, false};
        default:
            return {360, 106, DressStyle::None, true, false, false, false};
    }
}

// Lists the left side from waist to hem, then the scalloped hem, then the left side mirrored and
// reversed, which makes a closed symmetrical outline.
void skirtPath(cairo_t* cr, const Figure& f, const DressStyle& st, double hemY, double hemHalf,
               int scallops) {
    const double x = f.x;
    std::vector<Point> pts;
    if (st.mermaid) {
        pts = {{x - 46, f.waistY}, {x - 62, f.hipY}, {x - 48, f.kneeY + 40}, {x - hemHalf, hemY}};
    } else {
        // The middle point lies 12 units outside the straight line from waist to hem, so the skirt
        // swells a little: for hemHalf = 106 it is 88 from the centre.
        pts = {{x - 46, f.waistY}, {x - (46 + hemHalf) / 2 - 12, (f.waistY + hemY) / 2}, {x - hemHalf, hemY}};
    }
    for (int i = 1; i < scallops; ++i) {
        const double t = double(i) / scallops;
        // Hem points alternate between 8 below and 4 above the hem line. With 14 scallops there
        // are 13 of them, so the first and last match and the hem is symmetrical.
        pts.push_back({x - hemHalf + 2 * hemHalf * t, hemY + (i % 2 ? -8 : 4)});
    }
    std::vector<Point> right;
    // The count must equal the number of side points set above, 4 for the mermaid skirt and 3
    // otherwise, so that no hem points are mirrored. 2 * x - p.x reflects a point about the
    // figure's middle.
    for (auto it = pts.begin(); it != pts.begin() + (st.mermaid ? 4 : 3); ++it)
        right.push_back({2 * x - it->x, it->y});
    pts.insert(pts.end(), right.rbegin(), right.rend());
    smoothPath(cr, pts, true);
}

// The top edge dips to 706 in the middle. The lower edge is 6 units below the waist, where the
// skirt begins, so the two overlap and no skin shows between them.
void bodicePath(cairo_t* cr, const Figure& f) {
    const double x = f.x;
    smoothPath(cr,
               {{x - 48, 716},
                {x - 26, 722},
                {x, 706},
                {x + 26, 722},
                {x + 48, 716},
                {x + 58, 688},
                {x + 50, 640},
                {x + 47, f.waistY - 6},
                {x - 47, f.waistY - 6},
                {x - 50, 640},
                {x - 58, 688}},
               true);
}

// Covers a fixed area much larger than a dress, from y = 740 down to 44, and relies on the
// caller's clip to keep the marks on the fabric.
void patternFill(cairo_t* cr, const Figure& f, DressStyle::Pattern p, Rgba colour) {
    const Rgba mark = colour.shade(0.65);
    for (int row = 0; row < 30; ++row) {
        for (int col = 0; col < 12; ++col) {
            // Odd rows are shifted by 16, half the column spacing, so the marks are staggered like
            // bricks.
            const Point c{f.x - 180 + col * 32 + (row % 2) * 16, 740 - row * 24.0};
            switch (p) {
                case DressStyle::Dots:
                    circlePath(cr, c, 5);
                    fillWith(cr, mark);
                    break;
                case DressStyle::Stars:
                    if ((row + col) % 3 == 0) {
                        starPath(cr, c, 8, 3.5, 5);
                        fillWith(cr, hex(0xffe070));
                    }
                    break;
                case DressStyle::Hearts:
                    if ((row + col) % 2 == 0) {
                        heartPath(cr, c, 11);
                        fillWith(cr, hex(0xffffff, 0.8));
                    }
                    break;
                case DressStyle::Flowers:
                    if ((row + col) % 3 == 0) {
                        flowerPath(cr, c, 12, 5);
                        fillWith(cr, hex(0xfff2a8));
                        circlePath(cr, c, 2.5);
                        fillWith(cr, hex(0xff8a3a));
                    }
                    break;
                case DressStyle::Glitter:
                    // Each cell has its own index, so about half of them get a glint, in the same
                    // places on each run; a second seed moves the glint up to 14 units to the
                    // right.
                    if (noise(77, unsigned(row * 12 + col)) < 0.5) {
                        starPath(cr, c + Point{noise(78, unsigned(row * 12 + col)) * 14, 0}, 4, 1, 4);
                        fillWith(cr, hex(0xe8eef8));
                    }
                    break;
                default:
                    break;
            }
        }
        // Stripes belong to a row, not a cell, so they are drawn once after the columns, on even
        // rows: 10 high and 48 apart.
        if (p == DressStyle::Stripes && row % 2 == 0) {
            cairo_rectangle(cr, f.x - 200, 740 - row * 24.0, 400, 10);
            fillWith(cr, hex(0xffffff, 0.9));
        }
    }
}

}  // namespace

// Works from the bottom layer up: skirt, bodice over its top edge, pattern, then sleeves or
// straps, and the belt over the waist seam.
void drawDress(cairo_t* cr, const Figure& f, int item) {
    const DressStyle st = dressStyle(item);
    const Rgba c = itemColour(Category::Dress, item);
    const Rgba line = c.shade(-0.45);
    const double x = f.x;
    auto shadedSkirt = [&](double hemY, double hemHalf, Rgba colour) {
        skirtPath(cr, f, st, hemY, hemHalf, 14);
        linearSource(cr, {x, f.waistY}, {x, hemY}, {{0, colour.shade(0.15)}, {1, colour.shade(-0.12)}});
        cairo_fill_preserve(cr);
        strokeWith(cr, colour.shade(-0.45), 2.5);
    };
    if (st.layered) {
        // The longest skirt comes first so that the shorter ones lie on it. Their hems are raised
        // by 30 and 58 percent of the way to the waist, and they get narrower and lighter: for
        // item 10 the half widths are 165, 151.8 and 132.
        shadedSkirt(st.hemY - 10, st.hemHalf, c.shade(-0.1));
        shadedSkirt(st.hemY + (f.waistY - st.hemY) * 0.3, st.hemHalf * 0.92, c.shade(0.15));
        shadedSkirt(st.hemY + (f.waistY - st.hemY) * 0.58, st.hemHalf * 0.8, c.shade(0.35));
    } else {
        shadedSkirt(st.hemY, st.hemHalf, c);
        for (int i = -2; i <= 2; ++i) {
            // Leaves out the centre fold, so two folds fall on either side.
            if (i == 0) continue;
            smoothPath(cr,
                       {{x + i * 14, f.waistY - 10},
                        {x + i * 26, (f.waistY + st.hemY) / 2},
                        {x + i * st.hemHalf * 0.42, st.hemY + 14}},
                       false);
            strokeWith(cr, line.withAlpha(0.35), 2);
        }
    }
    bodicePath(cr, f);
    outline(cr, c, line, 2.5);
    if (st.pattern != DressStyle::None) {
        cairo_save(cr);
        // Skirt and bodice together form the clip, so the pattern runs across the waist without a
        // break. Sleeves and belt are drawn afterwards and stay plain.
        skirtPath(cr, f, st, st.hemY, st.hemHalf, 14);
        bodicePath(cr, f);
        cairo_clip(cr);
        patternFill(cr, f, st.pattern, c);
        cairo_restore(cr);
    }
    for (int side : kSides) {
        if (st.sleeves) {
            ellipsePath(cr, {x + side * 66, 712}, 24, 20);
            outline(cr, c.shade(0.1), line, 2.5);
        } else {
            cairo_move_to(cr, x + side * 36, 718);
            cairo_line_to(cr, x + side * 46, 736);
            strokeWith(cr, c.shade(-0.1), 7);
        }
    }
    if (st.belt) {
        cairo_rectangle(cr, x - 50, f.waistY - 10, 100, 16);
        outline(cr, hex(0xf0c040), hex(0xa07818), 2);
        for (int side : kSides) {
            polygonPath(cr,
                        {{x, f.waistY - 2}, {x + side * 20, f.waistY + 10}, {x + side * 20, f.waistY - 14}});
            outline(cr, hex(0xf0c040), hex(0xa07818), 1.5);
        }
    }
}

// The item number selects one of five shoe types, while the colour comes from itemColour; items
// without a case, such as 2 and 4, are flats.
void drawShoes(cairo_t* cr, const Figure& f, int item) {
    const Rgba c = itemColour(Category::Shoes, item);
    const Rgba line = c.shade(-0.5);
    enum { Flats, Heels, Sneakers, Boots, Sandals } type = Flats;
    switch (item) {
        case 1:
        case 7:
        case 8:
            type = Heels;
            break;
        case 3:
        case 9:
            type = Boots;
            break;
        case 5:
        case 10:
            type = Sneakers;
            break;
        case 6:
            type = Sandals;
            break;
        default:
            type = Flats;
            break;
    }
    for (int side : kSides) {
        // The same outward shift of 5 as the bare foot in drawFigureBody. The shoe is 26 x 15
        // against the foot's 22 x 11, so it covers the foot completely.
        const Point p{f.foot(side).x + side * 5, f.footY};
        if (type == Boots) {
            // The shaft runs from 2 to 122 above the foot's centre and is drawn first, so the shoe
            // hides its lower end.
            roundRectPath(cr, {p.x - side * 4, f.footY + 62}, 36, 120, 10);
            outline(cr, c, line, 2.2);
        }
        if (type == Heels) {
            // The heel's upper part disappears behind the shoe drawn next; it ends 22 below the
            // foot's centre.
            roundRectPath(cr, {p.x - side * 12, p.y - 12}, 9, 20, 3);
            outline(cr, c.shade(-0.2), line, 1.8);
        }
        if (type == Sandals) {
            ellipsePath(cr, {p.x, p.y - 6}, 26, 8);
            outline(cr, hex(0xc89a6a), hex(0x805a30), 1.8);
            for (int k = 0; k < 3; ++k) {
                cairo_move_to(cr, p.x - 18, p.y - 4 + k * 8);
                cairo_line_to(cr, p.x + 18, p.y + k * 6);
                strokeWith(cr, c, 4);
            }
            // Sandals have a sole and straps but no upper, so the foot stays visible and the rest
            // is skipped.
            continue;
        }
        ellipsePath(cr, p, 26, 15);
        outline(cr, c, line, 2.2);
        if (type == Sneakers) {
            ellipsePath(cr, {p.x, p.y - 9}, 27, 6);
            outline(cr, hex(0xffffff), hex(0x9aa0aa), 1.6);
            for (int k = -1; k <= 1; ++k) {
                cairo_move_to(cr, p.x - 8 + k * 6, p.y + 8);
                cairo_line_to(cr, p.x + 8 + k * 6, p.y + 4);
                strokeWith(cr, hex(0xffffff), 2);
            }
        } else if (type == Flats || type == Heels) {
            circlePath(cr, {p.x + side * 8, p.y + 6}, 5);
            outline(cr, c.shade(0.5), line, 1.2);
        }
        ellipsePath(cr, {p.x - side * 6, p.y + 5}, 8, 3);
        fillWith(cr, hex(0xffffff, 0.5));
    }
}

// The order matters. Eyes go beneath the body to show through its holes, shoes before the dress so
// that a long hem falls over them, the necklace after the dress, and earrings after the hair so
// they are not hidden. Shoes, shadow, necklace, blush and earrings are left out at 0; for iris,
// lips, dress, lashes and hair, 0 draws the default.
void drawDressedFigure(cairo_t* cr, const Figure& f, const Look& look) {
    const Head& h = f.head;
    drawEyeWhites(cr, h);
    drawIrises(cr, h, look.iris);
    drawFigureBody(cr, f);
    drawLips(cr, h, look.lips);
    if (look.shoes > 0) drawShoes(cr, f, look.shoes);
    drawBrows(cr, h);
    drawDress(cr, f, look.dress);
    if (look.shadow > 0) drawEyeShadow(cr, h, look.shadow);
    if (look.necklace > 0) drawNecklace(cr, h, look.necklace);
    drawLashes(cr, h, look.lashes);
    if (look.blush > 0) drawBlush(cr, h, look.blush);
    drawHair(cr, h, look.hair);
    if (look.earrings > 0) drawEarrings(cr, h, look.earrings);
}

// Changes the context's transform and does not restore it, so the caller should save and restore
// around it. `fromW` and `fromH` must not be 0.
void fitBox(cairo_t* cr, Point fromCentre, double fromW, double fromH, Point toCentre, double toW,
            double toH) {
    // The smaller ratio keeps the proportions and makes both sides fit: a 200 x 400 box put into
    // 100 x 100 is scaled by 0.25 and becomes 50 x 100.
    const double k = std::min(toW / fromW, toH / fromH);
    // Cairo applies the latest transform to a point first, so a point is moved to the origin, then
    // scaled, then moved to its destination.
    cairo_translate(cr, toCentre.x, toCentre.y);
    cairo_scale(cr, k, k);
    cairo_translate(cr, -fromCentre.x, -fromCentre.y);
}

// The head covers the top of the neck and the turban covers the forehead. The eyes are cut last,
// through everything drawn so far, and the group keeps that from touching what was on the context
// before. The eyes themselves are not drawn here.
void drawSpaBody(cairo_t* cr, const Head& head) {
    cairo_push_group(cr);
    drawBust(cr, head, Outfit::Towel);
    drawHeadBase(cr, head, true);
    drawTurban(cr, head);
    cutEyes(cr, head);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

}  // namespace gen
