#pragma once
// Marks a spot with a bobbing exclamation mark; while the hero stands in it the play layer shows the
// text of its group (the first member of callGroupID) in the info-text panel, and fades it when he
// walks out. Repeatable and without cooldown; the mark goes for good after the first show.
#include "Trigger.h"

namespace glimward {

class CCSprite;

class TriggerInfoText : public Trigger {
public:
    // Autoreleased; block type 18, repeatable.
    static TriggerInfoText* createInfoTextWGroup(const std::string& textGroupID);
    bool initInfoTextWGroup(const std::string& textGroupID);

    // The mark in the action layer on the top edge of the box, bobbing, paused and hidden.
    void setupExklamationMark();
    // The base rule, then the mark shows and bobs.
    void activateObject(int callType) override;
    // The mark hides, and stops bobbing unless it is fading out.
    void deactivateObject(int callType) override;
    // The first time the mark fades out; then the text fades in with the trigger sound.
    void activateTrigger() override;
    void fadeOutExklamationMark();

    CCSprite* exklamationMark() const { return exklamationMark_; }
    bool firstActivate() const { return firstActivate_; }

private:
    CCSprite* exklamationMark_ = nullptr;  // a child of the action layer
    bool firstActivate_ = false;
    bool fading_ = false;
};

}  // namespace glimward
