#pragma once
// The root of what the director shows: a node centred on the window, as large as the window,
// scaled to the device's screen scale factor.
#include "CCNode.h"

namespace engine {

class CCScene : public CCNode {
public:
    CCScene();
    static CCScene* create();
    static CCScene* node() { return create(); }
    virtual bool init();

    // Transition scenes answer true; the director then leaves entering and exiting to them.
    virtual bool isTransitionScene() { return false; }
    // Scales the scene (both axes) to the director's screen scale factor.
    virtual void applyScreenScale();
};

}  // namespace engine
