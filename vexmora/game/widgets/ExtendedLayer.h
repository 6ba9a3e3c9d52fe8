#pragma once
// A plain layer that reports its own movements to a listener.
#include "CCLayer.h"

class ExtendedLayerListener {
public:
    virtual ~ExtendedLayerListener() = default;
    virtual void layerDidMove(const engine::CCPoint& position) = 0;
};

class ExtendedLayer : public engine::CCLayer {
public:
    static ExtendedLayer* create();
    void setPosition(const engine::CCPoint& position) override;
    virtual ExtendedLayerListener* getListener() { return m_pListener; }
    // Not retained.
    virtual void setListener(ExtendedLayerListener* listener) { m_pListener = listener; }

private:
    ExtendedLayerListener* m_pListener = nullptr;
};
