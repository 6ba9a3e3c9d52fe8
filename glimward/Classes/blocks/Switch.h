#pragma once
// An on/off switch bound to one group: a matching hit turns it on (resuming the group), the next
// turns it off (pausing it). It may react to one element only, ignore shots, or stay on for good.
#include <string>

#include "SwitchBlock.h"

namespace glimward {

class Switch : public SwitchBlock {
public:
    // Autoreleased; null (one log line) when the frame is unknown. element: 0 fire, 1 frost, any
    // other value reacts to every hit.
    static Switch* initSwitch(const std::string& frameName, const std::string& switchGroup, bool permanent, int element,
                              bool immuneToRanged);
    bool initSwitchWithFrame(const std::string& frameName, const std::string& switchGroup, bool permanent, int element,
                             bool immuneToRanged);
    ~Switch() override;

    void activateSwitch(int hitCode) override;
    void updateImage() override;
    // A direct deactivation keeps it shown and turns it off.
    void deactivateObject(int callType) override;
    void resetObject() override;

    int reactsToType() const { return reactsToType_; }
    bool isPermanent() const { return isPermanent_; }
    const std::string& switchGroup() const { return switchGroup_; }

private:
    CCSpriteFrame* onStateImage_ = nullptr;  // retained
    std::string switchGroup_;
    bool isPermanent_ = false;
    int reactsToType_ = kSwitchAny;
    bool immuneToRanged_ = false;
};

}  // namespace glimward
