#pragma once
// Commands an actor's brain carries out in turn. Stand-ins for the two the play layer queues on
// the player (idle for a while, walk to a point) until the AI brain and its commands are built.
#include "CGGeometry.h"
#include "NSObject.h"

namespace glimward {

class AICommand : public NSObject {};

class AICommandIdle : public AICommand {
public:
    // Autoreleased; -1 idles for ever.
    static AICommandIdle* createIdleCommand(float seconds);
    float duration() const { return duration_; }

private:
    float duration_ = 0;
};

class AICommandGoto : public AICommand {
public:
    // Autoreleased.
    static AICommandGoto* createGotoCommand(CGPoint target);
    CGPoint target() const { return target_; }

private:
    CGPoint target_;
};

}  // namespace glimward
