#pragma once
// Base of the game's full-screen panels: a dimmed backdrop and an inner layer that slides up from
// below the screen with a close button. While a panel is up the touch dispatcher caps every new
// targeted handler at kForcedTouchPriority, so the panel and whatever it opens sit in front of the
// screen behind; the panel itself swallows every touch its own widgets leave.
#include "CCLayerColor.h"
#include "CCMenuItem.h"

#include <climits>

namespace engine {
class CCMenu;
class CCSprite;
}  // namespace engine

class CCMenuItemSpriteExtra;
class SlideInLayer;

class SlideInLayerProtocol {
public:
    virtual ~SlideInLayerProtocol() = default;
    // Told when the panel starts to close, before it slides out.
    virtual void willHideLayer(SlideInLayer* layer) = 0;
};

class SlideInLayer : public engine::CCLayerColor {
public:
    static constexpr int kForcedTouchPriority = INT_MIN + 2;
    static constexpr int kTouchPriority = INT_MIN + 3;
    static constexpr int kPanelZ = 10;
    static constexpr unsigned char kDimOpacity = 125;
    static constexpr float kSlideDuration = 0.5f;

    ~SlideInLayer() override;

    // How every screen opens a panel: removes itself after sliding out, lies over `parent` (the
    // running scene when null) at kPanelZ, slides in. A null panel is skipped.
    static void openPanel(SlideInLayer* panel, engine::CCNode* parent);

    // Builds the frame, calls customSetup and leaves the panel down and invisible.
    bool init() override;

    virtual void customSetup() {}
    virtual void showLayer();
    virtual void hideLayer(engine::CCObject* sender);
    virtual void enterLayer(bool instant);
    virtual void exitLayer(bool instant);
    virtual void layerVisible();
    virtual void layerHidden();
    virtual void enterAnimFinished() {}
    virtual void disableUI();
    virtual void enableUI();
    void keyBackClicked() override;
    virtual SlideInLayerProtocol* getDelegate() { return m_delegate; }
    virtual void setDelegate(SlideInLayerProtocol* delegate) { m_delegate = delegate; }
    virtual bool getRemoveOnExit() { return m_removeOnExit; }
    virtual void setRemoveOnExit(bool remove) { m_removeOnExit = remove; }

    void draw() override;
    void onExit() override;
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchMoved(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchCancelled(engine::CCTouch* touch, engine::CCEvent* event) override;
    void registerWithTouchDispatcher() override;

    engine::CCLayer* getInternalLayer() { return m_internalLayer; }
    engine::CCMenu* getCloseMenu() { return m_menu; }
    CCMenuItemSpriteExtra* getCloseButton() { return m_closeButton; }
    const engine::CCPoint& getShownPosition() const { return m_shownPosition; }
    const engine::CCPoint& getHiddenPosition() const { return m_hiddenPosition; }

protected:
    SlideInLayer() = default;
    // Allocates a T, runs init and autoreleases it; null (and one log line) when init fails.
    template <class T>
    static T* createPanel(const char* name) {
        T* panel = new T();
        if (panel->init()) {
            panel->autorelease();
            return panel;
        }
        logInitFailure(name);
        delete panel;
        return nullptr;
    }
    // Ends this panel's claim on the dispatcher's force priority; it goes off once no panel holds it.
    void releaseForcePriority();

private:
    static void logInitFailure(const char* name);
    void takeForcePriority();
    void addBottomFiller(float backgroundY);

    engine::CCLayer* m_internalLayer = nullptr;
    engine::CCMenu* m_menu = nullptr;
    engine::CCSprite* m_closeButtonSprite = nullptr;
    CCMenuItemSpriteExtra* m_closeButton = nullptr;
    engine::CCPoint m_shownPosition;
    engine::CCPoint m_hiddenPosition;
    SlideInLayerProtocol* m_delegate = nullptr;
    bool m_removeOnExit = false;
    bool m_holdsForcePriority = false;
};
