#pragma once
// The root of what the director shows: a node centred on the window, as large as the window.
#include "CCNode.h"

namespace engine {

class CCScene : public CCNode {
public:
    CCScene();
    static CCScene* create();
    bool init();

    // Transition scenes answer true; the director then leaves entering and exiting to them.
    virtual bool isTransitionScene() { return false; }
};

}  // namespace engine
