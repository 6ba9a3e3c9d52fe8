#pragma once
// The icon of one challenge (arrows, double arrows, a numbered circle), drawn by its children; it
// pops up where it is put and flies to its place in the row of icons.
#include "CCSprite.h"

class ChallengeObject;

class ChallengeSprite : public engine::CCSprite {
public:
    static ChallengeSprite* create(ChallengeObject* challenge, const engine::CCPoint& place);
    using engine::CCSprite::init;
    virtual bool init(ChallengeObject* challenge, const engine::CCPoint& place);
    void animateIn();
    const engine::CCPoint& getTargetPosition() const { return targetPosition; }

protected:
    ChallengeSprite() = default;

private:
    // Null when the frame is missing; flipped mirrors it, turned gives it a quarter turn up.
    engine::CCSprite* addIcon(const char* frame, bool flipped, bool turned);
    // The colour-blind row number on icon, offset (in points times the iPad factor) from its centre.
    void addNumber(engine::CCSprite* icon, int row, const engine::CCPoint& offset);

    engine::CCPoint targetPosition;
};
