/*
 * Builds the shop from flat colour squares scaled out of one picture, frames from the UI sheet and
 * bitmap-font labels. Init runs the panel, button and error-overlay builders in that order; the
 * panel's measured size then places the rows, text box, Buy button and slot positions. The error
 * overlay is driven by fade sequences ending in hideErrorLabel, and onBack ends the screen by
 * resuming play and removing the shop.
 */
#include "ShopLayer.h"

#include <cstdio>

#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "platform/CCDirectorIOS.h"
#include "labels/CCLabelBMFont.h"
#include "CCLayerColorBlank.h"
#include "menus/CCMenu.h"
#include "menus/CCMenuItemSprite.h"
#include "nodes/CCRenderTexture.h"
#include "sprites/CCSprite.h"
#include "sprites/CCSpriteFrameCache.h"
#include "CCSpriteNoBlend.h"
#include "DescriptionText.h"
#include "ControlLayer.h"
#include "GameManager.h"
#include "GameSoundManager.h"
#include "PlayWorld.h"
#include "TriggerShop.h"
#include "base/ccCreate.h"
#include "platform/Log.h"

namespace glimward {

namespace {

constexpr uint8_t kBackdropOpacity = 200, kErrorBandOpacity = 50, kErrorBandPeak = 150;
constexpr float kPanelLeft = 35, kPanelTop = 35, kPanelBottomGap = 25;
constexpr float kRowInset = 10, kRowHeight = 16, kRow1Drop = 65, kRowGap = 81;
constexpr float kTextBGWidth = 260, kTextBGInset = 10, kTextInset = 28;
constexpr float kSlotInset = 70, kSlotRise = 5;
constexpr float kBuyRightInset = 20, kBuyBottomInset = 15;
constexpr float kErrorBandHeight = 50, kErrorBandDrop = 20;
constexpr float kFadeSeconds = 0.4f, kDeselectSeconds = 0.2f;
constexpr float kNoGoldScale = 1.0f, kOtherErrorScale = 0.6f;
constexpr int kZPanel = 1, kZMenu = 2, kZRows = 3, kZGold = 5, kZError = 6;

// Falls back to 1 when the director is not the iOS one, so squares keep their plain scale.
float contentScaleFactor() {
    auto* director = dynamic_cast<CCDirectorIOS*>(CCDirector::sharedDirector());
    return director ? director->contentScaleFactor() : 1.0f;
}

// A flat square of the colour, anchored top-left, scaled to the size in points.
CCSprite* colourSquare(ccColor3B colour, CGSize size, CGPoint anchor) {
    CCSprite* square = CCSpriteNoBlend::spriteWithFile("colorSquare.png");
    if (!square) return nullptr;
    const CGSize picture = square->textureRect().size;
    if (picture.width <= 0 || picture.height <= 0) return nullptr;
    const float factor = contentScaleFactor();
    // Points over picture size over the factor: a 230-point width from a texture rect 10 wide at
    // factor 2 gives scaleX 11.5.
    square->setScaleX(size.width / picture.width / factor);
    square->setScaleY(size.height / picture.height / factor);
    square->setAnchorPoint(anchor);
    square->setColor(colour);
    return square;
}

std::string coinText() {
    char text[16];
    std::snprintf(text, sizeof text, "%i", GameManager::sharedState()->playerCoins());
    return text;
}

}  // namespace

ShopLayer* ShopLayer::createShopLayerWithSetup(TriggerShop* trigger) {
    auto* shop = new ShopLayer();
    return ccAutoreleased(shop, shop->initShopLayerWithSetup(trigger));
}

bool ShopLayer::initShopLayerWithSetup(TriggerShop* trigger) {
    if (!initWithColor(ccc4(0, 0, 0, kBackdropOpacity))) return false;
    setIsTouchEnabled(true);
    shopTrigger_ = trigger;
    // Loaded before the builders, which look up the gem and the buttons by frame name.
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("UISheet.plist");
    const CGSize win = CCDirector::sharedDirector()->winSize();
    // Short-circuits, so a failed builder skips the rest; buildButtons places its menus from the
    // panel that buildPanel made.
    if (!buildPanel(win) || !buildButtons() || !buildErrorLayer(win)) {
        platform::logLine("ShopLayer: the bundle lacks \"colorSquare.png\", the shop buttons, \"gem_green.png\" or "
                          "\"goldFont.fnt\"");
        return false;
    }
    // A null trigger leaves the text box empty.
    if (trigger) showDescription(&trigger->shopKeepMessage());
    return true;
}

ShopLayer::~ShopLayer() {
    // The inventory holds its wares retained, so each is released once here.
    for (NSObject* ware : shopInventory_) ware->release();
}

bool ShopLayer::buildPanel(CGSize win) {
    // On a 480 by 320 window the panel is asked for 410 by 260 points, hung by its top-left corner
    // at (35, 285).
    mainArea_ = colourSquare(ccc3(75, 75, 75), CGSizeMake(win.width - 2 * kPanelLeft, win.height - kPanelTop - kPanelBottomGap),
                             CGPoint{0, 1});
    if (!mainArea_) return false;
    mainArea_->setPosition(CGPointMake(kPanelLeft, win.height - kPanelTop));
    // Measured back from the sprite: the requested size divided by the content scale factor, so
    // 410 by 260 only at factor 1.
    bgWidth_ = mainArea_->textureRect().size.width * mainArea_->scaleX();
    bgHeight_ = mainArea_->textureRect().size.height * mainArea_->scaleY();
    addChild(mainArea_, kZPanel);

    const float left = kPanelLeft, top = win.height - kPanelTop, bottom = top - bgHeight_;
    const CGSize row{bgWidth_ - 2 * kRowInset, kRowHeight};
    row1_ = colourSquare(ccc3(60, 26, 0), row, CGPoint{0, 1});
    row2_ = colourSquare(ccc3(60, 26, 0), row, CGPoint{0, 1});
    // The text box's top sits 10 below the second row: with top 285 that is 285 - 65 - 81 - 16 -
    // 10 = 113, and with bottom 25 the box is 113 - 35 = 78 high.
    const float textTop = top - kRow1Drop - kRowGap - kRowHeight - kTextBGInset;
    textAreaWidth_ = kTextBGWidth;
    textAreaHeight_ = textTop - (bottom + kTextBGInset);
    textBG_ = colourSquare(ccc3(25, 25, 25), CGSizeMake(textAreaWidth_, textAreaHeight_), CGPoint{0, 0});
    CCSprite* gem = CCSprite::spriteWithSpriteFrameName("gem_green.png");
    goldLabel_ = CCLabelBMFont::labelWithString(coinText(), "goldFont.fnt");
    if (!row1_ || !row2_ || !textBG_ || !gem || !goldLabel_) return false;
    row1_->setPosition(CGPointMake(left + kRowInset, top - kRow1Drop));
    row2_->setPosition(CGPointMake(left + kRowInset, top - kRow1Drop - kRowGap));
    textBG_->setPosition(CGPointMake(left + kTextBGInset, bottom + kTextBGInset));
    addChild(row1_, kZRows);
    addChild(row2_, kZRows);
    addChild(textBG_, kZRows);

    gem->setRotation(45);
    gem->setPosition(CGPointMake(win.width / 2 - 20, win.height - 23));
    addChild(gem, kZGold);
    goldLabel_->setAnchorPoint(CGPointMake(0, 0.5f));
    // The label's left edge goes a gem's width minus 3 right of the gem's centre and 3 below it,
    // so longer counts grow rightward.
    goldLabel_->setPosition(CGPointMake(gem->position().x + gem->contentSize().width - 3, gem->position().y - 3));
    addChild(goldLabel_, kZGold);
    return true;
}

bool ShopLayer::buildButtons() {
    CCSprite* exit = CCSprite::spriteWithSpriteFrameName("Button_Exit.png");
    CCSprite* buy = CCSprite::spriteWithSpriteFrameName("Button_Buy.png");
    CCSprite* buyDown = CCSprite::spriteWithSpriteFrameName("Button_Buy_Dwn.png");
    if (!exit || !buy || !buyDown) return false;
    menu_ = CCMenu::menuWithItems({CCMenuItemSprite::itemFromNormalSprite(exit, nullptr, this, &ShopLayer::onBack)});
    menu_->setPosition(mainArea_->position());
    addChild(menu_, kZMenu);

    CCMenuItemSprite* buyItem = CCMenuItemSprite::itemFromNormalSprite(buy, buyDown, this, &ShopLayer::onBuy);
    menu2_ = CCMenu::menuWithItems({buyItem});
    const CGSize button = buyItem->contentSize();
    // The panel's bottom-right corner, since the panel hangs from its top-left anchor.
    const CGPoint corner{mainArea_->position().x + bgWidth_, mainArea_->position().y - bgHeight_};
    // Half the button's size is added so its edges, not its centre, sit 20 in from the right and
    // 15 up from the bottom.
    menu2_->setPosition(CGPointMake(corner.x - kBuyRightInset - button.width / 2,
                                    corner.y + kBuyBottomInset + button.height / 2));
    addChild(menu2_, kZMenu);
    return true;
}

bool ShopLayer::buildErrorLayer(CGSize win) {
    errorLayer_ = CCLayerColorBlank::layerWithColor(ccc4(0, 0, 0, 0));
    errorBGColor_ = CCLayerColor::layerWithColor(ccc4(0, 0, 0, kErrorBandOpacity), win.width, kErrorBandHeight);
    errorLabel_ = CCLabelBMFont::labelWithString(kNoGoldText, "goldFont.fnt");
    if (!errorLayer_ || !errorBGColor_ || !errorLabel_) return false;
    errorLayer_->setOnlyContainer(true);
    // On a 320-high window the 50-high band spans 140 to 190 and the label is centred at 160,
    // inside it.
    errorBGColor_->setPosition(CGPointMake(0, win.height / 2 - kErrorBandDrop));
    errorLabel_->setPosition(CGPointMake(win.width / 2, win.height / 2));
    errorLayer_->addChild(errorBGColor_);
    errorLayer_->addChild(errorLabel_);
    errorLayer_->setChildOpacity(0);
    errorLayer_->setVisible(false);
    addChild(errorLayer_, kZError);
    return true;
}

CGPoint ShopLayer::itemPositionForNumber(int number) const {
    // Before the panel is built row1_ is null, so every slot gives (0, 0) as well.
    if (number < 0 || number > 5 || !row1_) return CGPointZero;
    const CCSprite* row = number < 3 ? row1_ : row2_;
    const float left = mainArea_->position().x, right = left + bgWidth_;
    // Columns: 70 in from the panel's left, the window's centre, 70 in from its right; number 4
    // gives the second row's middle column.
    const float xs[3] = {left + kSlotInset, CCDirector::sharedDirector()->winSize().width / 2, right - kSlotInset};
    // The rows hang from their top-left anchor, so this is 5 above a row's top edge.
    return CGPointMake(xs[number % 3], row->position().y + kSlotRise);
}

void ShopLayer::onBack() {
    // The retain balanced by autorelease keeps this object alive until the pool drains, past the
    // removal that may drop its last owner.
    retain()->autorelease();  // the shop removes itself below
    GameSoundManager::sharedManager()->stopLoopedSound(kShopMusic, true);
    if (PlayWorld* play = GameManager::sharedState()->playWorld()) {
        if (ControlLayer* hud = play->controlLayer()) hud->fastUpdateGoldCounter();
        play->resume();
    }
    removeFromParentAndCleanup(true);
}

void ShopLayer::showErrorLabel(const std::string& text) {
    // After the overlay has faded, the same text shows again without being reset.
    if (errorLayerActive_ && text == activeErrorString_) return;
    if (text != activeErrorString_) {
        errorLabel_->setString(text);
        // The no-gold text keeps full size; any other text is drawn at 0.6.
        errorLabel_->setScale(text == kNoGoldText ? kNoGoldScale : kOtherErrorScale);
        activeErrorString_ = text;
    }
    // A fade still running from another text would hide this one early.
    errorLabel_->stopAllActions();
    errorBGColor_->stopAllActions();
    errorLayerActive_ = true;
    errorLayer_->setVisible(true);
    // Each showing starts from zero so the fade-in always runs its full range.
    errorLayer_->setChildOpacity(0);
    // In for 0.4 s, held 0.4 s, out 0.4 s, then hideErrorLabel hides the whole overlay; the band
    // below keeps the same timing but peaks at 150 and has no callback.
    errorLabel_->runAction(CCSequence::actions(CCFadeTo::actionWithDuration(kFadeSeconds, 255),
                                               CCDelayTime::actionWithDuration(kFadeSeconds),
                                               CCFadeTo::actionWithDuration(kFadeSeconds, 0),
                                               CCCallFunc::actionWithTarget(this, &ShopLayer::hideErrorLabel)));
    errorBGColor_->runAction(CCSequence::actions(CCFadeTo::actionWithDuration(kFadeSeconds, kErrorBandPeak),
                                                 CCDelayTime::actionWithDuration(kFadeSeconds),
                                                 CCFadeTo::actionWithDuration(kFadeSeconds, 0)));
}

void ShopLayer::hideErrorLabel() {
    errorLayer_->setVisible(false);
    errorLayerActive_ = false;
}

void ShopLayer::disableButtons() {
    // Both menus and the layer's own touches go off together; enableButtons turns the same three
    // back on.
    menu_->setIsTouchEnabled(false);
    menu2_->setIsTouchEnabled(false);
    setIsTouchEnabled(false);
}

void ShopLayer::enableButtons() {
    menu_->setIsTouchEnabled(true);
    menu2_->setIsTouchEnabled(true);
    setIsTouchEnabled(true);
}

void ShopLayer::showDescription(const std::string* text) {
    // The text is placed 7 left of the box's centre and 5 below its top; the inset of 28 narrows
    // the wrap width.
    const CGPoint at{textBG_->position().x + textAreaWidth_ / 2 - 7, textBG_->position().y + textAreaHeight_ - 5};
    activeTextArea_ = replaceDescription(this, activeTextArea_, text, textAreaWidth_ - kTextInset, at);
}

void ShopLayer::deselectActiveItemSprite() {
    // The sprite shrinks back over 0.2 s on its own; the reference is dropped at once.
    if (activeItemSprite_) activeItemSprite_->runAction(CCScaleTo::actionWithDuration(kDeselectSeconds, 1.0f));
    activeItemSprite_ = nullptr;
    if (itemOutline_) {
        itemOutline_->removeFromParentAndCleanup(true);
        itemOutline_ = nullptr;
    }
}

void ShopLayer::updateGoldLabel() { goldLabel_->setString(coinText()); }

void ShopLayer::ccTouchesEnded(const NSSet& touches, UIEvent*) {
    // Only the tracked touch's end clears the tracking.
    for (UITouch* touch : touches)
        if (touch == touchHash_) touchHash_ = nullptr;
}

}  // namespace glimward
