/*
 * Builds the gold shop and runs it over the paused level. initShopLayerWithSetup turns on the
 * dispatcher's forced priority and loads the shop's sheet and the UI sheet. It then places the
 * backdrop, the exit button, one ShopMenuItem per trigger ware, the message area, the Buy button
 * and the gold counter inside internalLayer_. A touch on a ware comes back through selectItem.
 * onBuy checks the gold and the carry limit, then either buys at once or asks through an alert
 * whose answer arrives in MVAlert. closeShop lifts the forced priority, refreshes the HUD's gold,
 * resumes the level and removes the shop; the destructor also drops the shop sheet's texture.
 */
#include "MVShopLayer.h"

#include <climits>

#include "CCCounterLabel.h"
#include "director/CCDirector.h"
#include "menus/CCMenu.h"
#include "CCMenuItemSpriteExtra.h"
#include "sprites/CCSprite.h"
#include "sprites/CCSpriteFrameCache.h"
#include "textures/CCTextureCache.h"
#include "platform/CCTouchDispatcher.h"
#include "ControlLayer.h"
#include "GameManager.h"
#include "GameSoundManager.h"
#include "ItemInstance.h"
#include "ItemManager.h"
#include "PlayWorld.h"
#include "ShellMenus.h"
#include "ShopMenuItem.h"
#include "TextArea.h"
#include "TriggerShop.h"
#include "base/ccCreate.h"
#include "platform/Log.h"

