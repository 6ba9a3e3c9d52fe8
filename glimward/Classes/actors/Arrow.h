#pragma once
// An enemy's arrow: aimed once on a ballistic arc that lands where the target stood, then flown
// under its own reduced gravity, turning along its path; after striking something it sticks for a
// moment and fades out.
#include "Projectile.h"

namespace glimward {

class Arrow : public Projectile {
public:
    // Autoreleased; null (one log line) when the name's first frame is unknown.
    static Arrow* createArrow(const std::string& name, CGPoint speed, float maxDuration, const std::string* emitterFile);

    // Arrows neither mirror by direction nor pulse; the picture points the other way.
    void specificSetup() override;
    // The flight: capped fall, then the step along the velocity and the turn.
    void update(float seconds) override;
    void updateRotation();
    // Aims from the current position at the target point.
    void fireAtPos(CGPoint target);
    // Sticks 0.3 s, fades 0.2 s, then the projectile's final step.
    bool specialDeactivate() override;

    // The sum 0 + 1 + ... + (n - 1): the gravity an arc of n frames piles up.
    static int getTotalValue(int n) { return n > 0 ? n * (n - 1) / 2 : 0; }
    CGPoint lastPos() const { return lastPos_; }
    float arrowGravityMod() const { return gravityMod_; }

private:
    CGPoint lastPos_;
    float gravityMod_ = 0;
};

}  // namespace glimward
