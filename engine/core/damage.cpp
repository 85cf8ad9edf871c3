#include "engine/core/damage.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace engine {
namespace {

// Clamps first because converting a double outside int's range is undefined; 1e9 also leaves room
// for the one-pixel margin the callers add.
int toInt(double v) {
    return int(std::clamp(v, -1e9, 1e9));
}

// A render texture's item without a stamp may show other pixels under the same fields.
bool drawsTheSame(const DrawItem& a, const DrawItem& b) {
    return a == b && !(a.kind == DrawItem::Kind::Canvas && a.canvasStamp == 0);
}

// Boxes that don't overlap give an inverted rectangle, which empty() reports.
PixelRect intersect(const PixelRect& a, const PixelRect& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// The same render texture shown the same way at two stamps: the target pixels its change
// between them may touch (none when they show the same pixels), when the texture knows where
// its pixels changed.
std::optional<PixelRect> canvasChange(const DrawItem& was, const DrawItem& now, int width, int height) {
    if (now.kind != DrawItem::Kind::Canvas || !now.canvasChanges || !now.canvas || was.canvasStamp == 0 ||
        now.canvasStamp == 0 || now.flipX || now.flipY)
        return std::nullopt;
    DrawItem same = was;
    same.canvasStamp = now.canvasStamp;
    if (!(same == now)) return std::nullopt;
    const Canvas& c = *now.canvas;
    if (now.source != Rect(0, 0, float(c.width), float(c.height))) return std::nullopt;
    const std::optional<PixelRect> changed = now.canvasChanges->between(was.canvasStamp, now.canvasStamp);
    if (!changed || changed->empty()) return changed;
    // The changed canvas pixels, grown by one for the bilinear samples that reach them, as a
    // part of the item in its local units (y up): the bounds of drawing just that part.
    const PixelRect& r = *changed;
    DrawItem part = now;
    part.kind = DrawItem::Kind::Solid;
    part.source =
        Rect(float(r.x0 - 1), float(c.height - r.y1 - 1), float(r.x1 - r.x0 + 2), float(r.y1 - r.y0 + 2));
    return itemPixelBounds(part, nullptr, width, height);
}

// Damaged tiles of the target, read back as runs of tiles merged down the rows.
class TileGrid {
public:
    // Rounds up so that a partial tile at the edge counts: width 100 gives (100 + 15) / 16 = 7
    // columns, the last one 4 pixels wide.
    TileGrid(int width, int height)
        : width_(width),
          height_(height),
          cols_((width + kDamageTile - 1) / kDamageTile),
          rows_((height + kDamageTile - 1) / kDamageTile),
          marks_(size_t(cols_) * size_t(rows_), 0) {}

    void mark(PixelRect r) {
        r = intersect(r, {0, 0, width_, height_});
        if (r.empty()) return;
        // Ends are exclusive, so the last tile comes from x1 - 1 and y1 - 1: x from 10 to 33 marks
        // tiles 0 to 2, while x1 = 32 stops at tile 1.
        for (int ty = r.y0 / kDamageTile; ty <= (r.y1 - 1) / kDamageTile; ++ty)
            std::fill_n(&marks_[size_t(ty) * size_t(cols_) + size_t(r.x0 / kDamageTile)],
                        (r.x1 - 1) / kDamageTile - r.x0 / kDamageTile + 1, uint8_t(1));
    }

    std::vector<PixelRect> rects() const {
        std::vector<PixelRect> done, open, next;  // open: rectangles reaching the row above
        for (int ty = 0; ty < rows_; ++ty) {
            const uint8_t* row = &marks_[size_t(ty) * size_t(cols_)];
            const int y0 = ty * kDamageTile, y1 = std::min(height_, y0 + kDamageTile);
            next.clear();
            for (int tx = 0; tx < cols_;) {
                if (!row[tx]) {
                    ++tx;
                    continue;
                }
                int end = tx;
                while (end < cols_ && row[end]) ++end;
                const int x0 = tx * kDamageTile, x1 = std::min(width_, end * kDamageTile);
                tx = end;
                // The same run in the row above grows down instead of starting a rectangle.
                auto above = std::find_if(open.begin(), open.end(),
                                          [&](const PixelRect& r) { return r.x0 == x0 && r.x1 == x1; });
                if (above != open.end()) {
                    // Keeps the top of the rectangle above and takes this row's bottom, so one run
                    // repeated in tile rows 0 and 1 becomes a single rectangle 32 pixels high.
                    next.push_back({x0, above->y0, x1, y1});
                    open.erase(above);
                } else {
                    next.push_back({x0, y0, x1, y1});
                }
            }
            // What is still in open met no equal run in this row, so it can't grow further and is
            // finished.
            done.insert(done.end(), open.begin(), open.end());
            std::swap(open, next);
        }
        done.insert(done.end(), open.begin(), open.end());
        return done;
    }

private:
    int width_, height_, cols_, rows_;
    std::vector<uint8_t> marks_;
};

}  // namespace

PixelRect itemPixelBounds(const DrawItem& item, const TextMeasure& measure, int width, int height) {
    const PixelRect whole{0, 0, width, height};
    Rect local(0, 0, item.source.size.width, item.source.size.height);
    if (item.kind == DrawItem::Kind::Solid) {
        local = item.source;
    } else if (item.kind == DrawItem::Kind::Text && measure) {
        const Size s = measure(item);
        local = Rect(0, 0, s.width, s.height);
    }
    const Affine& t = item.transform;
    const double H = height;
    double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
    for (double u : {double(local.minX()), double(local.maxX())})
        for (double v : {double(local.minY()), double(local.maxY())}) {
            // All four corners are mapped, since a rotation or mirror can make any of them the
            // extreme. y turns from up to down: with H = 100, a point at y 10 lands on row 90.
            const double x = t.a * u + t.c * v + t.tx, y = H - (t.b * u + t.d * v + t.ty);
            x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    PixelRect box = whole;
    if (std::isfinite(x0) && std::isfinite(x1) && std::isfinite(y0) && std::isfinite(y1))
        box = {toInt(std::floor(x0)) - 1, toInt(std::floor(y0)) - 1, toInt(std::ceil(x1)) + 1,
               toInt(std::ceil(y1)) + 1};
    if (item.clip) {
        const Rect& c = *item.clip;
        // The clip is in y-up points too, so its maxY gives the top row.
        const double cx0 = c.minX(), cx1 = c.maxX(), cy0 = H - c.maxY(), cy1 = H - c.minY();
        if (std::isfinite(cx0) && std::isfinite(cx1) && std::isfinite(cy0) && std::isfinite(cy1))
            box = intersect(box, {toInt(std::floor(cx0)) - 1, toInt(std::floor(cy0)) - 1,
                                  toInt(std::ceil(cx1)) + 1, toInt(std::ceil(cy1)) + 1});
    }
    return intersect(box, whole);
}

std::vector<PixelRect> findDamage(const DrawList& before, const DrawList& after, int width, int height,
                                  const TextMeasure& measure) {
    if (width <= 0 || height <= 0) return {};
    // Unchanged runs at both ends; in between, items at the same place are paired when both
    // lists hold as many there (a frame that moved things), else all of them count as changed.
    const size_t shorter = std::min(before.size(), after.size());
    size_t prefix = 0;
    while (prefix < shorter && drawsTheSame(before[prefix], after[prefix])) ++prefix;
    size_t suffix = 0;
    while (suffix < shorter - prefix &&
           drawsTheSame(before[before.size() - 1 - suffix], after[after.size() - 1 - suffix]))
        ++suffix;
    const size_t oldMiddle = before.size() - prefix - suffix, newMiddle = after.size() - prefix - suffix;
    if (oldMiddle == 0 && newMiddle == 0) return {};

    TileGrid grid(width, height);
    for (size_t i = 0; i < std::max(oldMiddle, newMiddle); ++i) {
        const DrawItem* was = i < oldMiddle ? &before[prefix + i] : nullptr;
        const DrawItem* now = i < newMiddle ? &after[prefix + i] : nullptr;
        if (oldMiddle == newMiddle && drawsTheSame(*was, *now)) continue;
        if (oldMiddle == newMiddle) {
            if (const std::optional<PixelRect> change = canvasChange(*was, *now, width, height)) {
                grid.mark(*change);
                continue;
            }
        }
        if (was) grid.mark(itemPixelBounds(*was, measure, width, height));
        if (now) grid.mark(itemPixelBounds(*now, measure, width, height));
    }
    return grid.rects();
}

std::vector<PixelRect> joinDamage(const std::vector<PixelRect>& a, const std::vector<PixelRect>& b, int width,
                                  int height) {
    if (width <= 0 || height <= 0) return {};
    TileGrid grid(width, height);
    for (const PixelRect& r : a) grid.mark(r);
    for (const PixelRect& r : b) grid.mark(r);
    return grid.rects();
}

}  // namespace engine
