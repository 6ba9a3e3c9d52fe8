#pragma once
// Shows a tutorial picture in a popup over the level, which waits behind it, and stops the hero;
// closing the popup calls the event's group.
#include <string>

#include "TriggerEvent.h"

namespace glimward {

class TETutorialPopup : public TriggerEvent {
public:
    // "tutorialImage", "spawnGroupID" (the group called when the popup closes).
    static TETutorialPopup* createTutorialPopup(const platform::PlistValue& element);
    bool initTutorialPopup(const platform::PlistValue& element);
    // Nothing without a picture.
    void runEvent() override;
    // Calls the group (activate, wake) when one is set.
    void doFinishCall();
    const std::string& tutorialImage() const { return tutorialImage_; }

private:
    std::string tutorialImage_;
};

}  // namespace glimward
