#pragma once
// A node's grid effect, as far as the node uses it: a node with an active grid draws through it.
// The grid effects themselves (texture grabbing, vertices) override the two drawing steps.
#include "NSObject.h"

namespace glimward {

class CCNode;

class CCGridBase : public NSObject {
public:
    bool active() const { return active_; }
    virtual void setActive(bool active) { active_ = active; }

    // Starts drawing into the grid's texture.
    virtual void beforeDraw() {}
    // Stops drawing into the texture and draws the texture for the node.
    virtual void afterDraw(CCNode* target) {}

private:
    bool active_ = false;
};

}  // namespace glimward
