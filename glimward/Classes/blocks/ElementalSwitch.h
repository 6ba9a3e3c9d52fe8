#pragma once
// A switch with three states: fire, frost and off, and a group for each element. A hit of the
// current element turns it off; the other element moves the call to its own group.
#include <string>

#include "SwitchBlock.h"

namespace glimward {

class ElementalSwitch : public SwitchBlock {
public:
    // Autoreleased; null (one log line) when the frame is unknown.
    static ElementalSwitch* initSwitch(const std::string& frameName, const std::string& frostGroup,
                                       const std::string& fireGroup);
    bool initSwitchWithFrame(const std::string& frameName, const std::string& frostGroup, const std::string& fireGroup);
    ~ElementalSwitch() override;

    void activateSwitch(int hitCode) override;
    void updateImage() override;
    void resetObject() override;
    // fireGroup for 0, frostGroup for 1, none for any other state.
    std::string typeToString(int state) const;

private:
    CCSpriteFrame* frostStateImage_ = nullptr;  // retained
    CCSpriteFrame* fireStateImage_ = nullptr;   // retained
    std::string frostGroup_;
    std::string fireGroup_;
};

}  // namespace glimward
