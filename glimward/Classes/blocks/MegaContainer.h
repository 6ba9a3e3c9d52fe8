#pragma once
// The large loot box on two steps: when opened its glow fades in, the items drop 2.5 s later
// 10 above it, and the box sinks 50 into its steps.
#include "BlockContainer.h"

namespace glimward {

class CCSprite;

class MegaContainer : public BlockContainer {
public:
    static constexpr float kWidth = 125, kHeight = 75;

    // Autoreleased.
    static MegaContainer* createContainerWithItemDropper(const platform::PlistValue& dropItem);

    void setupContainer() override;
    void runContainerAnimation() override;
    // The bottom step's size around the position.
    CGRect viewBoundingBox() override;

    CCSprite* box() const { return box_; }
    CCSprite* glow() const { return glow_; }

private:
    CCSprite* stepBottom_ = nullptr;  // child
    CCSprite* stepTop_ = nullptr;     // child
    CCSprite* box_ = nullptr;         // child
    CCSprite* glow_ = nullptr;        // child of the box
};

}  // namespace glimward
