#pragma once
// Antialiased flat shapes described by signed distance functions (negative inside, in pixels).
#include <functional>
#include <utility>
#include <vector>

#include "tools/bundlegen/Image.h"

namespace bundlegen {

using Shape = std::function<float(float x, float y)>;
using Paint = std::function<Color(float x, float y)>;
using Point = std::pair<float, float>;

struct Box {
    float x0, y0, x1, y1;
};

Shape roundedRect(float cx, float cy, float halfW, float halfH, float radius);
Shape circle(float cx, float cy, float radius);
Shape segment(float ax, float ay, float bx, float by, float halfThickness);
Shape polygon(std::vector<Point> points);
Shape starShape(float cx, float cy, float outer, float inner, int points = 5, float rotation = 0);
Shape outline(Shape shape, float halfWidth);  // a band of the given half width along the edge
Shape inset(Shape shape, float amount);       // grows (negative) or shrinks (positive) a shape
Shape unite(Shape a, Shape b);
Shape subtract(Shape a, Shape b);

Paint solid(Color c);
Paint verticalGradient(Color top, Color bottom, float y0, float y1);
Paint radialGradient(Color centre, Color edge, float cx, float cy, float radius);

class Painter {
public:
    explicit Painter(Image& image) : image_(image) {}

    void fill(const Shape& shape, const Paint& paint, Box bounds);
    void fill(const Shape& shape, Color c, Box bounds) { fill(shape, solid(c), bounds); }
    // A soft halo: full inside the shape, fading to nothing `radius` pixels outside it.
    void glow(const Shape& shape, Color c, float radius, Box bounds);
    Box whole() const { return Box{0, 0, float(image_.width()), float(image_.height())}; }
    Image& image() { return image_; }

private:
    Image& image_;
};

}  // namespace bundlegen
