#pragma once
// The in-play HUD. A stand-in until the HUD is built: a transparent colour layer that keeps, in
// order, the calls the play world made on it.
#include <string>
#include <vector>

#include "CCLayer.h"

namespace glimward {

class ControlLayer : public CCLayerColor {
public:
    // Autoreleased.
    static ControlLayer* layerWithColor(ccColor4B color);

    void setUIDeactivatedFull(bool deactivated) { record(deactivated ? "UIDeactivatedFull" : "UIActivated"); }
    void resetBlackBars() { record("resetBlackBars"); }
    // instant true shows them at once, false slides them in.
    void showBlackBars(bool instant) { record(instant ? "showBlackBars:instant" : "showBlackBars"); }
    void hideBlackBars(bool instant) { record(instant ? "hideBlackBars:instant" : "hideBlackBars"); }
    void showSkipButton() { record("showSkipButton"); }
    void hideSkipButton() { record("hideSkipButton"); }
    void updateGoldCounter() { ++goldSteps_; }
    void incremenGoldByOne() { record("incremenGoldByOne"); }
    void fastUpdateGoldCounter() { record("fastUpdateGoldCounter"); }
    void updatePlayerLives() { record("updatePlayerLives"); }
    void resetUI() { record("resetUI"); }
    void setMaxFireflies(int count) { maxFireflies_ = count; }
    void updateQuickSlots() { record("updateQuickSlots"); }
    void showFireShield() { record("showFireShield"); }
    void pickupHeartpiece(int count) { record("pickupHeartpiece:" + std::to_string(count)); }
    void updateFireflies(int collected) { record("updateFireflies:" + std::to_string(collected)); }
    void showBossHealthBar() { record("showBossHealthBar"); }
    // The fraction of the boss's health left, in percent for the record.
    void updateBossHealthBar(float fraction) {
        record("updateBossHealthBar:" + std::to_string(static_cast<int>(fraction * 100 + 0.5f)));
    }
    void hideBossHealthBar() { record("hideBossHealthBar"); }

    int goldSteps() const { return goldSteps_; }
    int maxFireflies() const { return maxFireflies_; }
    const std::vector<std::string>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }

private:
    void record(const std::string& call) { calls_.push_back(call); }

    int goldSteps_ = 0;
    int maxFireflies_ = 0;
    std::vector<std::string> calls_;
};

}  // namespace glimward
