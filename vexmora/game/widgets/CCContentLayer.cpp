/*
 * A colour layer whose setPosition moves the layer, then asks each child that implements
 * CCContentLayerItem to update its visibility.
 */
#include "CCContentLayer.h"

#include "CCArray.h"

using namespace engine;

CCContentLayer* CCContentLayer::create(const ccColor4B& color, float width, float height) {
    CCContentLayer* layer = new CCContentLayer();
    if (!layer->initWithColor(color, width, height)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

void CCContentLayer::setPosition(const CCPoint& position) {
    CCNode::setPosition(position);
    CCArray* children = getChildren();
    if (!children) return;
    const unsigned int count = children->count();
    for (unsigned int i = 0; i < count; ++i) {
        CCObject* child = children->objectAtIndex(i);
        if (!child) break;
        // Items are found by dynamic_cast; other children are passed over.
        if (CCContentLayerItem* item = dynamic_cast<CCContentLayerItem*>(child)) item->updateVisibility();
    }
}
