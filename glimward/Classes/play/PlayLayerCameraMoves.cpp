// PlayLayer: scripted camera moves. A camera-move trigger hands in the flight; the camera target
// runs it and the camera follows the target on the trigger's locked axes, then returns or fades.
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "CCSendMessages.h"
#include "sprites/CCSprite.h"
#include "ControlLayer.h"
#include "PlayLayer.h"
#include "Player.h"
#include "TriggerCameraMove.h"

namespace glimward {

namespace {

// Tag of the flight on the camera target, under which a new move stops a flight still running.
constexpr int kTagCameraMove = 105;

}  // namespace

// A running move is replaced: its flight stops and its skip button goes, and only when a cinematic
// move gives way to a plain one are the bars removed and the player unfrozen, as a cinematic
// successor keeps both. The flight then runs the move, an optional hold and finishCameraMove.
void PlayLayer::startCameraMove(CCFiniteTimeAction* move, TriggerCameraMove* trigger, bool skippable) {
    if (!cameraTarget_ || !trigger) return;
    if (cameraMoveActive_) {
        cameraTarget_->stopActionByTag(kTagCameraMove);
        if (controlLayer_) controlLayer_->hideSkipButton();
        if (activeCameraMove_ && activeCameraMove_->cinematic() && !trigger->cinematic()) {
            if (controlLayer_) controlLayer_->hideBlackBars(false);
            unfreezePlayer();
        }
        activeCameraMove_ = nullptr;
    }
    cameraTarget_->stopAllActions();
    activeCameraMove_ = trigger;
    activeCameraMoveLock_ = trigger->triggerCameraLock();
    if (trigger->cinematic()) {
        if (player_) player_->freezeActor();
        if (controlLayer_) controlLayer_->showBlackBars(false);
    }
    if (skippable && controlLayer_) controlLayer_->showSkipButton();
    // The flight starts where the camera already looks: cameraPos_ (100, 50) with half sizes 240
    // and 160 puts the target at (340, 210).
    cameraTarget_->setPosition(CGPointMake(cameraPos_.x + screenWidthHalf_, cameraPos_.y + screenHeightHalf_));
    cameraMoveActive_ = true;

    // A path of fewer than two checkpoints has no move: only its ending runs.
    std::vector<CCFiniteTimeAction*> steps;
    if (move) steps.push_back(move);
    // The hold at the last checkpoint comes only before a fade ending.
    if (trigger->checkPointDelay() != 0 && trigger->fadeEnding())
        steps.push_back(CCDelayTime::actionWithDuration(trigger->checkPointDelay()));
    steps.push_back(CCCallFunc::actionWithTarget(this, &PlayLayer::finishCameraMove));
    CCFiniteTimeAction* flight = getActionSequence(steps);
    flight->setTag(kTagCameraMove);
    // Cut scenes slow down and speed up with the rest of the level.
    flight->setGlobalTimeWarpImmune(false);
    cameraTarget_->runAction(flight);
}

// Without a fade the target flies back to the player plus the offsets, or runs the trigger's basic
// action when it does not return, then hides the skip button and bars and deactivates the move.
// With a fade the ending runs on the overlay after the black fade. Nothing happens while a skip is
// under way, since the skip's own fade ends the move.
void PlayLayer::finishCameraMove() {
    if (skippingCameraMove_ || !activeCameraMove_ || !cameraTarget_) return;
    TriggerCameraMove* trigger = activeCameraMove_;
    // The deactivation carries this trigger, so a newer move started before it runs stays active.
    auto* deactivate = CCSendMessages::actionWithTarget(this);
    deactivate->addMessage().call(&PlayLayer::deactivateCameraMove, trigger);
    std::vector<CCFiniteTimeAction*> tail;
    if (!trigger->fadeEnding()) {
        CCFiniteTimeAction* back = nullptr;
        if (trigger->dontReturnToPlayer()) {
            back = trigger->getActionBasic();
        } else {
            const CGPoint at = player_ ? player_->position() : CGPointZero;
            // A player at (200, 80) with offsets (0, 40) sends the target to (200, 120).
            back = trigger->getActionToPos(CGPointMake(at.x + offCameraX_, at.y + offCameraY_));
        }
        if (back) tail.push_back(back);
        tail.push_back(CCCallFunc::actionWithTarget(this, &PlayLayer::cameraMoveFinished));
    }
    tail.push_back(deactivate);
    if (trigger->cinematic() && player_) {
        tail.push_back(CCCallFunc::actionWithTarget(this, &PlayLayer::unfreezePlayer));
        if (!trigger->fadeEnding() && trigger->dontReturnToPlayer()) {
            unfreezePlayer();
        } else {
            tail.push_back(CCCallFunc::actionWithTarget(this, &PlayLayer::unfreezePlayer));
        }
    }
    CCFiniteTimeAction* ending = getActionSequence(tail);
    if (trigger->fadeEnding()) {
        if (controlLayer_) controlLayer_->hideSkipButton();
        fadeInOutWithDuration(2.0f, CCCallFunc::actionWithTarget(this, &PlayLayer::cameraMoveFade), ending);
    } else {
        cameraTarget_->runAction(ending);
    }
}

// At the dark middle of the fade the camera snaps, the move is cleared and the target jumps to the
// player unseen; the ending's later deactivation then finds no active move and does nothing.
void PlayLayer::cameraMoveFade() {
    quickCameraUpdate();
    if (activeCameraMove_ && activeCameraMove_->cinematic() && controlLayer_) controlLayer_->hideBlackBars(true);
    deactivateCameraMove(activeCameraMove_);
    if (cameraTarget_ && player_) cameraTarget_->setPosition(player_->position());
}

void PlayLayer::cameraMoveFinished() {
    if (controlLayer_) controlLayer_->hideSkipButton();
    if (activeCameraMove_ && activeCameraMove_->cinematic() && controlLayer_) controlLayer_->hideBlackBars(false);
}

// Moves are told apart by uID, so a late deactivation from an earlier move is ignored.
void PlayLayer::deactivateCameraMove(TriggerCameraMove* trigger) {
    if (!trigger || !activeCameraMove_ || trigger->p_uID() != activeCameraMove_->p_uID()) return;
    cameraMoveActive_ = false;
    activeCameraMove_ = nullptr;
}

// The flag makes a finishCameraMove reached during the fade-in do nothing. At the dark middle the
// flight stops, the flag clears, the camera jumps to the player and the trigger activates all its
// groups; after the fade-out the move is deactivated and the player unfrozen.
void PlayLayer::skipCameraMove() {
    TriggerCameraMove* trigger = activeCameraMove_;
    if (!trigger) return;
    skippingCameraMove_ = true;
    auto* middle = CCSendMessages::actionWithTarget(this);
    middle->addMessage().call(&PlayLayer::executeSkipCameraMove);
    middle->addMessage().call(&PlayLayer::cameraMoveFade);
    auto* groups = CCSendMessages::actionWithTarget(trigger);
    groups->addMessage().call(&TriggerCameraMove::activateAllGroups);
    auto* end = CCSendMessages::actionWithTarget(this);
    end->addMessage().call(&PlayLayer::deactivateCameraMove, trigger);
    CCFiniteTimeAction* ending = end;
    if (player_) ending = CCSequence::actionOne(end, CCCallFunc::actionWithTarget(this, &PlayLayer::unfreezePlayer));
    fadeInOutWithDuration(2.0f, CCSequence::actionOne(middle, groups), ending);
}

void PlayLayer::unfreezePlayer() {
    if (player_) player_->unfreezeActor();
    // The freeze let go of his direction: keys held through the flight act as held again.
    if (controlLayer_) controlLayer_->pressHeldKeysAgain();
}

// Stopping every action also drops a pending finishCameraMove, so clearing the flag lets no old
// ending through.
void PlayLayer::executeSkipCameraMove() {
    if (cameraTarget_) cameraTarget_->stopAllActions();
    skippingCameraMove_ = false;
}

// Ends a move at once without a fade; the player is not unfrozen here.
void PlayLayer::stopCameraMove() {
    if (cameraTarget_) cameraTarget_->stopAllActions();
    cameraMoveFinished();
    deactivateCameraMove(activeCameraMove_);
}

void PlayLayer::pauseCameraMove() {
    if (cameraTarget_) cameraTarget_->pauseSchedulerAndActions();
}

void PlayLayer::resumeCameraMove() {
    if (cameraTarget_) cameraTarget_->resumeSchedulerAndActions();
}

// ---- the black fade ----

void PlayLayer::fadeInOutWithDuration(float duration, CCFiniteTimeAction* middle, CCFiniteTimeAction* end) {
    if (!overlayLayer_) return;
    if (controlLayer_) controlLayer_->setUIDeactivatedFull(true);
    overlayLayer_->setOpacity(0);
    overlayLayer_->setVisible(true);
    // Order: 0.5 s fade-in, middle, 0.2 s at full black, 0.5 s fade-out, end, fadeFinished; with
    // instant middle and end that takes 1.2 s.
    std::vector<CCFiniteTimeAction*> steps{CCFadeIn::actionWithDuration(0.5f)};
    if (middle) steps.push_back(middle);
    steps.push_back(CCDelayTime::actionWithDuration(0.2f));
    steps.push_back(CCFadeOut::actionWithDuration(0.5f));
    if (end) steps.push_back(end);
    steps.push_back(CCCallFunc::actionWithTarget(this, &PlayLayer::fadeFinished));
    overlayLayer_->runAction(getActionSequence(steps));
}

void PlayLayer::fadeFinished() {
    // The UI stays deactivated while enterCameraActive_ is set.
    if (controlLayer_ && !enterCameraActive_) controlLayer_->setUIDeactivatedFull(false);
    if (overlayLayer_) overlayLayer_->setVisible(false);
}

}  // namespace glimward
