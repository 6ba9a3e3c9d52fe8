#pragma once
// The gold shop a shop trigger opens over the paused level: up to six wares in two rows, the
// shopkeeper's message, the selected ware's description, a Buy button, the slot's gold counting
// down after a purchase, and an exit button (or the back key: an open alert answers it first).
// Buying asks first from 50 gold up and refuses, with an alert, when the gold is short or the
// ware's carry limit is reached. While the shop is open every touch handler gets the forced lowest
// priority, so the shop's own menus are asked first; closing or destroying the shop lifts it.
#include <string>
#include <vector>

#include "MVAlertLayer.h"

namespace glimward {

class CCCounterLabel;
class ShopMenuItem;
class TextArea;
class TriggerShop;

class MVShopLayer : public MVAlertLayer, public MVAlertLayerProtocol {
public:
    static constexpr int kMaxWares = 6;
    // Below this price a ware is bought without asking.
    static constexpr int kAskPrice = 50;
    enum AlertTag { kAlertAskPurchase = 0, kAlertNoGold = 1, kAlertCantCarry = 2 };

    // Autoreleased and not yet shown; null (logged) when the shop's sheet or widgets are missing.
    static MVShopLayer* createShopLayerWithSetup(TriggerShop* trigger, const std::string& background);
    bool initShopLayerWithSetup(TriggerShop* trigger, const std::string& background);
    ~MVShopLayer() override;

    void createShopItems();
    static CGPoint itemPositionForNumber(int slot);
    void selectItem(ShopMenuItem* ware);
    void deselectActiveItem();
    void showDescription(const std::string* text);
    void onBuy();
    void purchaseItem(ShopMenuItem* ware);
    void askPurchaseItem(ShopMenuItem* ware);
    void showCantCarry();
    void showNoGold();
    void MVAlert(MVAlertLayer* alert, bool clicked) override;
    void checkDeactivateItem(ShopMenuItem* ware);
    void closeShop();
    void updateGoldLabel();

    const std::vector<ShopMenuItem*>& shopInventory() const { return shopInventory_; }
    ShopMenuItem* selectedItem() const { return selectedItem_; }
    CCCounterLabel* goldLabel() const { return goldLabel_; }
    TextArea* activeTextArea() const { return activeTextArea_; }

private:
    void showAlert(AlertTag tag, const std::string& title, const std::string& message, const std::string& button1,
                   const char* button2);
    void liftForcedPriority();

    std::string bgImg_;
    CCCounterLabel* goldLabel_ = nullptr;  // children of the inner layer
    TriggerShop* shopTrigger_ = nullptr;   // not retained: the level keeps it
    std::vector<ShopMenuItem*> shopInventory_;
    ShopMenuItem* selectedItem_ = nullptr;
    TextArea* activeTextArea_ = nullptr;
    bool forcedPriority_ = false;
};

}  // namespace glimward
