#pragma once
// The root node of everything the director shows; it only sizes itself to the window.
#include "nodes/CCNode.h"

namespace glimward {

class CCScene : public CCNode {
public:
    static CCScene* node();
    bool init() override;
    // Transition scenes answer true: the director then leaves the enter and exit calls to them.
    virtual bool isTransition() const { return false; }
    // Takes the GL view's frame size, then marks every child for layout.
    void setNeedsLayout() override;
};

}  // namespace glimward
