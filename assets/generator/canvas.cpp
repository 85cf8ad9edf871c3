/*
 * Turns drawing callbacks written in y-up coordinates into PNG images through cairo. render()
 * settles the image size, measuring the ink first when the picture gives none, then flips the y
 * axis and runs the callback; writePng() saves the result. The path helpers only append to the
 * current path, so a fill or stroke has to follow, and that consumes the path unless a preserving
 * call is used. Cairo errors that are checked here surface as std::runtime_error.
 */
#include "assets/generator/canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace gen {

namespace {

constexpr double kPi = std::numbers::pi;

void check(cairo_status_t status, const std::string& what) {
    if (status != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error(what + ": " + cairo_status_to_string(status));
    }
}

// Where the drawing puts ink, in its own y-up coordinates.
struct Extents {
    double left, right, bottom, top;
};

// Runs the drawing once on an alpha-only surface and scans for the box of pixels that are not
// fully transparent. Since the callback runs again for the real image, it should draw the same
// thing each time.
Extents inkExtents(const Drawing& draw, Point centre) {
    // Measured on pixels, not on cairo's operation bounds: groups painted back with
    // cairo_paint have no bounds. Scene parts all lie well inside this window around the
    // 768 x 1024 design area.
    constexpr int kLeft = -384, kBottom = -384, kWidth = 1536, kHeight = 1792;
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_A8, kWidth, kHeight));
    check(cairo_surface_status(surface.get()), "measuring");
    Context cr(cairo_create(surface.get()));
    // With the flip below, a point (x, y) lands at column x + 384 and row 1408 - y, so y = 1408 is
    // the top edge and y = -384 the bottom.
    cairo_translate(cr.get(), -kLeft, kHeight + kBottom);
    cairo_scale(cr.get(), 1, -1);
    draw(cr.get());
    check(cairo_status(cr.get()), "drawing");
    // Drawing must be finished and flushed before the pixel memory is read directly.
    cr.reset();
    cairo_surface_flush(surface.get());
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    int x0 = kWidth, x1 = -1, y0 = kHeight, y1 = -1;
    for (int y = 0; y < kHeight; ++y) {
        const unsigned char* row = data + size_t(y) * size_t(stride);
        for (int x = 0; x < kWidth; ++x) {
            if (row[x] == 0) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    // No ink at all gives a box of zero size at the centre.
    if (x1 < 0) return {centre.x, centre.x, centre.y, centre.y};
    // Ink on the border may have been cut off, which would make the measured size too small.
    if (x0 == 0 || y0 == 0 || x1 == kWidth - 1 || y1 == kHeight - 1) {
        throw std::runtime_error("drawing reaches beyond the measuring window");
    }
    // The + 1 takes in the full width of the last pixel: ink in column 384, row 1407 alone gives
    // left 0, right 1, bottom 0, top 1.
    return {double(x0 + kLeft), double(x1 + 1 + kLeft), double(kHeight + kBottom - (y1 + 1)),
            double(kHeight + kBottom - y0)};
}

}  // namespace

// Positive k moves each channel towards white and negative k towards black, leaving alpha alone:
// 0.4 becomes 0.7 at k = 0.5 and 0.2 at k = -0.5.
Rgba Rgba::shade(double k) const {
    const double t = std::clamp(std::fabs(k), 0.0, 1.0);
    const double target = k > 0 ? 1.0 : 0.0;
    return {r + (target - r) * t, g + (target - g) * t, b + (target - b) * t, a};
}

// Splits 0xRRGGBB into channels from 0 to 1: 0xFF8000 gives 1, 0.502 and 0.
Rgba hex(unsigned rgb, double alpha) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
}

Rgba hsl(double hue, double s, double l, double alpha) {
    // fmod keeps the sign of its input, so 360 is added and the remainder taken again: -30 becomes
    // 330.
    hue = std::fmod(std::fmod(hue, 360.0) + 360.0, 360.0);
    const double c = (1 - std::fabs(2 * l - 1)) * s;
    const double hp = hue / 60.0;
    const double x = c * (1 - std::fabs(std::fmod(hp, 2.0) - 1));
    double r = 0, g = 0, b = 0;
    if (hp < 1)
        r = c, g = x;
    else if (hp < 2)
        r = x, g = c;
    else if (hp < 3)
        g = c, b = x;
    else if (hp < 4)
        g = x, b = c;
    else if (hp < 5)
        r = x, b = c;
    else
        r = c, b = x;
    // Shifts the channels to the wanted lightness. Hue 120 with s = 1 and l = 0.5 has c = 1, x = 0
    // and m = 0, which is pure green.
    const double m = l - c / 2;
    return {r + m, g + m, b + m, alpha};
}

