#pragma once
// The HUD of the level in play: the touch controls (d-pad, jump, attack, pause icon, item button
// with its hold-to-open quick slots) turned into button codes for the player, and the displays
// (hearts, gold, lives, cinematic black bars, the skip label, the boss bar). Built on the level
// loader thread; everything else runs on the main thread. Escape acts as the pause icon, and the
// keyboard's bindings press touches inside the control areas while the layer is on screen.
#include <cstdint>
#include <string>
#include <vector>

#include "nodes/CCLayer.h"
#include "KeyBindings.h"

namespace glimward {

class CCAction;
class CCLabelBMFont;
class CCLabelTTF;
class CCSprite;
class CCSpriteBatchNode;
class CCSpriteFrame;
class MVItemButton;
class Player;

class ControlLayer : public CCLayerColor {
public:
    // Codes the layer sends to the player's pushButton / releaseButton.
    enum ButtonCode {
        kCodeDpad = 3,
        kCodeJump = 4,
        kCodeAttack = 5,
        kCodeHeld = 6,
        kCodeNoControl = 7,
        kCodeDodgeLeft = 11,
        kCodeDodgeRight = 12,
    };
    // Directions of switchedDirTo.
    enum Direction { kDirNone = 0, kDirRight = 1, kDirLeft = 2 };
    // Action tags of the layer and its displays.
    enum ActionTag { kTagShowBars = 1, kTagHideBars = 2, kTagBossTint = 3, kTagItemTimer = 6 };
    static constexpr float kDoubleTapSeconds = 0.25f;
    static constexpr float kItemHoldSeconds = 0.2f;
    static constexpr float kItemMenuTimeScale = 0.3f;
    static constexpr float kQuickSlotDistance = 125;

    // Autoreleased; null (logged) when the UI sheet or its frames cannot be had.
    static ControlLayer* layerWithColor(ccColor4B color);
    bool initWithColor(ccColor4B color);
    ~ControlLayer() override;

    void onEnter() override;
    void onExit() override;
    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(UITouch* touch, UIEvent* event) override;
    void ccTouchMoved(UITouch* touch, UIEvent* event) override;
    void ccTouchEnded(UITouch* touch, UIEvent* event) override;
    // Acts as an end: the codes are released and the quick slots close with no choice or use.
    void ccTouchCancelled(UITouch* touch, UIEvent* event) override;
    // The pause icon's action, with its guards (Escape through the back-key route).
    void pauseFromKey();
    // A key press that holds no touch: an item key uses what the item button holds, as a tap on it would.
    void keyPressed(const std::string& key);

    // ---- controls ----
    virtual void resetUI();
    void startItemTimer();
    void showItemSelectMenu();
    void releasedItemTouch(CGPoint point);
    void hideItemSelectMenu();
    virtual void updateQuickSlots();
    // 0 the item button, 1 to 3 the quick slots, null otherwise.
    MVItemButton* getQuickSlot(int slot) const;
    void highlightSelectedQuickSlot() {}
    virtual void updateFireflies(int collected) {}
    void buttonHeldDown(float);
    void unlockPlayer();
    void hideObject(CCNode* sender, CCNode* node);

    int maxFireflies() const { return maxFireflies_; }
    void setMaxFireflies(int count) { maxFireflies_ = count; }
    bool UIDeactivated() const { return UIDeactivated_; }
    void setUIDeactivated(bool deactivated) { UIDeactivated_ = deactivated; }
    bool UIDeactivatedFull() const { return UIDeactivatedFull_; }
    // Turning it off hands control back: keys still held press their controls again.
    virtual void setUIDeactivatedFull(bool deactivated);
    // Control is back after a pause, an overlay, a cinematic or a respawn held the touches: on the next
    // frame a held d-pad drives the hero again and each key touch held that the layer does not hold
    // presses its control, as a hold. (After a pause the key bindings come back with onEnter too.)
    void pressHeldKeysAgain();
    bool itemSelectOpen() const { return itemSelectOpen_; }
    int selectedQuickSlot() const { return selectedQuickSlot_; }

    // ---- displays: gold, lives, bars, skip label, boss and shield bars ----
    virtual void updateGoldCounter();
    virtual void incremenGoldByOne();
    virtual void fastUpdateGoldCounter();
    virtual void updatePlayerLives();
    // Fades the HUD: the sheet's visible children but the pause icon, the gold and the item button.
    void setChildOpacity(uint8_t opacity);
    bool setValueForKey(const std::string& key, float value) override;
    virtual void showBlackBars(bool instant);
    virtual void hideBlackBars(bool instant);
    virtual void resetBlackBars();
    void makeInvisibleBars();
    virtual void showSkipButton();
    void armSkipButton();
    virtual void hideSkipButton();
    virtual void showBossHealthBar();
    virtual void updateBossHealthBar(float fraction);
    virtual void hideBossHealthBar();
    // The shield bars are never built; these operations then draw nothing.
    void updateShieldBar(float frost, float fire);
    void flashSprite(CCSprite* sprite);
    void startRegenerateFlash(CCSprite* sprite);
    void fadeOutAndHideFlash(CCSprite* sprite);
    virtual void showFireShield();

    // ---- hearts ----
    virtual void updateHeartView(int health);
    virtual void pickupHeartpiece(int count);
    void addHeart();

