// PlayLayer: the intro caption, the info-text panel and the action button's hooks.
#include <algorithm>
#include <cctype>

#include "ActionButton.h"
#include "Block.h"
#include "BlockTextArea.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "actions/CCActionTween.h"
#include "labels/CCLabelBMFont.h"
#include "CCLayerColorBlank.h"
#include "ControlLayer.h"
#include "DialogLayer.h"
#include "GameManager.h"
#include "MVShopLayer.h"
#include "TriggerDialog.h"
#include "TriggerShop.h"
#include "TriggerTutorial.h"
#include "TutorialLayer.h"
#include "TutorialPopup.h"
#include "PlayLayer.h"
#include "platform/Log.h"

namespace glimward {

namespace {

constexpr float kCaptionY = 230;
constexpr float kCaptionScale = 0.8f;
constexpr float kInfoTextFadeIn = 0.4f, kInfoTextFadeOut = 0.3f;
constexpr uint8_t kInfoPanelOpacity = 200;

// The overlays the action triggers open, over the play layer in its parent.
constexpr int kZDialog = 100;
// Tutorial panels are added to the parent at this depth, above dialogs at kZDialog, so a tutorial
// opened while a dialog is up is drawn over it.
constexpr int kZTutorial = 1000;

// These values are what updateABType receives and what activeType() is matched against in
// pushActionButton, so the two sides must keep the same numbering.
enum ActionButtonKind { kButtonTeleport = 1, kButtonDialog = 2, kButtonShop = 3, kButtonTutorial = 4 };

// Any block type not listed here, including unknown ones, gets the teleport button.
int buttonKindFor(const Block* trigger) {
    switch (trigger->type()) {
        case kBlockDialog:
            return kButtonDialog;
        case kBlockShop:
            return kButtonShop;
        case kBlockTutorial:
            return kButtonTutorial;
        default:
            return kButtonTeleport;
    }
}

}  // namespace

// Only one caption exists at a time: the old container is removed before a new one is built. The
// sequence waits 0.5 s, fades in over 1 s, holds 1 s and fades out over 1 s, then removes itself,
// so a caption lasts 3.5 s.
void PlayLayer::showIntroText(const std::string& text, ccColor3B color) {
    removeIntroContainer();
    if (!controlLayer_) return;
    introContainer_ = CCLayerColorBlank::layerWithColor(ccc4(0, 0, 0, 0));
    if (!introContainer_) return;
    controlLayer_->addChild(introContainer_);
    std::string upper = text;
    // Each char is passed to toupper as unsigned char, because a negative char value is not a
    // valid argument to it.
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    if (CCLabelBMFont* caption = CCLabelBMFont::labelWithString(upper, "softFont.fnt")) {
        caption->setScale(kCaptionScale);
        caption->setColor(color);
        caption->setPosition(CGPointMake(screenWidthHalf_, kCaptionY));
        introContainer_->addChild(caption);
    }
    // The children start fully transparent so nothing shows during the first 0.5 s delay before
    // the tween starts from 0.
    introContainer_->setChildOpacity(0);
    introContainer_->runAction(CCSequence::actionsWithList(
        {CCDelayTime::actionWithDuration(0.5f), CCActionTween::actionWithDuration(1, "childOpacity", 0, 255),
         CCDelayTime::actionWithDuration(1), CCActionTween::actionWithDuration(1, "childOpacity", 255, 0),
         CCCallFunc::actionWithTarget(this, &PlayLayer::removeIntroContainer)}));
}

// This is called both by the caption's own sequence and by showIntroText. The member is cleared
// before removal so that no path can remove the same container twice.
void PlayLayer::removeIntroContainer() {
    if (!introContainer_) return;
    CCLayerColorBlank* container = introContainer_;
    introContainer_ = nullptr;
    // Cleanup stops the container's running actions, so an old caption replaced early never
    // reaches its closing callback.
    container->removeFromParentAndCleanup(true);
}

void PlayLayer::fadeInInfoText(BlockTextArea* text) {
    if (!text) return;
    // Only the previous text fades out here; false keeps the panel, so switching between texts
    // does not flicker the background.
    fadeOutInfoText(false);
    // A plain level text has no place of its own until it is first shown.
    if (!text->parent()) placeInInfoPanel(text);
    activeInfoText_ = text;
    text->setVisible(true);
    text->fadeIn(kInfoTextFadeIn, 0);
    // The flag stops the panel fade from restarting while it is already shown, and a missing panel
    // just leaves the text showing alone.
    if (infoTextBGActive_ || !infoTextBG_) return;
    infoTextBGActive_ = true;
    // This cancels a pending fade-to-zero-and-hide from fadeOutInfoText(true), which would
    // otherwise hide the panel after it faded back in.
    infoTextBG_->stopAllActions();
    infoTextBG_->setVisible(true);
    infoTextBG_->runAction(CCFadeTo::actionWithDuration(kInfoTextFadeIn, kInfoPanelOpacity));
}

void PlayLayer::fadeOutInfoText(bool withPanel) {
    if (activeInfoText_) {
        activeInfoText_->fadeOut(kInfoTextFadeOut);
        activeInfoText_ = nullptr;
    }
    // With withPanel false, only the text fades out and the panel keeps its opacity and its active
    // flag.
    if (!withPanel || !infoTextBG_) return;
    infoTextBGActive_ = false;
    infoTextBG_->stopAllActions();
    infoTextBG_->runAction(
        CCSequence::actionOne(CCFadeTo::actionWithDuration(kInfoTextFadeOut, 0), CCHide::action()));
}

void PlayLayer::registerActionTrigger(Block* trigger) {
    if (actionButton_ && trigger) {
        // A different trigger while the button is shown hides the button instead of switching it
        // to the new trigger. The same trigger while shown changes nothing.
        if (actionButton_->buttonActive() && activeActionTrigger_ != trigger) {
            activeActionTrigger_ = nullptr;
            actionButton_->hideActionButton();
        } else if (!actionButton_->buttonActive()) {
            actionButton_->updateABType(buttonKindFor(trigger));
            activeActionTrigger_ = trigger;
            actionButton_->showActionButton(trigger);
        }
    }
    // This is cleared on every call, even when there is no button or no trigger.
    deactivateButton_ = false;
}

void PlayLayer::pushActionButton() {
    if (!activeActionTrigger_ || !actionButton_) return;
    // The branch follows the type the button was set to, not the trigger's current block type.
    switch (actionButton_->activeType()) {
        case kButtonTeleport:
            teleportPlayer(activeActionTrigger_);
            break;
        case kButtonDialog:
            // A trigger that is not a TriggerDialog makes the dialog button do nothing.
            if (auto* dialog = dynamic_cast<TriggerDialog*>(activeActionTrigger_)) dialog->requestActivation();
            break;
        case kButtonShop:
            showShop(activeActionTrigger_);
            break;
        case kButtonTutorial:
            showTutorial(activeActionTrigger_);
            break;
        default:
            break;
    }
}

void PlayLayer::showShop(Block* trigger) {
    auto* shop = dynamic_cast<TriggerShop*>(trigger);
    MVShopLayer* layer = shop ? MVShopLayer::createShopLayerWithSetup(shop, shop->shopImg()) : nullptr;
    if (!layer) return;
    layer->show();
    // After the shop opens, the play layer leaves through onExit. Unlike pauseBehindLesson, the
    // music is not paused here.
    onExit();
}

void PlayLayer::showTutorial(Block* trigger) {
    auto* tutorial = dynamic_cast<TriggerTutorial*>(trigger);
    if (!tutorial) return;
    TutorialLayer* panel = TutorialLayer::createTutorialLayer(tutorial->tutorialDict());
    // Without a parent, the created panel is never added and play is not paused.
    if (!panel || !parent()) return;
    parent()->addChild(panel, kZTutorial);
    pauseBehindLesson();
}

TutorialPopup* PlayLayer::showTutorialPopup(const std::string& file, std::function<void()> closed) {
    TutorialPopup* popup = TutorialPopup::layerWithFile(file);
    if (!popup) return nullptr;
    // Closed, it gives the level back as the sign's text does (keys held through it act as held),
    // then tells its opener.
    popup->registerForCallback([closed = std::move(closed)] {
        // The play world is resumed before the opener's callback runs, so that callback already
        // sees the level running.
        if (PlayWorld* play = GameManager::sharedState()->playWorld()) play->resume();
        if (closed) closed();
    });
    popup->show();
    pauseBehindLesson();
    return popup;
}

void PlayLayer::pauseBehindLesson() {
    pauseBGMusic(false);
    onExit();
}

void PlayLayer::loadLessonPicture(const std::string& file) {
    // An empty name is ignored, and each file is loaded at most once.
    if (file.empty() || std::find(lessonPictures_.begin(), lessonPictures_.end(), file) != lessonPictures_.end())
        return;
    // A name is remembered only when loading succeeds, so a failed picture is tried again on the
    // next call.
    if (TutorialPopup::loadPicture(file)) lessonPictures_.push_back(file);
}

void PlayLayer::startDialog(const std::string& dialogGroup, const std::string& startGroup, const std::string& endGroup,
                            const std::string* callGroup) {
    // Nothing happens, and the action button stays, unless the dialog group exists.
    if (!getGroup(dialogGroup)) return;
    if (actionButton_) actionButton_->hideActionButton();
    DialogLayer* dialog = DialogLayer::dialogWithGroup(dialogGroup, startGroup, endGroup, callGroup);
    if (!dialog) return;
    if (parent()) parent()->addChild(dialog, kZDialog);
    dialogActive_ = true;
}

}  // namespace glimward
