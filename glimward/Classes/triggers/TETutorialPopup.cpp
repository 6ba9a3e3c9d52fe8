/*
 * An event that shows a bundled tutorial image through the play layer and, when the popup's
 * callback runs, activates the event's call group. The event keeps itself alive with a retain that
 * the callback's shared owner releases.
 */
#include "TETutorialPopup.h"

#include <memory>

#include "LevelSource.h"
#include "LevelValues.h"
#include "PlayWorld.h"
#include "Player.h"
#include "base/ccCreate.h"

namespace glimward {

TETutorialPopup* TETutorialPopup::createTutorialPopup(const platform::PlistValue& element) {
    TETutorialPopup* event = new TETutorialPopup();
    return ccAutoreleased(event, event->initTutorialPopup(element));
}

bool TETutorialPopup::initTutorialPopup(const platform::PlistValue& element) {
    if (!initTriggerEvent()) return false;
    // The name given in the level is resolved through the level source's bundle lookup.
    tutorialImage_ = LevelSource::bundleName(levelString(element, "tutorialImage"), "tutorialImage");
    setCallGroupID(levelString(element, "spawnGroupID"));
    return true;
}

void TETutorialPopup::runEvent() {
    PlayWorld* play = playWorld();
    // An event with no image, or with no play layer, does nothing and calls no group.
    if (tutorialImage_.empty() || !play) return;
    // The popup's callback keeps the event alive until the popup is gone.
    retain();
    // The deleter matches the retain above: the release happens when the last copy of the callback
    // is destroyed, not when runEvent returns.
    std::shared_ptr<TETutorialPopup> self(this, [](TETutorialPopup* event) { event->release(); });
    play->showTutorialPopup(tutorialImage_, [self] { self->doFinishCall(); });
    if (Player* hero = play->player()) {
        hero->freezeActor();
        hero->unfreezeActor();
    }
}

void TETutorialPopup::doFinishCall() {
    // Groups that are not valid level group ids are not called.
    if (playWorld() && isLevelGroupID(callGroupID()))
        playWorld()->activateGroupID(callGroupID(), kGroupActivate, true, false, kCallDirect);
}

}  // namespace glimward
