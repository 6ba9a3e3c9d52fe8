/*
 * Builds a dialog trigger from a level element and chooses, on each activation, which dialog to
 * open. The item fields are read only when "requiresItem" is set; otherwise the fail group, item
 * and amount keep their defaults. requestActivation first checks the items without taking any.
 * Only after the pass group is known to exist does itemContol check again and consume.
 */
#include "TriggerDialog.h"

#include "GameManager.h"
#include "ItemManager.h"
#include "LevelValues.h"
#include "PlayWorld.h"
#include "base/ccCreate.h"
#include "platform/Log.h"

namespace glimward {

TriggerDialog* TriggerDialog::createTriggerDialog(const platform::PlistValue& element) {
    auto* trigger = new TriggerDialog();
    return ccAutoreleased(trigger, trigger->initTriggerDialog(element));
}

bool TriggerDialog::initTriggerDialog(const platform::PlistValue& element) {
    if (!init()) return false;
    setType(kBlockDialog);
    setCallGroupID(levelString(element, "spawnGroupID"));
    passG_ = levelString(element, "passGroup");
    requiresItem_ = levelBool(element, "requiresItem");
    if (requiresItem_) {
        failG_ = levelString(element, "failGroup");
        itemID_ = levelString(element, "itemID");
        consumeItem_ = levelBool(element, "consumeItem");
        requiredAmount_ = levelInt(element, "requiredAmount");
    }
    commonSetup(element);
    return true;
}

void TriggerDialog::requestActivation() {
    PlayWorld* play = playWorld();
    // A sleeping or cooling trigger, or one with no play world, ignores the request entirely.
    if (sleeping() || onCooldown() || !play) return;
    const bool passes = !requiresItem_ || holdsRequiredItems();
    // Checked before anything is taken or the trigger sleeps, so a missing group cannot eat items.
    if (passes && !play->getGroup(passG_)) {
        platform::logLine("TriggerDialog: no pass dialog group \"" + passG_ + "\"; nothing happens");
        return;
    }
    if (!requiresItem_ || itemContol()) {
        setSleeping(true);
        const std::string callGroup = callGroupID();
        // The call group is copied into a local and its address is passed only for the pass
        // dialog; the fail dialog below gets null.
        play->startDialog(passG_, startCall(), endCall(), &callGroup);
        setSkipReset(true);
    } else {
        play->startDialog(failG_, startCall(), endCall(), nullptr);
    }
}

bool TriggerDialog::holdsRequiredItems() const {
    ItemManager* items = GameManager::sharedState()->itemManager();
    // Example: with requiredAmount 3, holding 3 or more of itemID passes and 2 fails. A missing
    // item manager always fails.
    return items && items->playerHasItem(itemID_) && items->getItemCount(itemID_) >= requiredAmount_;
}

bool TriggerDialog::itemContol() {
    if (!holdsRequiredItems()) return false;
    if (!consumeItem_) return true;
    return GameManager::sharedState()->itemManager()->consumeItem(itemID_, requiredAmount_);
}

void TriggerDialog::activateTrigger() {
    requestActivation();
    playTriggeredSound();
}

}  // namespace glimward
