#pragma once
// A layer of menu items that tracks one touch at a time: the item under a touch is selected while
// the touch stays on it and activated when the touch ends on it. Registered as a targeted,
// swallowing touch delegate, served before plain layers.
#include "CCLayer.h"
#include "CCProtocols.h"

#include <cstdarg>

namespace engine {

class CCMenuItem;
class CCTouch;

// The registration priority of a menu whose own touch priority is 0.
constexpr int kCCMenuHandlerPriority = -128;

enum tCCMenuState {
    kCCMenuStateWaiting = 0,
    kCCMenuStateTrackingTouch = 1,
};

class CCMenu : public CCLayer, public CCRGBAProtocol {
public:
    ~CCMenu() override;
    static CCMenu* create();
    // A null-terminated list of items.
    static CCMenu* createWithItems(CCMenuItem* item, ...);
    static CCMenu* createWithItem(CCMenuItem* item);
    static CCMenu* createWithArray(CCArray* items);

    bool init() override;
    bool initWithItems(CCMenuItem* item, va_list args);
    // Fills the window, centred; items are added in array order with z 0, 1, 2 ...
    bool initWithArray(CCArray* items);

    const ccColor3B& getColor() override { return m_tColor; }
    void setColor(const ccColor3B& color) override;
    unsigned char getOpacity() override { return m_cOpacity; }
    void setOpacity(unsigned char opacity) override;
    void setOpacityModifyRGB(bool value) override {}
    bool isOpacityModifyRGB() override { return false; }
    virtual bool isEnabled() { return m_bEnabled; }
    // A disabled menu claims no new touch.
    virtual void setEnabled(bool enabled) { m_bEnabled = enabled; }
    virtual int getTouchPriority() { return m_nTouchPriority; }
    // Takes effect at the next registration; 0 means the default priority.
    virtual void setTouchPriority(int priority) { m_nTouchPriority = priority; }

    // Items stacked top to bottom / left to right, centred on the menu's origin, `padding` apart.
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontallyWithPadding(float padding);

    void onExit() override;
    void removeChild(CCNode* child, bool cleanup) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    bool ccTouchBegan(CCTouch* touch, CCEvent* event) override;
    void ccTouchMoved(CCTouch* touch, CCEvent* event) override;
    void ccTouchEnded(CCTouch* touch, CCEvent* event) override;
    void ccTouchCancelled(CCTouch* touch, CCEvent* event) override;
    void registerWithTouchDispatcher() override;

protected:
    // The first visible, enabled item in child order whose rectangle (edges included) holds the touch.
    CCMenuItem* itemForTouch(CCTouch* touch);
    bool isShownWithAncestors();

    ccColor3B m_tColor = {0, 0, 0};
    unsigned char m_cOpacity = 0;
    bool m_bEnabled = false;
    tCCMenuState m_eState = kCCMenuStateWaiting;
    CCMenuItem* m_pSelectedItem = nullptr;
    int m_nTouchPriority = 0;
};

}  // namespace engine
