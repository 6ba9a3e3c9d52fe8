/*
 * Implements value semantics for points, sizes and rectangles. Assignment copies only the
 * coordinates and keeps the object's id, while copy construction and copyWithZone make new
 * objects. Every way of setting a CCRect goes through setRect, which clamps the size.
 */
#include "CCGeometry.h"

#include "platform/BraceText.h"

namespace engine {

// Default-constructed, so all coordinates are zero.
const CCPoint CCPointZero;
const CCSize CCSizeZero;
const CCRect CCRectZero;

namespace {

// NaN compares false, so it also becomes 0. Example: -3 gives 0, and 2.5 stays 2.5.
float positiveOrZero(float value) {
    return value > 0 ? value : 0.0f;
}

}  // namespace

CCPoint& CCPoint::operator=(const CCPoint& other) {
    x = other.x;
    y = other.y;
    return *this;
}

CCObject* CCPoint::copyWithZone(CCCopyZone* zone) {
    return new CCPoint(x, y);
}

CCSize& CCSize::operator=(const CCSize& other) {
    setSize(other.width, other.height);
    return *this;
}

void CCSize::setSize(float w, float h) {
    width = w;
    height = h;
}

CCObject* CCSize::copyWithZone(CCCopyZone* zone) {
    return new CCSize(width, height);
}

CCRect::CCRect(float x, float y, float width, float height) {
    setRect(x, y, width, height);
}

// Calls CCObject() explicitly so the copy gets a new id instead of sharing the source's state.
CCRect::CCRect(const CCRect& other) : CCObject() {
    setRect(other.origin.x, other.origin.y, other.size.width, other.size.height);
}

CCRect& CCRect::operator=(const CCRect& other) {
    setRect(other.origin.x, other.origin.y, other.size.width, other.size.height);
    return *this;
}

void CCRect::setRect(float x, float y, float width, float height) {
    origin.x = x;
    origin.y = y;
    size.width = positiveOrZero(width);
    size.height = positiveOrZero(height);
}

bool CCRect::equals(const CCRect& other) const {
    return origin.equals(other.origin) && size.equals(other.size);
}

bool CCRect::containsPoint(const CCPoint& point) const {
    // Inclusive bounds: for the rect (0,0,10,5), the point (10,5) is inside and (10.1,5) is not.
    return point.x >= origin.x && point.x <= origin.x + size.width && point.y >= origin.y &&
           point.y <= origin.y + size.height;
}

CCObject* CCRect::copyWithZone(CCCopyZone* zone) {
    return new CCRect(*this);
}

CCPoint CCPointFromString(const char* text) {
    float x = 0, y = 0;
    // A NULL text or a failed parse gives the zero point.
    if (!text || !platform::parseBracePair(text, x, y)) {
        return CCPoint();
    }
    return CCPoint(x, y);
}

CCSize CCSizeFromString(const char* text) {
    float width = 0, height = 0;
    if (!text || !platform::parseBracePair(text, width, height)) {
        return CCSize();
    }
    return CCSize(width, height);
}

CCRect CCRectFromString(const char* text) {
    float r[4];
    if (!text || !platform::parseBraceRect(text, r)) {
        return CCRect();
    }
    // Goes through the constructor, so a parsed width of -4 is stored as 0.
    return CCRect(r[0], r[1], r[2], r[3]);
}

}  // namespace engine
