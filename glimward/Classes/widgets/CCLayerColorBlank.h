#pragma once
// A colour layer used as a container that hands an opacity to its visible children.
#include <cstdint>
#include <string>

#include "nodes/CCLayer.h"

namespace glimward {

class CCLayerColorBlank : public CCLayerColor {
public:
    // Autoreleased; the window's size.
    static CCLayerColorBlank* layerWithColor(ccColor4B color);

    // Hidden children keep theirs.
    void setChildOpacity(uint8_t opacity);
    // "childOpacity", so that a tween fades the children.
    bool setValueForKey(const std::string& key, float value) override;
};

}  // namespace glimward
