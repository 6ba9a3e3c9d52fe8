#include "ControlLayer.h"

#include "ccCreate.h"

namespace glimward {

ControlLayer* ControlLayer::layerWithColor(ccColor4B color) {
    ControlLayer* layer = new ControlLayer();
    return ccAutoreleased(layer, layer->initWithColor(color));
}

}  // namespace glimward
