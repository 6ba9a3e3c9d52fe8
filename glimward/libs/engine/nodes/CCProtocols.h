#pragma once
// The colour-and-opacity interface of nodes that draw with a colour (sprites, labels, colour
// layers, menu items); the fade and tint actions work through it. And the text interface of
// labels, through which label menu items change what they show.
#include <string>

#include "base/ccTypes.h"

namespace glimward {

class CCRGBAProtocol {
public:
    virtual ~CCRGBAProtocol() = default;
    virtual ccColor3B color() const = 0;
    virtual void setColor(ccColor3B color) = 0;
    virtual uint8_t opacity() const = 0;
    virtual void setOpacity(uint8_t opacity) = 0;
};

class CCLabelProtocol {
public:
    virtual ~CCLabelProtocol() = default;
    // The label's content size follows the new text.
    virtual void setString(const std::string& string) = 0;
    virtual const std::string& string() const = 0;
};

}  // namespace glimward
