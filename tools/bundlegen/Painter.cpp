/*
 * Builds shapes as closures that return a signed distance in pixels, negative inside, and paints
 * as closures that return a colour at a point. Combinators such as outline, inset, unite and
 * subtract wrap one closure in another, so a composed shape is evaluated by calling down the
 * chain. Painter::fill and glow sample a shape across a box of the image, test one point per
 * 8-pixel block to skip or fill whole blocks, and blend the paint in by a coverage derived from
 * the distance.
 */
#include "tools/bundlegen/Painter.h"

#include <algorithm>
#include <cmath>

namespace bundlegen {

namespace {

// Projects the point onto the segment, clamps the projection to the segment's ends, and returns
// the distance to that nearest point. A zero-length segment measures to its start.
float segmentDistance(float px, float py, float ax, float ay, float bx, float by) {
    float dx = bx - ax, dy = by - ay;
    float len2 = dx * dx + dy * dy;
    float t = len2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    float ex = px - (ax + t * dx), ey = py - (ay + t * dy);
    return std::sqrt(ex * ex + ey * ey);
}

}  // namespace

// The radius is capped at both half sizes: half sizes 10 by 5 with radius 8 use a radius of 5,
// which makes the short ends semicircles.
Shape roundedRect(float cx, float cy, float halfW, float halfH, float radius) {
    radius = std::min({radius, halfW, halfH});
    return [=](float x, float y) {
        float qx = std::fabs(x - cx) - (halfW - radius);
        float qy = std::fabs(y - cy) - (halfH - radius);
        float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
        return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
    };
}

Shape circle(float cx, float cy, float radius) {
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - radius; };
}

// Gives a capsule: every point within halfThickness of the segment, with round ends.
Shape segment(float ax, float ay, float bx, float by, float halfThickness) {
    return [=](float x, float y) { return segmentDistance(x, y, ax, ay, bx, by) - halfThickness; };
}

// The distance is the distance to the nearest edge. The sign comes from an even-odd count of edge
// crossings on a ray toward +x, so overlapping loops of the outline leave holes.
Shape polygon(std::vector<Point> points) {
    return [points = std::move(points)](float x, float y) {
        float best = 1e9f;
        bool inside = false;
        size_t n = points.size();
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const Point& a = points[i];
            const Point& b = points[j];
            best = std::min(best, segmentDistance(x, y, a.first, a.second, b.first, b.second));
            if ((a.second > y) != (b.second > y) &&
                x < (b.first - a.first) * (y - a.second) / (b.second - a.second) + a.first)
                inside = !inside;
        }
        return inside ? -best : best;
    };
}

// Corners alternate between the outer and inner radius, starting straight up (negative y) when
// rotation is 0. Five points give ten corners 36 degrees apart.
Shape starShape(float cx, float cy, float outer, float inner, int points, float rotation) {
    std::vector<Point> corners;
    for (int i = 0; i < points * 2; ++i) {
        float r = (i % 2 == 0) ? outer : inner;
        float a = rotation - float(M_PI) / 2 + float(i) * float(M_PI) / float(points);
        corners.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    return polygon(std::move(corners));
}

// |d| - halfWidth is negative only within halfWidth of the edge, on either side of it.
Shape outline(Shape shape, float halfWidth) {
    return [=](float x, float y) { return std::fabs(shape(x, y)) - halfWidth; };
}

Shape inset(Shape shape, float amount) {
    return [=](float x, float y) { return shape(x, y) + amount; };
}

Shape unite(Shape a, Shape b) {
    return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}

Shape subtract(Shape a, Shape b) {
    // Gives what is inside a and outside b. Taking max and min keeps the result a distance bound
    // rather than an exact distance.
    return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}

Paint solid(Color c) {
    return [=](float, float) { return c; };
}

// Beyond y0 and y1 the end colours hold; when y1 is not above y0, the whole paint is the top
// colour.
Paint verticalGradient(Color top, Color bottom, float y0, float y1) {
    return [=](float, float y) {
        float t = y1 > y0 ? std::clamp((y - y0) / (y1 - y0), 0.0f, 1.0f) : 0.0f;
        return mix(top, bottom, t);
    };
}

// With a radius of zero or less, every point gets the edge colour.
Paint radialGradient(Color centre, Color edge, float cx, float cy, float radius) {
    return [=](float x, float y) {
        float t = radius > 0 ? std::clamp(std::hypot(x - cx, y - cy) / radius, 0.0f, 1.0f) : 1.0f;
        return mix(centre, edge, t);
    };
}

namespace {

constexpr int kBlock = 8;
// Distance from a block's centre to its corners, plus a pixel of antialiasing.
const float kBlockReach = float(kBlock) * 0.7072f + 1.0f;

struct PixelRange {
    int x0, y0, x1, y1;
};

// Rounds outward to whole pixels and clamps to the image, so a box that lies partly off the image
// draws only its visible part.
PixelRange clip(const Image& image, Box b) {
    return PixelRange{std::max(0, int(std::floor(b.x0))), std::max(0, int(std::floor(b.y0))),
                      std::min(image.width(), int(std::ceil(b.x1))), std::min(image.height(), int(std::ceil(b.y1)))};
}

}  // namespace

// Shapes are distance bounds, so one sample at a block's centre tells when the whole block lies
// outside (skipped) or deep inside (filled without sampling each pixel).
void Painter::fill(const Shape& shape, const Paint& paint, Box b) {
    PixelRange r = clip(image_, b);
    for (int by = r.y0; by < r.y1; by += kBlock) {
        for (int bx = r.x0; bx < r.x1; bx += kBlock) {
            int ex = std::min(bx + kBlock, r.x1), ey = std::min(by + kBlock, r.y1);
            float d = shape(bx + kBlock * 0.5f, by + kBlock * 0.5f);
            // When a block's centre is more than kBlockReach outside, every pixel centre in the
            // block is over a pixel outside, where coverage would be zero.
            if (d > kBlockReach) continue;
            bool solidBlock = d < -kBlockReach;
            for (int y = by; y < ey; ++y) {
                for (int x = bx; x < ex; ++x) {
                    float px = x + 0.5f, py = y + 0.5f;
                    // Coverage is 0.5 minus the distance: a pixel centre on the edge gets 0.5, and
                    // one half a pixel inside gets 1.
                    float coverage = solidBlock ? 1.0f : std::clamp(0.5f - shape(px, py), 0.0f, 1.0f);
                    if (coverage > 0) image_.blend(x, y, paint(px, py), coverage);
                }
            }
        }
    }
}

void Painter::glow(const Shape& shape, Color c, float radius, Box b) {
    PixelRange r = clip(image_, b);
    for (int by = r.y0; by < r.y1; by += kBlock) {
        for (int bx = r.x0; bx < r.x1; bx += kBlock) {
            // A block is skipped only when its centre lies beyond the glow radius plus the block
            // reach.
            if (shape(bx + kBlock * 0.5f, by + kBlock * 0.5f) > radius + kBlockReach) continue;
            int ex = std::min(bx + kBlock, r.x1), ey = std::min(by + kBlock, r.y1);
            for (int y = by; y < ey; ++y) {
                for (int x = bx; x < ex; ++x) {
                    float d = shape(x + 0.5f, y + 0.5f);
                    // The fade is linear in distance and then squared: halfway out, t is 0.5 and
                    // the blend weight is 0.25.
                    float t = d <= 0 ? 1.0f : std::max(0.0f, 1.0f - d / radius);
                    if (t > 0) image_.blend(x, y, c, t * t);
                }
            }
        }
    }
}

}  // namespace bundlegen
