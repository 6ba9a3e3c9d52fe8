#pragma once
// An action trigger that opens a dialog when the hero presses the action button in it. It may ask
// for items first: with enough of them (taken when "consumeItem" is set) the pass dialog opens and
// the trigger sleeps for good; without, the fail dialog opens and the trigger stays awake.
#include <string>

#include "ActionTrigger.h"

namespace glimward {

class TriggerDialog : public ActionTrigger {
public:
    // Autoreleased. "spawnGroupID" is the group the pass dialog calls when it closes.
    static TriggerDialog* createTriggerDialog(const platform::PlistValue& element);
    bool initTriggerDialog(const platform::PlistValue& element);

    // Opens the pass or the fail dialog. A pass dialog whose text group is missing changes nothing
    // (logged): no item is taken and the trigger stays awake.
    void requestActivation();
    // The hero holds the required amount, taken when the trigger consumes it.
    bool itemContol();
    // requestActivation, then the trigger sound.
    void activateTrigger() override;

    const std::string& passGroup() const { return passG_; }
    const std::string& failGroup() const { return failG_; }
    bool requiresItem() const { return requiresItem_; }

private:
    bool holdsRequiredItems() const;

    std::string passG_;
    bool requiresItem_ = false;
    std::string failG_;
    std::string itemID_;
    bool consumeItem_ = false;
    int32_t requiredAmount_ = 0;
};

}  // namespace glimward
