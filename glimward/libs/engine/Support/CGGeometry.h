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

}  // namespace glimward
