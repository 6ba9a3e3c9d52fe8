#include "CCGeometry.h"

#include <cstdlib>
#include <string>

namespace engine {

const CCPoint CCPointZero;
const CCSize CCSizeZero;
const CCRect CCRectZero;

namespace {

float positiveOrZero(float value) {
    return value > 0 ? value : 0.0f;
}

// "{a,b}": two non-empty parts between the first "{" and the first "}".
bool parseBracePair(const std::string& text, float& first, float& second) {
    if (text.empty()) {
        return false;
    }
    const size_t open = text.find('{');
    const size_t close = text.find('}');
    if (open == std::string::npos || close == std::string::npos || close < open) {
        return false;
    }
    const std::string inner = text.substr(open + 1, close - open - 1);
    if (inner.empty() || inner.find('{') != std::string::npos) {
        return false;
    }
    const size_t comma = inner.find(',');
    if (comma == std::string::npos || inner.find(',', comma + 1) != std::string::npos) {
        return false;
    }
    const std::string a = inner.substr(0, comma);
    const std::string b = inner.substr(comma + 1);
    if (a.empty() || b.empty()) {
        return false;
    }
    first = static_cast<float>(std::atof(a.c_str()));
    second = static_cast<float>(std::atof(b.c_str()));
    return true;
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
    return point.x >= origin.x && point.x <= origin.x + size.width && point.y >= origin.y &&
           point.y <= origin.y + size.height;
}

CCObject* CCRect::copyWithZone(CCCopyZone* zone) {
    return new CCRect(*this);
}

CCPoint CCPointFromString(const char* text) {
    float x = 0, y = 0;
    if (!text || !parseBracePair(text, x, y)) {
        return CCPoint();
    }
    return CCPoint(x, y);
}

CCSize CCSizeFromString(const char* text) {
    float width = 0, height = 0;
    if (!text || !parseBracePair(text, width, height)) {
        return CCSize();
    }
    return CCSize(width, height);
}

CCRect CCRectFromString(const char* text) {
    if (!text) {
        return CCRect();
    }
    const std::string content(text);
    const size_t open = content.find('{');
    size_t close = content.find('}');
    for (int i = 0; i < 2 && close != std::string::npos; ++i) {
        close = content.find('}', close + 1);
    }
    if (open == std::string::npos || close == std::string::npos || close < open) {
        return CCRect();
    }
    const std::string inner = content.substr(open + 1, close - open - 1);
    const size_t pointEnd = inner.find('}');
    const size_t comma = pointEnd == std::string::npos ? std::string::npos : inner.find(',', pointEnd);
    if (comma == std::string::npos) {
        return CCRect();
    }
    float x = 0, y = 0, width = 0, height = 0;
    if (!parseBracePair(inner.substr(0, comma), x, y) || !parseBracePair(inner.substr(comma + 1), width, height)) {
        return CCRect();
    }
    return CCRect(x, y, width, height);
}

}  // namespace engine
