#include "MovingBlock.h"

#include "PlayLayer.h"
#include "base/ccCreate.h"

namespace glimward {

MovingBlock* MovingBlock::blockWithTexture(const std::string& frameName) {
    auto* block = new MovingBlock();
    return ccAutoreleased(block, block->initWithSpriteFrameName(frameName));
}

void MovingBlock::setCustomVariables() {
    setM_pID(-1);
    BlockWithAction::setCustomVariables();
}

void MovingBlock::activateObject(int callType) {
    if (!animated() || !startAnimation()) setVisible(true);
    if (playLayer()) playLayer()->addMovableBlock(this);
    BlockWithAction::activateObject(callType);
}

void MovingBlock::deactivateObject(int callType) {
    if (playLayer()) playLayer()->removeMovableBlock(this);
    BlockWithAction::deactivateObject(callType);
}

void MovingBlock::startAction() {
    if (myAction()) {
        runAction(myAction());
        scheduleUpdate();
    }
    BlockWithAction::startAction();
}

void MovingBlock::update(float dt) {
    if (playLayer()) playLayer()->addToSection(this, true);
    setLastYPos(position().y);
    if (activated()) setVisible(true);
}

void MovingBlock::resetObject() {
    if (skipReset()) return;
    if (playLayer()) playLayer()->removeMovableBlock(this);
    fullReset();
}

}  // namespace glimward
