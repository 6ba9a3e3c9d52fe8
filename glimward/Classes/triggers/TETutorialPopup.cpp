#include "TETutorialPopup.h"

#include "LevelValues.h"
#include "PlayLayer.h"
#include "ccCreate.h"
#include "platform/Log.h"

namespace glimward {

TETutorialPopup* TETutorialPopup::createTutorialPopup(const platform::PlistValue& element) {
    TETutorialPopup* event = new TETutorialPopup();
    return ccAutoreleased(event, event->initTutorialPopup(element));
}

bool TETutorialPopup::initTutorialPopup(const platform::PlistValue& element) {
    if (!initTriggerEvent()) return false;
    tutorialImage_ = levelString(element, "tutorialImage");
    setCallGroupID(levelString(element, "spawnGroupID"));
    return true;
}

void TETutorialPopup::runEvent() {
    if (tutorialImage_.empty()) return;
    platform::logLine("TETutorialPopup: the tutorial popup is not built yet; \"" + tutorialImage_ + "\" is not shown");
}

void TETutorialPopup::doFinishCall() {
    if (playLayer() && isLevelGroupID(callGroupID()))
        playLayer()->activateGroupID(callGroupID(), kGroupActivate, true, false, kCallDirect);
}

}  // namespace glimward
