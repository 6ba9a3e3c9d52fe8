#pragma once
// The volume panel the pause menu's sound button opens: a music slider and an effects slider, each
// with its percentage, and an exit button. Modal: it swallows every touch (above the menus) and
// hands each to the control it started on, one finger per control. The volumes go straight to the
// sound manager and the sound engine; the game manager writes them with its next save.
#include <functional>
#include <string>
#include <utility>

#include "nodes/CCLayer.h"

namespace glimward {

class CCLabelBMFont;
class CCMenu;
class Slider;

class OptionsLayer : public CCLayerColor {
public:
    static constexpr int kTouchPriority = -129;

    // Autoreleased.
    static OptionsLayer* node();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    // Called once when the panel leaves the screen (closed, or taken down with its parent).
    void setOnClose(std::function<void()> onClose) { onClose_ = std::move(onClose); }

    // sender: the slider's thumb.
    void bgVolumeChanged(NSObject* sender);
    void effectVolumeChanged(NSObject* sender);
    // Removes the panel (the back key presses it too).
    void onBack();

    // "BG Music Volume: 50%" for 0.5: the percentage truncated.
    static std::string volumeText(const char* prefix, float volume);

    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(UITouch* touch, UIEvent* event) override;
    void ccTouchMoved(UITouch* touch, UIEvent* event) override;
    void ccTouchEnded(UITouch* touch, UIEvent* event) override;
    // The control that follows the touch lets it go, so every control stays usable.
    void ccTouchCancelled(UITouch* touch, UIEvent* event) override;

    Slider* bgSlider() const { return bgSlider_; }
    Slider* effectSlider() const { return effectSlider_; }
    CCLabelBMFont* bgLabel() const { return bgLabel_; }
    CCLabelBMFont* effectLabel() const { return effectLabel_; }
    CCMenu* menu() const { return menu_; }

private:
    CCLabelBMFont* addLabel(const std::string& text, CGPoint sliderAt);

    CCMenu* menu_ = nullptr;                 // children
    Slider* bgSlider_ = nullptr;
    Slider* effectSlider_ = nullptr;
    CCLabelBMFont* bgLabel_ = nullptr;
    CCLabelBMFont* effectLabel_ = nullptr;
    // The touch each control follows (identity only; null when none).
    UITouch* bgSliderTouch_ = nullptr;
    UITouch* effectSliderTouch_ = nullptr;
    UITouch* menuTouch_ = nullptr;
    std::function<void()> onClose_;
};

}  // namespace glimward