Surface render(const Picture& picture) {
    double width = picture.width;
    double height = picture.height;
    // One missing dimension is enough for both to be measured.
    if (width <= 0 || height <= 0) {
        const Extents e = inkExtents(picture.draw, picture.centre);
        // The larger distance from the centre counts for both sides, so the centre stays in the
        // middle of the image. With centre 100, ink from 90 to 130 and margin 2, half the width is
        // 32 and the width 64.
        const double halfW = std::max(picture.centre.x - e.left, e.right - picture.centre.x) + picture.margin;
        const double halfH = std::max(e.top - picture.centre.y, picture.centre.y - e.bottom) + picture.margin;
        width = 2 * std::max(1.0, std::ceil(halfW));
        height = 2 * std::max(1.0, std::ceil(halfH));
    }
    const int w = int(std::ceil(width));
    const int h = int(std::ceil(height));
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    check(cairo_surface_status(surface.get()),
          "creating a " + std::to_string(w) + "x" + std::to_string(h) + " image");
    Context cr(cairo_create(surface.get()));
    // Moves the picture's centre to the middle of the image; the centre's y is added because the
    // flip on the next line negates it.
    cairo_translate(cr.get(), w / 2.0 - picture.centre.x, h / 2.0 + picture.centre.y);
    cairo_scale(cr.get(), 1, -1);
    picture.draw(cr.get());
    check(cairo_status(cr.get()), "drawing");
    cr.reset();
    cairo_surface_flush(surface.get());
    return surface;
}

void writePng(cairo_surface_t* surface, const std::filesystem::path& file) {
    check(cairo_surface_write_to_png(surface, file.c_str()), file.string());
}

void writePng(const Picture& picture, const std::filesystem::path& file) {
    try {
        Surface surface = render(picture);
        writePng(surface.get(), file);
    } catch (const std::runtime_error& e) {
        // Puts the file name in front, so that a failure in a batch shows which picture caused it.
        throw std::runtime_error(file.filename().string() + ": " + e.what());
    }
}

