#pragma once
// The character page of the tabbed pause menu: meant to show the hearts; left empty, touches ignored.
#include "PauseLayerTab.h"

namespace glimward {

class HeartContainer;

class PauseLayerTabTwo : public PauseLayerTab {
public:
    bool initTabWithParent(CCNode* parent) override;
    void ccTouchesBegan(const NSSet&, UIEvent*) override {}
    void ccTouchesMoved(const NSSet&, UIEvent*) override {}
    void ccTouchesEnded(const NSSet&, UIEvent*) override {}

    HeartContainer* heartContainer() const { return heartContainer_; }

private:
    HeartContainer* heartContainer_ = nullptr;  // setupTab would add it as a child
};

}  // namespace glimward
