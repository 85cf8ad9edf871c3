// Drawing helpers over cairo for the asset generator: colours, paths in a y-up coordinate
// system, gradients, labels, and Picture, which turns a drawing into a PNG file. Every helper
// works on the cairo context it is given and keeps nothing; separate contexts may be used from
// separate threads.
#pragma once

#include <cairo.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace gen {

struct Point {
    double x = 0;
    double y = 0;
};
inline Point operator+(Point a, Point b) {
    return {a.x + b.x, a.y + b.y};
}
inline Point operator-(Point a, Point b) {
    return {a.x - b.x, a.y - b.y};
}
inline Point operator*(Point a, double k) {
    return {a.x * k, a.y * k};
}

struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;

    Rgba withAlpha(double alpha) const { return {r, g, b, alpha}; }
    // Mixes towards white (k > 0) or black (k < 0); |k| = 1 gives pure white or black.
    Rgba shade(double k) const;
};
// 0xRRGGBB.
Rgba hex(unsigned rgb, double alpha = 1);
// Hue in degrees, saturation and lightness in 0..1.
Rgba hsl(double hue, double saturation, double lightness, double alpha = 1);

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
struct PatternDeleter {
    void operator()(cairo_pattern_t* p) const { cairo_pattern_destroy(p); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;
using Pattern = std::unique_ptr<cairo_pattern_t, PatternDeleter>;

// Draws in a y-up coordinate system (design units: x right, y up).
using Drawing = std::function<void(cairo_t*)>;

// A picture to be written as a PNG. The drawing's coordinates place `centre` at the middle of
// the image. With a fixed size the image is width x height; otherwise it is the smallest even
// size, centred on `centre`, that holds everything drawn plus `margin` on each side, so a part
// drawn at its place in a scene lines up when the game centres the image there.
struct Picture {
    Point centre;
    double width = 0;
    double height = 0;
    double margin = 2;
    Drawing draw;
};

// A picture drawn where the game places it: its image is centred on `at` and holds the drawing.
inline Picture placedAt(Point at, Drawing draw) {
    return {at, 0, 0, 2, std::move(draw)};
}
// A picture of a fixed size, drawn around (0, 0) at its centre.
inline Picture sized(double w, double h, Drawing draw) {
    return {{0, 0}, w, h, 0, std::move(draw)};
}

// Renders the picture into a new ARGB32 surface. Throws std::runtime_error on a cairo error.
Surface render(const Picture& picture);
// Renders and writes the picture; throws std::runtime_error naming the file on failure.
void writePng(const Picture& picture, const std::filesystem::path& file);
void writePng(cairo_surface_t* surface, const std::filesystem::path& file);

// ---- paths (none of them fills or strokes) ----
void ellipsePath(cairo_t* cr, Point c, double rx, double ry);
void circlePath(cairo_t* cr, Point c, double r);
// Rectangle from its centre, with corner radius r.
void roundRectPath(cairo_t* cr, Point c, double w, double h, double r);
void starPath(cairo_t* cr, Point c, double outer, double inner, int points, double turnDegrees = 90);
// Heart whose bounding box is about size x size around c.
void heartPath(cairo_t* cr, Point c, double size);
// Smooth curve through the points (Catmull-Rom turned into Bezier segments). Closed curves and
// polygons are always traced counter-clockwise, like arcs, so overlapping ones add up.
void smoothPath(cairo_t* cr, const std::vector<Point>& points, bool closed);
void polygonPath(cairo_t* cr, const std::vector<Point>& points);
// A flower of `petals` round petals around c.
void flowerPath(cairo_t* cr, Point c, double radius, int petals);
// A teardrop hanging from its top point.
void dropPath(cairo_t* cr, Point top, double width, double height);

// ---- paint ----
void setColor(cairo_t* cr, Rgba c);
void fillWith(cairo_t* cr, Rgba c);                  // fills and clears the path
void strokeWith(cairo_t* cr, Rgba c, double width);  // strokes and clears the path
void fillPreserve(cairo_t* cr, Rgba c);
void outline(cairo_t* cr, Rgba fill, Rgba line, double width);  // fill, then stroke the same path
// Sources: vertical or along any line, and radial; stops are (offset, colour).
void linearSource(cairo_t* cr, Point from, Point to, const std::vector<std::pair<double, Rgba>>& stops);
void radialSource(cairo_t* cr, Point c, double r, const std::vector<std::pair<double, Rgba>>& stops);
// A soft glow: radial fade from `c` colour at the centre to transparent at r.
void glow(cairo_t* cr, Point c, double r, Rgba colour);
// Round sparkle dots (little four-pointed stars), scattered pseudo-randomly from `seed`.
void sparkles(cairo_t* cr, Point c, double w, double h, int count, Rgba colour, unsigned seed, double size);

// Text centred at c, upright in the y-up system, with an optional outline (width 0: none).
void label(cairo_t* cr, const std::string& text, Point c, double size, Rgba fill, Rgba line = {},
           double lineWidth = 0);

// A deterministic pseudo-random value in [0, 1) from a seed and an index.
double noise(unsigned seed, unsigned index);

}  // namespace gen
