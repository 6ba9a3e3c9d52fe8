#pragma once
// The title screen: background, logo and the game's modes and panels.
#include "CCLayer.h"

namespace engine {
class CCScene;
}

class MenuLayer : public engine::CCLayer {
public:
    static engine::CCScene* scene();
    static MenuLayer* create();
    ~MenuLayer() override;
    bool init() override;
};
