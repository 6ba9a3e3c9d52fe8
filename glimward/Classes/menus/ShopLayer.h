#pragma once
// A second design of the in-level shop screen, which no screen opens (the shop trigger opens the
// gold shop): a grey panel with two shelf rows, the coin count, the shopkeeper's message, Buy and
// exit buttons, and a fading "Not enough gold" style error overlay. Buying and picking wares are
// left empty.
#include <string>
#include <vector>

#include "nodes/CCLayer.h"

namespace glimward {

class CCLabelBMFont;
class CCLayerColorBlank;
class CCMenu;
class CCRenderTexture;
class CCSprite;
class TextArea;
class TriggerShop;

class ShopLayer : public CCLayerColor {
public:
    static constexpr const char* kShopMusic = "OOTShop.ogg";
    static constexpr const char* kNoGoldText = "Not enough gold";

    // Autoreleased; null (logged) when the bundle lacks the shop's pictures or fonts.
    static ShopLayer* createShopLayerWithSetup(TriggerShop* trigger);
    bool initShopLayerWithSetup(TriggerShop* trigger);
    ~ShopLayer() override;

    // Slots 0-2 on the first row, 3-5 on the second; any other number (0, 0).
    CGPoint itemPositionForNumber(int number) const;
    // Stops the shop music, settles the HUD's gold counter, resumes play and removes the shop.
    void onBack();
    void onBuy() {}
    void purchaseItem(CCNode*) {}
    void checkDeactivateItem(CCNode*) {}
    void selectItemSprite(CCNode*) {}
    // Fades the overlay in and out with the text; the same text while shown does nothing.
    void showErrorLabel(const std::string& text);
    void hideErrorLabel();
    void disableButtons();
    void enableButtons();
    // Replaces the description with a faded-in text; null only clears it.
    void showDescription(const std::string* text);
    void deselectActiveItemSprite();
    void updateGoldLabel();
    // The shop never tracks a touch: began is empty, so moves have nothing to follow.
    void ccTouchesBegan(const NSSet&, UIEvent*) override {}
    void ccTouchesMoved(const NSSet&, UIEvent*) override {}
    void ccTouchesEnded(const NSSet& touches, UIEvent* event) override;

    float bgWidth() const { return bgWidth_; }
    float bgHeight() const { return bgHeight_; }
    CCSprite* mainArea() const { return mainArea_; }
    CCMenu* menu() const { return menu_; }
    CCMenu* menu2() const { return menu2_; }
    CCLabelBMFont* goldLabel() const { return goldLabel_; }
    CCLabelBMFont* errorLabel() const { return errorLabel_; }
    CCLayerColorBlank* errorLayer() const { return errorLayer_; }
    bool errorLayerActive() const { return errorLayerActive_; }
    TextArea* activeTextArea() const { return activeTextArea_; }

private:
    bool buildPanel(CGSize win);
    bool buildButtons();
    bool buildErrorLayer(CGSize win);

    CCMenu* menu_ = nullptr;   // children of the shop
    CCMenu* menu2_ = nullptr;
    CCSprite* mainArea_ = nullptr;
    CCSprite* row1_ = nullptr;
    CCSprite* row2_ = nullptr;
    CCSprite* textBG_ = nullptr;
    CCLabelBMFont* goldLabel_ = nullptr;
    TriggerShop* shopTrigger_ = nullptr;  // not retained: the level keeps it
    float bgWidth_ = 0, bgHeight_ = 0;
    std::vector<NSObject*> shopInventory_;  // retained
    CCNode* activeItemSprite_ = nullptr;    // plain reference
    TextArea* activeTextArea_ = nullptr;
    float textAreaWidth_ = 0, textAreaHeight_ = 0;
    UITouch* touchHash_ = nullptr;  // identity only
    CCLayerColorBlank* errorLayer_ = nullptr;
    CCLayerColor* errorBGColor_ = nullptr;
    CCLabelBMFont* errorLabel_ = nullptr;
    bool errorLayerActive_ = false;
    std::string activeErrorString_;
    CCRenderTexture* itemOutline_ = nullptr;  // a child while shown
};

}  // namespace glimward
