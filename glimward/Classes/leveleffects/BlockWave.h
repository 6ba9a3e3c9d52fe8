#pragma once
// A body of water or lava ("BlockWave"): owns a wave simulator in the action layer and answers the
// curved-surface test with the surface height under the actor. Damaging waves (type 33) hurt an
// actor reaching the surface; others (type 7) carry it.
#include "Block.h"
#include "platform/PlistValue.h"

namespace glimward {

class MVWaveSimulator;

class BlockWave : public Block {
public:
    // Autoreleased; null (logged) when the wave texture cannot be had.
    static BlockWave* createBlockWave(const platform::PlistValue& element, PlayLayer* layer);
    bool initBlockWave(const platform::PlistValue& element, PlayLayer* layer);
    ~BlockWave() override;

    void update(float dt) override;
    void activateObject(int callType) override;
    void deactivateObject(int callType) override;
    void checkCurveCollision(float value, BaseGameEntity* actor);
    float checkCurveCollisionSide(float, BaseGameEntity*) { return -1.0f; }
    void setVisible(bool visible) override;
    void setPosition(CGPoint position) override;

    MVWaveSimulator* waveSim() const { return waveSim_; }

private:
    MVWaveSimulator* waveSim_ = nullptr;  // retained; also a child of the action layer
    float waveHeightMax_ = 0;
};

}  // namespace glimward
