#pragma once
// The game's modal popup: a dimmed full-window backdrop with a framed panel (250 points wide,
// 140 high for a message of up to two lines, 20 more per further line) holding a title, a message
// and one or two buttons. While shown it swallows every touch, passing one tracked touch at a
// time to its buttons; a pressed button tells the delegate (true for the second button) and the
// alert removes itself. The delegate is not retained: it must outlive the shown alert.
#include <climits>
#include <string>

#include "nodes/CCLayer.h"

namespace glimward {

class CCMenu;
class MVAlertLayer;

class MVAlertLayerProtocol {
public:
    virtual ~MVAlertLayerProtocol() = default;
    // clicked is true for the second button.
    virtual void MVAlert(MVAlertLayer* alert, bool clicked) = 0;
};

class MVAlertLayer : public CCLayerColor {
public:
    // Asked before every other touch handler.
    static constexpr int kTouchPriority = INT_MIN + 1;
    static constexpr int kDefaultZ = 105;
    static constexpr float kPanelWidth = 250;
    static constexpr float kMinPanelHeight = 140;

    // Autoreleased and not yet shown; a null second text gives one button. Null (logged) when
    // the bundle lacks the panel, a font or the button background.
    static MVAlertLayer* createLayerWithParent(MVAlertLayerProtocol* parent, const std::string& title,
                                               const std::string& message, const std::string& button1,
                                               const char* button2);
    bool initLayerWithParent(MVAlertLayerProtocol* parent, const std::string& title, const std::string& message,
                             const std::string& button1, const char* button2);

    // The gap between two buttons whose widths add up to the sum.
    static float buttonGap(float widthSum);

    // Pops the alert in on the target scene, else the running scene, at z 105.
    void show();
    void onBtn1();
    void onBtn2();
    // The back key's action: presses the first button. A shown alert owns the back key.
    void keyBackClicked();
    void onEnter() override;
    void onExit() override;

    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(UITouch* touch, UIEvent* event) override;
    void ccTouchMoved(UITouch* touch, UIEvent* event) override;
    void ccTouchEnded(UITouch* touch, UIEvent* event) override;
    void ccTouchCancelled(UITouch* touch, UIEvent* event) override;
    // "opacity" for the backdrop's fade-in.
    bool setValueForKey(const std::string& key, float value) override;

    CCNode* targetScene() const { return targetScene_; }
    void setTargetScene(CCNode* scene) { targetScene_ = scene; }
    MVAlertLayerProtocol* pParent() const { return pParent_; }
    void setPParent(MVAlertLayerProtocol* parent) { pParent_ = parent; }
    CCLayer* internalLayer() const { return internalLayer_; }
    CCMenu* menu() const { return menu_; }

protected:
    // Subclasses that build their own content start here: the backdrop, touch on, the inner
    // layer and an empty menu (not yet placed).
    bool initBase(MVAlertLayerProtocol* parent);
    void clicked(bool second);

    MVAlertLayerProtocol* pParent_ = nullptr;  // not retained
    CCMenu* menu_ = nullptr;                    // a child of the inner layer
    UITouch* trackedTouch_ = nullptr;           // the touch the menu claimed; null when none
    int zValue_ = 0;
    CCLayer* internalLayer_ = nullptr;  // a child
    CCNode* targetScene_ = nullptr;     // not retained
};

}  // namespace glimward
