#pragma once
// A gate that slides to its open position when its group is resumed and back when it is paused,
// from wherever it stands, in the share of its duration the distance left needs.
#include <string>

#include "MovingBlock.h"

namespace glimward {

class CCActionInterval;

// The opening and closing travels.
enum GateActionTag { kTagGateOpen = 106, kTagGateClose = 107 };

class MovingBlockGate : public MovingBlock {
public:
    // Autoreleased; null (one log line) when the frame is unknown.
    static MovingBlockGate* blockWithTexture(const std::string& frameName);
    void setupGateWithStartPos(CGPoint startPos, CGPoint endPos, float duration, const std::string& easing);

    // A direct activation opens it.
    void activateObject(int callType) override;
    // Shows it; the gate runs no block action and no per-frame update.
    void startAction() override;
    // A direct call opens it (the ON state kept); a section or group resume only goes on as it was.
    void resumeObject(int callType) override;
    // Close.
    void pauseObject(int callType) override;
    CCActionInterval* getMoveAction(bool open);

    CGPoint startPos() const { return startPos_; }
    CGPoint endPos() const { return endPos_; }

private:
    void travel(bool open);

    CGPoint startPos_, endPos_;
    float duration_ = 0;
    std::string easing_;
};

}  // namespace glimward
