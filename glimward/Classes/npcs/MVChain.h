#pragma once
// A chain stretched from its position to an end point: one sprite whose image repeats along its
// length, anchored at its start so the links stay fixed at the far end while it grows.
#include <string>

#include "sprites/CCSprite.h"

namespace glimward {

// The slope of the line from p to q in degrees, -atan(dy / dx) over the differences truncated to
// whole units; false (nothing written) when both truncate to 0, so the caller keeps its rotation.
bool chainSlopeDegrees(CGPoint p, CGPoint q, float* degrees);

class MVChain : public CCSprite {
public:
    // Autoreleased; null (one log line) when the image cannot be read.
    static MVChain* createChain(const std::string& imageFile);
    bool initChain(const std::string& imageFile);

    // Moves the start; once an end is known the chain is laid to it again.
    void setPosition(CGPoint position) override;
    void updateToPos(CGPoint end);

    CGPoint lastToPos() const { return lastToPos_; }
    bool hasPos() const { return hasPos_; }

private:
    CGPoint lastToPos_;
    bool hasPos_ = false;
};

}  // namespace glimward
