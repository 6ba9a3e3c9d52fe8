#pragma once
// Points, sizes and rectangles, and their text forms "{x,y}", "{w,h}" and "{{x,y},{w,h}}".
// They are full objects: each takes an object id when constructed.
#include "CCObject.h"

namespace engine {

class CCPoint : public CCObject {
public:
    CCPoint() : x(0), y(0) {}
    CCPoint(float x, float y) : x(x), y(y) {}
    CCPoint(const CCPoint& other) : CCObject(), x(other.x), y(other.y) {}
    CCPoint& operator=(const CCPoint& other);

    bool equals(const CCPoint& other) const { return x == other.x && y == other.y; }
    CCObject* copyWithZone(CCCopyZone* zone) override;

    float x;
    float y;
};

class CCSize : public CCObject {
public:
    CCSize() : width(0), height(0) {}
    CCSize(float width, float height) : width(width), height(height) {}
    CCSize(const CCSize& other) : CCObject(), width(other.width), height(other.height) {}
    CCSize& operator=(const CCSize& other);

    void setSize(float w, float h);
    bool equals(const CCSize& other) const { return width == other.width && height == other.height; }
    CCObject* copyWithZone(CCCopyZone* zone) override;

    float width;
    float height;
};

// Never holds a negative (or NaN) width or height: such values are stored as 0.
class CCRect : public CCObject {
public:
    CCRect() = default;
    CCRect(float x, float y, float width, float height);
    CCRect(const CCRect& other);
    CCRect& operator=(const CCRect& other);

    void setRect(float x, float y, float width, float height);
    bool equals(const CCRect& other) const;
    // All four edges count as inside.
    bool containsPoint(const CCPoint& point) const;
    CCObject* copyWithZone(CCCopyZone* zone) override;

    CCPoint origin;
    CCSize size;
};

extern const CCPoint CCPointZero;
extern const CCSize CCSizeZero;
extern const CCRect CCRectZero;

// Zero values when the text does not have the expected form.
CCPoint CCPointFromString(const char* text);
CCSize CCSizeFromString(const char* text);
CCRect CCRectFromString(const char* text);

}  // namespace engine
