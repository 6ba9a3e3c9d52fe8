/*
 * Creates an autoreleased layer that tells its listener where it now is after each move.
 */
#include "ExtendedLayer.h"

using namespace engine;

ExtendedLayer* ExtendedLayer::create() {
    ExtendedLayer* layer = new ExtendedLayer();
    // Returns null when init fails.
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

void ExtendedLayer::setPosition(const CCPoint& position) {
    CCNode::setPosition(position);
    // The node moves first, so the listener sees the new position.
    if (m_pListener) m_pListener->layerDidMove(position);
}