void ellipsePath(cairo_t* cr, Point c, double rx, double ry) {
    // The path survives the restore but the scaling does not, so a later stroke keeps an even
    // width around the ellipse.
    cairo_save(cr);
    cairo_translate(cr, c.x, c.y);
    // A zero radius would make the matrix non-invertible and put the context into an error state.
    cairo_scale(cr, std::max(rx, 1e-3), std::max(ry, 1e-3));
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void circlePath(cairo_t* cr, Point c, double r) {
    ellipsePath(cr, c, r, r);
}

void roundRectPath(cairo_t* cr, Point c, double w, double h, double r) {
    // The radius cannot exceed half the shorter side: a 100 x 20 box asked for 30 gets 10 and
    // becomes a pill.
    r = std::min({r, w / 2, h / 2});
    const double x0 = c.x - w / 2, x1 = c.x + w / 2, y0 = c.y - h / 2, y1 = c.y + h / 2;
    cairo_new_sub_path(cr);
    // cairo_arc joins each corner to the previous one with a straight line, so the four arcs in
    // this order also draw the sides.
    cairo_arc(cr, x1 - r, y0 + r, r, -kPi / 2, 0);
    cairo_arc(cr, x1 - r, y1 - r, r, 0, kPi / 2);
    cairo_arc(cr, x0 + r, y1 - r, r, kPi / 2, kPi);
    cairo_arc(cr, x0 + r, y0 + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

void starPath(cairo_t* cr, Point c, double outer, double inner, int points, double turnDegrees) {
    cairo_new_sub_path(cr);
    // Tips and notches alternate, starting with a tip at turnDegrees; five points put a vertex
    // every 36 degrees.
    for (int i = 0; i < 2 * points; ++i) {
        const double a = (turnDegrees + 180.0 * i / points) * kPi / 180;
        const double r = i % 2 == 0 ? outer : inner;
        cairo_line_to(cr, c.x + r * std::cos(a), c.y + r * std::sin(a));
    }
    cairo_close_path(cr);
}

// `size` is the distance between the two side points: at 100 they lie 50 either side of c, the tip
// 50 below it and the notch 27.5 above.
void heartPath(cairo_t* cr, Point c, double size) {
    const double s = size / 2;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, c.x, c.y - s);
    cairo_curve_to(cr, c.x - 0.25 * s, c.y - 0.6 * s, c.x - 1.05 * s, c.y - 0.1 * s, c.x - s, c.y + 0.4 * s);
    cairo_curve_to(cr, c.x - 0.95 * s, c.y + 0.95 * s, c.x - 0.2 * s, c.y + 1.05 * s, c.x, c.y + 0.55 * s);
    cairo_curve_to(cr, c.x + 0.2 * s, c.y + 1.05 * s, c.x + 0.95 * s, c.y + 0.95 * s, c.x + s, c.y + 0.4 * s);
    cairo_curve_to(cr, c.x + 1.05 * s, c.y - 0.1 * s, c.x + 0.25 * s, c.y - 0.6 * s, c.x, c.y - s);
    cairo_close_path(cr);
}

namespace {

// Closed outlines all run counter-clockwise, so that several of them filled or clipped as one
// path (non-zero winding) make their union instead of cancelling where they overlap.
std::vector<Point> counterClockwise(const std::vector<Point>& points) {
    double area = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const Point a = points[i], b = points[(i + 1) % points.size()];
        // Sums twice the signed area, which is positive for a counter-clockwise outline when y
        // points up.
        area += a.x * b.y - b.x * a.y;
    }
    return area >= 0 ? points : std::vector<Point>(points.rbegin(), points.rend());
}

}  // namespace

// Draws a Catmull-Rom curve through all the points as Bezier segments. Fewer than two points add
// nothing to the path.
void smoothPath(cairo_t* cr, const std::vector<Point>& points, bool closed) {
    const std::vector<Point> p = closed ? counterClockwise(points) : points;
    const size_t n = p.size();
    if (n < 2) return;
    auto at = [&](long i) {
        // A closed curve wraps its neighbours around (-1 becomes the last point), while an open
        // one repeats its end points.
        if (closed) return p[size_t((i % long(n) + long(n)) % long(n))];
        return p[size_t(std::clamp(i, 0L, long(n) - 1))];
    };
    cairo_new_sub_path(cr);
    cairo_move_to(cr, p[0].x, p[0].y);
    const long segments = closed ? long(n) : long(n) - 1;
    for (long i = 0; i < segments; ++i) {
        const Point p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        // The control points follow the line between the neighbours: for x values 0, 6, 12, 18 the
        // segment from 6 to 12 gets 8 and 10.
        const Point c1 = p1 + (p2 - p0) * (1.0 / 6);
        const Point c2 = p2 - (p3 - p1) * (1.0 / 6);
        cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, p2.x, p2.y);
    }
    if (closed) cairo_close_path(cr);
}

void polygonPath(cairo_t* cr, const std::vector<Point>& points) {
    cairo_new_sub_path(cr);
    for (const Point& p : counterClockwise(points)) cairo_line_to(cr, p.x, p.y);
    cairo_close_path(cr);
}

void flowerPath(cairo_t* cr, Point c, double radius, int petals) {
    for (int i = 0; i < petals; ++i) {
        const double a = 2 * kPi * i / petals + kPi / 2;
        // The two fractions add up to 1, so petals end exactly at `radius`: at 100 each spans 10
        // to 100 from the centre, leaving a small gap in the middle.
        circlePath(cr, {c.x + radius * 0.55 * std::cos(a), c.y + radius * 0.55 * std::sin(a)}, radius * 0.45);
    }
}

void dropPath(cairo_t* cr, Point top, double w, double h) {
    const double r = w / 2;
    // Places the round end so that its lowest point is h below the tip: w = 20 and h = 50 put the
    // centre 40 below, with radius 10.
    const Point centre{top.x, top.y - h + r};
    cairo_new_sub_path(cr);
    cairo_move_to(cr, top.x, top.y);
    cairo_curve_to(cr, top.x + r * 0.4, top.y - h * 0.35, centre.x + r, centre.y + r * 0.6, centre.x + r,
                   centre.y);
    // The negative direction takes the arc from the right side through the bottom to the left.
    cairo_arc_negative(cr, centre.x, centre.y, r, 0, -kPi);
    cairo_curve_to(cr, centre.x - r, centre.y + r * 0.6, top.x - r * 0.4, top.y - h * 0.35, top.x, top.y);
    cairo_close_path(cr);
}

