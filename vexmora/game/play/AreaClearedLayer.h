#pragma once
// The "<area> Cleared!" banner shown on the first clear of an area's last level; it pops in at
// once and removes itself after the play layer asks it to pop out.
#include "CCLayerColor.h"

#include <string>

class AreaClearedLayer : public engine::CCLayerColor {
public:
    static AreaClearedLayer* create(const engine::ccColor3B& color, const std::string& title);
    using engine::CCLayerColor::init;
    virtual bool init(const engine::ccColor3B& color, const std::string& title);
    void showLayer();
    void hideLayer();
    engine::CCLayer* getInnerLayer() { return innerLayer; }

protected:
    AreaClearedLayer() = default;

private:
    engine::CCLayer* innerLayer = nullptr;
};
