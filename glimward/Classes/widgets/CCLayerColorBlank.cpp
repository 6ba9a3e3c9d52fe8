/*
 * A colour layer that passes a 0–255 opacity to each visible child that can take one. It also
 * exposes this as the key "childOpacity", so a value tween can fade all the children together.
 */
#include "CCLayerColorBlank.h"

#include "actions/CCActionInterval.h"
#include "base/ccCreate.h"

namespace glimward {

CCLayerColorBlank* CCLayerColorBlank::layerWithColor(ccColor4B color) {
    auto* layer = new CCLayerColorBlank();
    return ccAutoreleased(layer, layer->initWithColor(color));
}

void CCLayerColorBlank::setChildOpacity(uint8_t opacity) {
    if (!children()) return;
    for (NSObject* object : *children()) {
        auto* child = static_cast<CCNode*>(object);
        // Hidden children are skipped, so they keep their own opacity.
        if (!child->visible()) continue;
        if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(child)) rgba->setOpacity(opacity);
    }
}

bool CCLayerColorBlank::setValueForKey(const std::string& key, float value) {
    if (key != "childOpacity") return CCLayerColor::setValueForKey(key, value);
    // The tweened float is converted to a byte before it is handed on.
    setChildOpacity(ccByteFromFloat(value));
    return true;
}

}  // namespace glimward
