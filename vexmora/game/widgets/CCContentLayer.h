#pragma once
// The transparent container a scroll layer moves; each move lets every child that is a
// CCContentLayerItem (the table's cells) decide whether it is on screen.
#include "CCLayerColor.h"

class CCContentLayerItem {
public:
    virtual ~CCContentLayerItem() = default;
    virtual void updateVisibility() = 0;
};

class CCContentLayer : public engine::CCLayerColor {
public:
    CCContentLayer() = default;
    ~CCContentLayer() override = default;

    static CCContentLayer* create(const engine::ccColor4B& color, float width, float height);

    using engine::CCLayerColor::setPosition;
    void setPosition(const engine::CCPoint& position) override;
};
