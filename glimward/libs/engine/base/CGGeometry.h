#pragma once
// Float points, sizes and rectangles; values cross interfaces by value.

namespace glimward {

struct CGPoint {
    float x = 0;
    float y = 0;
};

struct CGSize {
    float width = 0;
    float height = 0;
};

struct CGRect {
    CGPoint origin;
    CGSize size;
};

inline CGPoint CGPointMake(float x, float y) { return CGPoint{x, y}; }
inline CGSize CGSizeMake(float width, float height) { return CGSize{width, height}; }
inline CGRect CGRectMake(float x, float y, float width, float height) {
    return CGRect{CGPoint{x, y}, CGSize{width, height}};
}
inline CGPoint ccp(float x, float y) { return CGPoint{x, y}; }

constexpr CGPoint CGPointZero{};
constexpr CGSize CGSizeZero{};
constexpr CGRect CGRectZero{};

inline bool CGPointEqualToPoint(CGPoint a, CGPoint b) { return a.x == b.x && a.y == b.y; }
inline bool CGSizeEqualToSize(CGSize a, CGSize b) { return a.width == b.width && a.height == b.height; }
inline bool CGRectEqualToRect(CGRect a, CGRect b) {
    return CGPointEqualToPoint(a.origin, b.origin) && CGSizeEqualToSize(a.size, b.size);
}

// Whether the point lies in the rectangle: its low edges count, its high edges do not.
inline bool CGRectContainsPoint(CGRect r, CGPoint p) {
    const float x0 = r.size.width < 0 ? r.origin.x + r.size.width : r.origin.x;
    const float y0 = r.size.height < 0 ? r.origin.y + r.size.height : r.origin.y;
    const float w = r.size.width < 0 ? -r.size.width : r.size.width;
    const float h = r.size.height < 0 ? -r.size.height : r.size.height;
    return p.x >= x0 && p.x < x0 + w && p.y >= y0 && p.y < y0 + h;
}

// Whether the two rectangles overlap in an area; touching edges do not count.
inline bool CGRectIntersectsRect(CGRect a, CGRect b) {
    auto low = [](float origin, float size) { return size < 0 ? origin + size : origin; };
    auto high = [](float origin, float size) { return size < 0 ? origin : origin + size; };
    return low(a.origin.x, a.size.width) < high(b.origin.x, b.size.width) &&
           low(b.origin.x, b.size.width) < high(a.origin.x, a.size.width) &&
           low(a.origin.y, a.size.height) < high(b.origin.y, b.size.height) &&
           low(b.origin.y, b.size.height) < high(a.origin.y, a.size.height);
}

}  // namespace glimward
