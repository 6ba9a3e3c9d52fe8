#pragma once
// The spike ball a knight throws on its chain: it flies out to a point and back along the same
// line, dragging the chain sprite from the start, and hurts the player on the way (a hit does not
// end the throw). When it is back it removes itself and the chain and tells its thrower.
#include <string>

#include "Projectile.h"

namespace glimward {

class MVChain;

// Told when a thrown chain is back.
class ChainThrower {
public:
    virtual void chainFinished() = 0;

protected:
    ~ChainThrower() = default;
};

class ChainTip : public Projectile {
public:
    // Autoreleased; null (one log line) when the frame or the chain image is missing. The thrower
    // is not retained: it clears itself with setDelegate(nullptr) before it goes away.
    static ChainTip* createChainTip(const std::string& tipFrame, const std::string& chainImage, ChainThrower* thrower);
    bool initChainTip(const std::string& tipFrame, const std::string& chainImage, ChainThrower* thrower);
    ~ChainTip() override;

    // Out to the end in the duration easing out, back easing in, then chainFinished.
    void fireChainFromPos(CGPoint from, CGPoint to, float legSeconds);
    void chainFinished();
    void activateObject(int unused) override;
    // Only mode 3 (the throw's own end) switches the tip off; hits leave it flying.
    void deactivateObject(int mode) override;
    // Also lays the chain to the ball.
    void setPosition(CGPoint position) override;
    bool collideWithGround(float frameFactor, float y, bool flag, BaseGameEntity* ground) override { return false; }
    int collisionReact(float frameFactor, Block* block) override { return 0; }

    ChainThrower* delegate() const { return delegate_; }
    void setDelegate(ChainThrower* thrower) { delegate_ = thrower; }
    MVChain* chain() const { return chain_; }

private:
    ChainThrower* delegate_ = nullptr;  // not retained
    MVChain* chain_ = nullptr;          // retained; a child of the action layer
};

}  // namespace glimward
