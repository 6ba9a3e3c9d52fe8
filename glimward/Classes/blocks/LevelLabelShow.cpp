#include "LevelLabelShow.h"

#include "CCActionEase.h"
#include "CCActionInstant.h"
#include "CCActionInterval.h"
#include "CCLabelBMFont.h"

namespace glimward {

namespace {

constexpr float kStepSeconds = 0.6f;
constexpr float kRise = 100.0f;
constexpr float kEaseRate = 2.0f;

}  // namespace

void showLevelLabel(CCNode* layer, const std::string& text, CGPoint position, int z) {
    if (!layer) return;
    CCLabelBMFont* label = CCLabelBMFont::labelWithString(text, "goldFont.fnt");
    if (!label) return;
    label->setScale(0.01f);
    label->setPosition(position);
    layer->addChild(label, z);
    auto* rise = CCEaseExponentialInOut::actionWithAction(CCSpawn::actionOne(
        CCScaleTo::actionWithDuration(kStepSeconds, 1.0f), CCMoveBy::actionWithDuration(kStepSeconds, CGPointMake(0, kRise))));
    auto* fade = CCEaseInOut::actionWithAction(
        CCSpawn::actionOne(CCFadeOut::actionWithDuration(kStepSeconds), CCScaleTo::actionWithDuration(kStepSeconds, 0.8f)),
        kEaseRate);
    label->runAction(CCSequence::actions(rise, CCDelayTime::actionWithDuration(kStepSeconds),
                                         CCDelayTime::actionWithDuration(0.3f), fade,
                                         CCDelayTime::actionWithDuration(kStepSeconds),
                                         CCCallBlock::actionWithBlock([label] { label->removeFromParentAndCleanup(true); })));
}

}  // namespace glimward