void setColor(cairo_t* cr, Rgba c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void fillWith(cairo_t* cr, Rgba c) {
    setColor(cr, c);
    cairo_fill(cr);
}

void fillPreserve(cairo_t* cr, Rgba c) {
    setColor(cr, c);
    cairo_fill_preserve(cr);
}

void strokeWith(cairo_t* cr, Rgba c, double width) {
    setColor(cr, c);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void outline(cairo_t* cr, Rgba fill, Rgba line, double width) {
    // The fill keeps the path for the stroke, which then lies over the fill's edge and clears the
    // path.
    fillPreserve(cr, fill);
    strokeWith(cr, line, width);
}

namespace {

void addStops(cairo_pattern_t* p, const std::vector<std::pair<double, Rgba>>& stops) {
    for (const auto& [offset, c] : stops) cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, c.a);
}

}  // namespace

void linearSource(cairo_t* cr, Point from, Point to, const std::vector<std::pair<double, Rgba>>& stops) {
    Pattern p(cairo_pattern_create_linear(from.x, from.y, to.x, to.y));
    addStops(p.get(), stops);
    // The context takes its own reference to the pattern, so the local handle may release it on
    // return.
    cairo_set_source(cr, p.get());
}

void radialSource(cairo_t* cr, Point c, double r, const std::vector<std::pair<double, Rgba>>& stops) {
    Pattern p(cairo_pattern_create_radial(c.x, c.y, 0, c.x, c.y, std::max(r, 1e-3)));
    addStops(p.get(), stops);
    cairo_set_source(cr, p.get());
}

void glow(cairo_t* cr, Point c, double r, Rgba colour) {
    // Only alpha fades: an opaque colour has 0.4 halfway out and 0 at the rim, so no edge shows.
    radialSource(cr, c, r, {{0, colour}, {0.5, colour.withAlpha(colour.a * 0.4)}, {1, colour.withAlpha(0)}});
    circlePath(cr, c, r);
    cairo_fill(cr);
}

void sparkles(cairo_t* cr, Point c, double w, double h, int count, Rgba colour, unsigned seed, double size) {
    for (int i = 0; i < count; ++i) {
        // Each sparkle uses three indices of its own for x, y and size, so the same seed repeats
        // the same layout. Centres stay inside the w x h box, though arms may reach past it.
        const Point p{c.x + (noise(seed, 3 * i) - 0.5) * w, c.y + (noise(seed, 3 * i + 1) - 0.5) * h};
        // A `size` of 10 gives outer radii from 5 up to just under 15.
        const double s = size * (0.5 + noise(seed, 3 * i + 2));
        starPath(cr, p, s, s * 0.25, 4);
        fillWith(cr, colour);
    }
}

void label(cairo_t* cr, const std::string& text, Point c, double size, Rgba fill, Rgba line,
           double lineWidth) {
    cairo_save(cr);
    cairo_translate(cr, c.x, c.y);
    // Cancels the picture's y flip, without which the letters would be upside down.
    cairo_scale(cr, 1, -1);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    // Centres the inked box rather than the baseline: a y bearing of -8 with height 8 moves the
    // baseline 4 down.
    cairo_move_to(cr, -(e.x_bearing + e.width / 2), -(e.y_bearing + e.height / 2));
    cairo_text_path(cr, text.c_str());
    // The border is stroked first so that the fill covers its inner half and the letters keep
    // their shape.
    if (lineWidth > 0) {
        setColor(cr, line);
        cairo_set_line_width(cr, lineWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    fillWith(cr, fill);
    cairo_restore(cr);
}

double noise(unsigned seed, unsigned index) {
    // splitmix64 finaliser: cheap, well mixed, the same on every machine.
    unsigned long long z = (static_cast<unsigned long long>(seed) << 32) ^ index;
    z += 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    z ^= z >> 31;
    // The top 53 bits fit a double exactly, which keeps the result at 0 or above and strictly
    // below 1.
    return double(z >> 11) / double(1ULL << 53);
}

}  // namespace gen
