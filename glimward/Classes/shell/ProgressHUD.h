#pragma once
// The progress overlay: a spinner, with an optional label, on a panel laid over every scene (the
// director's notification node). Offsets move it from the screen's centre, y downwards as the
// platform's views count it.
#include <cstdint>
#include <string>

#include "nodes/CCNode.h"

namespace glimward {

class CCLabelTTF;
class CCLayerColor;

class ProgressHUD : public CCNode {
public:
    // Autoreleased; installed as the director's notification node.
    static ProgressHUD* showHUDAddedTo(bool animated);
    bool init() override;

    // Animated: the parts fade in, or fade out before the overlay hides, over kFadeSeconds.
    void show(bool animated);
    void hide(bool animated);
    bool isShown() const { return shown_; }
    // A transform the view keeps; the director's orientation already turns what it draws.
    void setRotationTransform(float radians) { rotationTransform_ = radians; }
    float rotationTransform() const { return rotationTransform_; }
    // Empty: no label.
    void setLabelText(const std::string& text);
    // Looks the label's font up ahead of the first label (any thread), so making it later costs no font search.
    static void loadLabelFont();
    const std::string& labelText() const { return labelText_; }
    // The panel's opacity, 0 to 1 (0 leaves a bare spinner).
    void setOpacity(float opacity);
    float opacity() const { return opacity_; }
    void setXOffset(float x) { xOffset_ = x; }
    void setYOffset(float y) { yOffset_ = y; }
    float xOffset() const { return xOffset_; }
    float yOffset() const { return yOffset_; }
    void updateOrientation() { layoutSubviews(); }
    void layoutSubviews();

    static constexpr float kFadeSeconds = 0.3f;

private:
    static constexpr float kPanelSide = 100.0f;
    static constexpr uint8_t kSpinnerOpacity = 230;
    enum { kTagFade = 31, kTagHide = 32 };

    // The panel, spinner and label to their shown opacities (in) or to nothing.
    void fadeParts(bool in, bool animated);
    uint8_t panelOpacity() const;

    CCLayerColor* panel_ = nullptr;
    CCLayerColor* spinner_ = nullptr;
    CCLabelTTF* label_ = nullptr;
    std::string labelText_;
    bool shown_ = false;
    float opacity_ = 0.8f;
    float rotationTransform_ = 0;
    float xOffset_ = 0, yOffset_ = 0;
};

}  // namespace glimward
