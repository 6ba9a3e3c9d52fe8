#pragma once
// The game's modal popup: a dimmed full-screen backdrop and a framed panel with a title, a
// coloured multi-line message and one or two text buttons. It takes every touch while shown,
// tells its delegate which button was pressed and removes itself.
#include "CCLayerColor.h"
#include "CCMenuItem.h"

namespace engine {
class CCMenu;
}

class MVAlertLayer;

class MVAlertLayerProtocol {
public:
    virtual ~MVAlertLayerProtocol() = default;
    // btn2 is true when the second button (or the back key acting as it) was pressed.
    virtual void MVAlert(MVAlertLayer* layer, bool btn2) = 0;
};

class MVAlertLayer : public engine::CCLayerColor {
public:
    static const int kTouchPriority = -2147483647;
    static const int kDefaultZ = 105;

    MVAlertLayer() = default;
    ~MVAlertLayer() override = default;

    // 250 x the iPad factor wide; button2Text NULL gives one button. Autoreleased, NULL on failure.
    static MVAlertLayer* create(MVAlertLayerProtocol* delegate, const char* title, const char* text,
                                const char* button1Text, const char* button2Text);
    static MVAlertLayer* create(MVAlertLayerProtocol* delegate, const char* title, const char* text,
                                const char* button1Text, const char* button2Text, float width);
    bool init(MVAlertLayerProtocol* delegate, const char* title, const char* text, const char* button1Text,
              const char* button2Text, float width);

    // Adds the popup to its target scene (or the running scene) and pops it in.
    void show();
    void onBtn1(engine::CCObject* sender);
    void onBtn2(engine::CCObject* sender);

    void keyBackClicked() override;
    virtual MVAlertLayerProtocol* getDelegate() { return m_delegate; }
    virtual void setDelegate(MVAlertLayerProtocol* delegate) { m_delegate = delegate; }
    virtual engine::CCNode* getTargetScene() { return m_targetScene; }
    virtual void setTargetScene(engine::CCNode* scene) { m_targetScene = scene; }
    virtual bool getBackKeyIsBtn2() { return m_backKeyIsBtn2; }
    virtual void setBackKeyIsBtn2(bool value) { m_backKeyIsBtn2 = value; }
    virtual engine::CCLayer* getInternalLayer() { return m_internalLayer; }

    engine::CCMenu* getMenu() { return m_menu; }
    int getZValue() const { return m_zValue; }
    void setZValue(int z) { m_zValue = z; }

    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchMoved(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchCancelled(engine::CCTouch* touch, engine::CCEvent* event) override;
    void registerWithTouchDispatcher() override;

protected:
    // Popups that build their own contents keep the touch handling: the first touch goes to m_menu.
    engine::CCMenu* m_menu = nullptr;
    int m_claimedTouchID = -1;
    engine::CCLayer* m_internalLayer = nullptr;

private:
    using engine::CCLayerColor::init;
    void answer(bool btn2);
    float addButton(const char* text, engine::SEL_MenuHandler selector);

    int m_zValue = 0;
    MVAlertLayerProtocol* m_delegate = nullptr;
    engine::CCNode* m_targetScene = nullptr;
    bool m_backKeyIsBtn2 = false;
};
