#pragma once
// A colour layer used as a container that hands an opacity to its visible children.
#include <cstdint>

#include "CCLayer.h"

namespace glimward {

class CCLayerColorBlank : public CCLayerColor {
public:
    // Autoreleased; the window's size.
    static CCLayerColorBlank* layerWithColor(ccColor4B color);

    // Hidden children keep theirs.
    void setChildOpacity(uint8_t opacity);
};

}  // namespace glimward