namespace glimward {

namespace {
// The phone screen's height in points, used to place the exit button from the top.
constexpr float kDesignHeight = 320;

void playSound(const char* file) { GameSoundManager::sharedManager()->playEffect(file, 1.0f, 0, 1.0f); }

}  // namespace

MVShopLayer* MVShopLayer::createShopLayerWithSetup(TriggerShop* trigger, const std::string& background) {
    auto* shop = new MVShopLayer();
    return ccAutoreleased(shop, shop->initShopLayerWithSetup(trigger, background));
}

bool MVShopLayer::initShopLayerWithSetup(TriggerShop* trigger, const std::string& background) {
    // A null trigger fails before the dispatcher is changed.
    if (!trigger || !initBase(nullptr)) return false;
    // Handlers registered from now on (the shop's own menus) are asked before the shop's swallowing one.
    CCTouchDispatcher::sharedDispatcher()->setForcePrio(true);
    CCTouchDispatcher::sharedDispatcher()->setTargetPrio(INT_MIN);
    // Records that this shop switched forcing on, so liftForcedPriority turns it off only once.
    forcedPriority_ = true;
    shopTrigger_ = trigger;
    const CGSize win = CCDirector::sharedDirector()->winSize();
    const std::string sheet = "shopUI_" + background;
    // This texture key is the one the destructor removes from the texture cache.
    bgImg_ = sheet + ".pvr.ccz";
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    frames->addSpriteFramesWithFile(sheet + ".plist");
    frames->addSpriteFramesWithFile("UISheet.plist");

    CCSprite* backdrop = CCSprite::spriteWithSpriteFrameName(sheet + ".png");
    CCSprite* exit = CCSprite::spriteWithSpriteFrameName("Button_Exit.png");
    CCSprite* buy = CCSprite::spriteWithSpriteFrameName("Button_Buy.png");
    CCSprite* buyDown = CCSprite::spriteWithSpriteFrameName("Button_Buy_Dwn.png");
    CCSprite* gem = CCSprite::spriteWithSpriteFrameName("gem_green.png");
    activeTextArea_ = TextArea::createTextAreaWithString(trigger->shopKeepMessage(), 200, 0, CGPoint{0, 1}, "chatFont.fnt");
    goldLabel_ = CCCounterLabel::labelWithString("", "goldFont.fnt", GameManager::sharedState()->playerCoins(), 1);
    if (!backdrop || !exit || !buy || !buyDown || !gem || !activeTextArea_ || !goldLabel_) {
        platform::logLine("MVShopLayer: the bundle lacks the shop sheet \"" + sheet + "\", its buttons or fonts");
        return false;
    }

    internalLayer_->setPosition(CGPointMake(0, -5));
    backdrop->setPosition(CGPointMake(win.width / 2, win.height / 2));
    internalLayer_->addChild(backdrop, 1);

    CCMenuItemSpriteExtra* exitItem = CCMenuItemSpriteExtra::itemFromNormalSprite(exit, nullptr, this, &MVShopLayer::closeShop);
    menu_->addChild(exitItem);
    internalLayer_->addChild(menu_, 2);
    // The panel is laid out on the phone screen and stands centred in a larger window, its buttons with it.
    menu_->setPosition(onScreen(CGPointMake(exitItem->contentSize().width / 2 + 6,
                                            kDesignHeight - exitItem->contentSize().height / 2 - 6)));

    createShopItems();

    activeTextArea_->setAnchorPoint(CGPointMake(0, 1));
    activeTextArea_->setPosition(onScreen(CGPointMake(58, 96)));
    internalLayer_->addChild(activeTextArea_, 3);

    CCMenuItemSpriteExtra* buyItem = CCMenuItemSpriteExtra::itemFromNormalSprite(buy, buyDown, this, &MVShopLayer::onBuy);
    // The Buy button does not animate when pressed.
    buyItem->setShouldAnimate(false);
    CCMenu* buyMenu = CCMenu::menuWithItems({buyItem});
    buyMenu->setPosition(onScreen(CGPointMake(365, 66)));
    internalLayer_->addChild(buyMenu, 2);

    gem->setRotation(45);
    gem->setAnchorPoint(CGPointMake(0, 0.5f));
    // The gem and the counter are placed from the window centre, like the backdrop. The counter is
    // right-anchored at +30 and the gem left-anchored at +36, so the number ends just before the
    // gem.
    gem->setPosition(CGPointMake(win.width / 2 + 36, win.height / 2 + 133));
    internalLayer_->addChild(gem, 4);
    goldLabel_->setPosition(CGPointMake(win.width / 2 + 30, win.height / 2 + 122));
    goldLabel_->setColor(ccc3(255, 255, 0));
    goldLabel_->setAnchorPoint(CGPointMake(1, 0.5f));
    goldLabel_->setScale(0.9f);
    internalLayer_->addChild(goldLabel_, 4);
    return true;
}

MVShopLayer::~MVShopLayer() {
    liftForcedPriority();
    removeAllChildrenWithCleanup(true);
    if (!bgImg_.empty()) {
        // Only this shop's sheet texture is evicted; UISheet stays in the cache.
        if (CCTexture2D* sheet = CCTextureCache::sharedTextureCache()->textureForKey(bgImg_))
            CCTextureCache::sharedTextureCache()->removeTexture(sheet);
    }
}

void MVShopLayer::liftForcedPriority() {
    // The guard lets closeShop and then the destructor both call this while forcing is switched
    // off just once.
    if (!forcedPriority_) return;
    forcedPriority_ = false;
    CCTouchDispatcher::sharedDispatcher()->setForcePrio(false);
}

void MVShopLayer::createShopItems() {
    const std::vector<ItemInstance*>& wares = shopTrigger_->shopItems();
    for (size_t i = 0; i < wares.size(); ++i) {
        // Wares from index 6 on are dropped after one log line.
        if (i >= static_cast<size_t>(kMaxWares)) {
            // The shop has room for six.
            platform::logLine("MVShopLayer: " + std::to_string(wares.size()) + " wares; only the first six are shown");
            break;
        }
        ShopMenuItem* ware = ShopMenuItem::createItemFromShopDef(wares[i]);
        // A ware that fails to build is skipped but keeps its index, so its slot stays empty.
        if (!ware) continue;
        ware->setPosition(itemPositionForNumber(static_cast<int>(i)));
        internalLayer_->addChild(ware, 2);
        shopInventory_.push_back(ware);
        ware->setDelegate(this);
        // Wares that are already sold out are disabled as soon as they are placed.
        checkDeactivateItem(ware);
    }
}

CGPoint MVShopLayer::itemPositionForNumber(int slot) {
    const CGSize win = CCDirector::sharedDirector()->winSize();
    // Slots 0 to 2 form the top row at design y 203 and slots 3 to 5 the bottom row at 122.
    // Columns are offset -135, 0 and +135 from the centre, so slot 4 sits at the centre of the
    // bottom row.
    static constexpr float kColumns[3] = {-135, 0, 135};
    return CGPointMake(win.width / 2 + kColumns[slot % 3], onScreen(CGPointMake(0, slot < 3 ? 203 : 122)).y);
}

void MVShopLayer::selectItem(ShopMenuItem* ware) {
    // Selecting the same ware again does nothing, so its description does not replay.
    if (ware == selectedItem_) return;
    if (selectedItem_) selectedItem_->resetMenuItem();
    selectedItem_ = ware;
    ware->select();
    // Shows the title inside <cg> markup on its own line, followed by the sale description.
    const std::string text = "<cg>" + ware->item()->title() + "</c>\n" + ware->item()->saleDescription();
    showDescription(&text);
}

void MVShopLayer::deselectActiveItem() {
    if (selectedItem_) selectedItem_->resetMenuItem();
    selectedItem_ = nullptr;
}

void MVShopLayer::showDescription(const std::string* text) {
    // A null text leaves the current text as it is; otherwise the new text is set, hidden, and
    // faded in over 0.4 s.
    if (!text) return;
    activeTextArea_->setString(*text);
    activeTextArea_->hideAll();
    activeTextArea_->fadeIn(0.4f, false);
}

void MVShopLayer::onBuy() {
    if (!selectedItem_) return;
    ItemInstance* item = selectedItem_->item();
    GameManager* game = GameManager::sharedState();
    // Checks run in this order: gold first, then the carry limit (maxCount 0 means no limit), then
    // the price. With 100 gold, a ware priced 30 is bought at once and one priced 60 asks first.
    if (item->price() > game->playerCoins()) {
        playSound("OOT_Error.caf");
        showNoGold();
    } else if (item->maxCount() != 0 && game->itemManager()->getItemCount(item->itemID()) >= item->maxCount()) {
        playSound("OOT_Error.caf");
        showCantCarry();
    } else if (item->price() < kAskPrice) {
        purchaseItem(selectedItem_);
    } else {
        askPurchaseItem(selectedItem_);
    }
}

void MVShopLayer::purchaseItem(ShopMenuItem* ware) {
    // The result of withdrawGold gates the purchase, so a purchase confirmed later through the
    // alert still needs the gold at that moment.
    if (!ware || !GameManager::sharedState()->withdrawGold(ware->item()->price())) return;
    GameManager::sharedState()->itemManager()->addToInventory(ware->item());
    updateGoldLabel();
    // A purchase may use up a unique ware, so its state is checked again.
    checkDeactivateItem(ware);
    playSound("unlock004.caf");
}

void MVShopLayer::askPurchaseItem(ShopMenuItem* ware) {
    showAlert(kAlertAskPurchase, "Buy Item",
              "Do you want to buy <cg>" + ware->item()->title() + "</c> for <cy>" +
                  std::to_string(ware->item()->price()) + "</c> gold coins?",
              "Cancel", "Buy");
}

void MVShopLayer::showNoGold() {
    showAlert(kAlertNoGold, "Poverty", "You don't have enough gems to purchase that item!", "OK", nullptr);
}

void MVShopLayer::showCantCarry() {
    showAlert(kAlertCantCarry, "Maxed Out", "You cannot carry more of that item!", "OK", nullptr);
}

void MVShopLayer::showAlert(AlertTag tag, const std::string& title, const std::string& message,
                            const std::string& button1, const char* button2) {
    MVAlertLayer* alert = MVAlertLayer::createLayerWithParent(this, title, message, button1, button2);
    // A null alert is dropped. The tag tells MVAlert which alert answered.
    if (!alert) return;
    alert->setTag(tag);
    alert->show();
}

void MVShopLayer::MVAlert(MVAlertLayer* alert, bool clicked) {
    // Only a clicked answer to the purchase question buys, and it buys whatever selectedItem_ is
    // at that moment.
    if (clicked && alert->tag() == kAlertAskPurchase) purchaseItem(selectedItem_);
}

void MVShopLayer::checkDeactivateItem(ShopMenuItem* ware) {
    ItemInstance* item = ware->item();
    // A ware counts as sold out when its unique ID has been picked up or its count is negative. It
    // is then set to count 0, stamped, deselected and disabled.
    if (!GameManager::sharedState()->itemManager()->isItemPickedUp(item->uniqueID()) && item->count() >= 0) return;
    item->updateCount(0);
    if (CCSprite* soldOut = CCSprite::spriteWithSpriteFrameName("soldout_image.png")) {
        soldOut->setRotation(-30);
        soldOut->setPosition(CGPointMake(0, 30));
        ware->addChild(soldOut);
    }
    // Clearing the selection keeps onBuy from acting on a disabled ware.
    if (ware == selectedItem_) selectedItem_ = nullptr;
    ware->deactivateItem();
}

void MVShopLayer::closeShop() {
    // Keeps the shop alive through removeFromParentAndCleanup at the end.
    retain()->autorelease();  // the shop removes itself below
    liftForcedPriority();
    GameManager* game = GameManager::sharedState();
    if (PlayWorld* play = game->playWorld()) {
        // Updates the HUD's gold right away so it matches what was spent.
        if (ControlLayer* hud = play->controlLayer()) hud->fastUpdateGoldCounter();
        play->resumeGame();
    }
    game->showItemTut();
    removeFromParentAndCleanup(true);
}

// The counter label moves toward the new total rather than jumping to it.
void MVShopLayer::updateGoldLabel() { goldLabel_->setTargetCount(GameManager::sharedState()->playerCoins()); }

}  // namespace glimward