    // ---- read-back for the play layer and tests ----
    CCSpriteBatchNode* UISpritesheet() const { return UISpritesheet_; }
    CCSprite* jumpButton() const { return button1_; }
    CCSprite* attackButton() const { return button2_; }
    CCSprite* pauseButton() const { return button3_; }
    CCSprite* dpad() const { return dpad_; }
    MVItemButton* itemButton() const { return itemButton_; }
    CGRect jumpRect() const { return button1Rect_; }
    CGRect attackRect() const { return button2Rect_; }
    CGRect pauseRect() const { return button3Rect_; }
    CGRect joypadRect() const { return joypadRect_; }
    CGRect joypadDeadRect() const { return joypadDeadRect_; }
    CGRect itemButtonRect() const { return itemButtonRect_; }
    // 1 to 3.
    CGRect quickSlotRect(int slot) const;
    CGPoint quickSlotOpenPosition(int slot) const;
    const KeyBindings::Layout& keyLayout() const { return keyLayout_; }
    CCLabelBMFont* goldCounter() const { return goldCounter_; }
    int shownGold() const { return currentCoinCounter_; }
    CCSprite* playerLivesSprite() const { return playerLivesSprite_; }
    CCLayerColor* topBar() const { return topBar_; }
    CCLayerColor* bottomBar() const { return bottomBar_; }
    bool blackBarsVisible() const { return blackBarsVisible_; }
    CCLabelTTF* skipLabel() const { return skipLabel_; }
    bool skipButtonActive() const { return skipButtonActive_; }
    bool skipButtonArmed() const { return skipButtonArmed_; }
    CCSprite* bossHealthBar() const { return bossHealthBar_; }
    // Element b of the heart row.
    CCSprite* heart(int b) const;
    int heartCount() const;
    CCAction* heartScaleAction() const { return heartScaleAction_; }

protected:
    // For layers that stand in for the HUD (they build nothing of it).
    ControlLayer() = default;

private:
    bool buildControls();
    bool buildItemButtons();
    void buildHearts();
    bool buildDisplays();
    void installKeyBindings(bool on);
    void handBackHeldKeys(float);
    CGPoint touchPoint(UITouch* touch) const;
    static uintptr_t hashOf(UITouch* touch) { return reinterpret_cast<uintptr_t>(touch); }
    void dpadStart(uintptr_t hash, CGPoint point, double timestamp);
    void dpadMove(CGPoint point);
    void itemMove(CGPoint point);
    // Ends what the touch owns; `cancelled` closes the quick slots with no choice or use.
    void endTouch(uintptr_t hash, CGPoint point, bool cancelled);
    void closeItemMenuUnused();
    void setFrame(CCSprite* sprite, CCSpriteFrame* frame);
    // Slot b of the heart row.
    CGPoint heartSlot(int b, CGSize heartSize) const;
    // Grows the row to one HeartSprite per heart the redraw visits at this maximum.
    void growHearts(int maxHealth);
    Player* player() const { return player_; }

    Player* player_ = nullptr;
    CCSpriteBatchNode* UISpritesheet_ = nullptr;
    CCSpriteFrame* jumpButtonImg_ = nullptr;
    CCSpriteFrame* jumpButtonDownImg_ = nullptr;
    CCSpriteFrame* attackButtonImg_ = nullptr;
    CCSpriteFrame* attackButtonDownImg_ = nullptr;
    CCSpriteFrame* dpadImg_ = nullptr;
    CCSpriteFrame* dpadDownImg_ = nullptr;
    CCSprite* button1_ = nullptr;
    CCSprite* button2_ = nullptr;
    CCSprite* button3_ = nullptr;
    CCSprite* dpad_ = nullptr;
    CGRect button1Rect_{}, button2Rect_{}, button3Rect_{}, joypadRect_{}, joypadDeadRect_{};
    KeyBindings::Layout keyLayout_{};
    MVItemButton* itemButton_ = nullptr;
    MVItemButton* quickSlot1_ = nullptr;
    MVItemButton* quickSlot2_ = nullptr;
    MVItemButton* quickSlot3_ = nullptr;
    CGRect itemButtonRect_{}, quickSlot1Rect_{}, quickSlot2Rect_{}, quickSlot3Rect_{};
    CGPoint itemMenuPos_{}, quickSlot1Pos_{}, quickSlot2Pos_{}, quickSlot3Pos_{};
    uintptr_t joypadTouchHash_ = 0, button1TouchHash_ = 0, button2TouchHash_ = 0, itemHash_ = 0;
    bool lastJoypadDir_ = false;
    bool inDeadZone_ = false;
    int lastTouchDir_ = kDirNone;
    bool itemSelectOpen_ = false;
    int selectedQuickSlot_ = 0;
    bool UIDeactivated_ = false;
    bool UIDeactivatedFull_ = false;
    int maxFireflies_ = 0;
    bool keyBindingsInstalled_ = false;
    bool handBackPending_ = false;
    std::vector<std::string> itemKeys_;
    std::vector<std::string> actionKeys_;

    // Displays.
    CCLabelBMFont* goldCounter_ = nullptr;
    int currentCoinCounter_ = 0;
    CCSprite* playerLivesSprite_ = nullptr;
    CCLayerColor* topBar_ = nullptr;
    CCLayerColor* bottomBar_ = nullptr;
    bool blackBarsVisible_ = false;
    CCLabelTTF* skipLabel_ = nullptr;
    bool skipButtonActive_ = false;
    bool skipButtonArmed_ = false;
    CCSprite* bossHealthBar_ = nullptr;
    CCAction* bossTint_ = nullptr;
    CCSprite* frostShieldBar_ = nullptr;
    CCSprite* fireShieldBar_ = nullptr;
    CCSprite* frostFlash_ = nullptr;
    CCSprite* fireFlash_ = nullptr;
    float lastFrostVal_ = 0, lastFireVal_ = 0;
    bool frostRegenerating_ = false, fireRegenerating_ = false;

    // Hearts.
    CCArray* heartContainer_ = nullptr;
    CCAction* heartScaleAction_ = nullptr;
};

}  // namespace glimward
