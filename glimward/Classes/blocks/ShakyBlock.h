#pragma once
// A platform that shakes when the player lands on it, falls away and, unless it is told not to,
// comes back after a delay and fades in. A group call shakes it at once.
#include "InteractiveBlock.h"

namespace glimward {

class CCAction;

// The fade-in of a returning shaky block.
constexpr int kTagShakyFadeIn = 113;

class ShakyBlock : public InteractiveBlock {
public:
    // Autoreleased; null (one log line) when the frame is unknown.
    static ShakyBlock* blockWithTexture(const std::string& frameName);
    ~ShakyBlock() override;
    // A carrier, so that the collision pass reports the player landing.
    void setCustomVariables() override;

    // delay 0 means 3 s; with dontReactivate the block stays gone until a reset.
    void createShakyAction(float delay, int shakes, bool dontReactivate);
    // Runs the sequence, unless set off by the player while the block waits for a trigger.
    void activateShaky(bool byPlayer);
    // The player's landing sets the shake off; nobody is carried.
    void stickyBlock(BaseGameEntity* rider) override;
    void disableBlock();
    void sleepAndDeactivate();
    void reactivateShaky();

    void activateObject(int callType) override;
    void deactivateObject(int callType) override;
    void resetObject() override;
    void updateStanceSensitive() override;

    bool runningShaky() const { return runningShaky_; }
    CCAction* myAction() const { return myAction_; }

private:
    void endWithDeactivation() { deactivateObject(kCallDirect); }
    void fadeIn(BaseGameEntity* entity, float toOpacity);

    CCAction* myAction_ = nullptr;  // retained and held by the play layer
    bool runningShaky_ = false;
};

}  // namespace glimward
