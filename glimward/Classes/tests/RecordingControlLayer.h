#pragma once
// A HUD for play-world tests without GL: builds none of the control layer's sprites and writes
// down, in order, the calls the play world makes on it.
#include <string>
#include <vector>

#include "ControlLayer.h"

namespace glimward::test {

class RecordingControlLayer : public ControlLayer {
public:
    // Autoreleased.
    static RecordingControlLayer* make() {
        auto* layer = new RecordingControlLayer();
        layer->CCLayerColor::initWithColor(ccc4(0, 0, 0, 0));
        layer->autorelease();
        return layer;
    }

    void setUIDeactivatedFull(bool deactivated) override {
        ControlLayer::setUIDeactivatedFull(deactivated);
        record(deactivated ? "UIDeactivatedFull" : "UIActivated");
    }
    void resetBlackBars() override { record("resetBlackBars"); }
    void showBlackBars(bool instant) override { record(instant ? "showBlackBars:instant" : "showBlackBars"); }
    void hideBlackBars(bool instant) override { record(instant ? "hideBlackBars:instant" : "hideBlackBars"); }
    void showSkipButton() override { record("showSkipButton"); }
    void hideSkipButton() override { record("hideSkipButton"); }
    void updateGoldCounter() override { ++goldSteps_; }
    void incremenGoldByOne() override { record("incremenGoldByOne"); }
    void fastUpdateGoldCounter() override { record("fastUpdateGoldCounter"); }
    void updatePlayerLives() override { record("updatePlayerLives"); }
    void resetUI() override { record("resetUI"); }
    void updateQuickSlots() override { record("updateQuickSlots"); }
    void showFireShield() override { record("showFireShield"); }
    void pickupHeartpiece(int count) override { record("pickupHeartpiece:" + std::to_string(count)); }
    void updateFireflies(int collected) override { record("updateFireflies:" + std::to_string(collected)); }
    // Kept apart: the player redraws the hearts on every health change.
    void updateHeartView(int health) override { heartViews_.push_back(health); }
    void showBossHealthBar() override { record("showBossHealthBar"); }
    // The fraction of the boss's health left, in percent for the record.
    void updateBossHealthBar(float fraction) override {
        record("updateBossHealthBar:" + std::to_string(static_cast<int>(fraction * 100 + 0.5f)));
    }
    void hideBossHealthBar() override { record("hideBossHealthBar"); }

    int goldSteps() const { return goldSteps_; }
    const std::vector<int>& heartViews() const { return heartViews_; }
    const std::vector<std::string>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }

private:
    void record(const std::string& call) { calls_.push_back(call); }

    int goldSteps_ = 0;
    std::vector<int> heartViews_;
    std::vector<std::string> calls_;
};

}  // namespace glimward::test
