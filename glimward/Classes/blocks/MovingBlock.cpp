/*
 * Keeps a path-moved block in the play world's list of moving blocks while it is active.
 * Activation adds it and deactivation and reset remove it. Its action moves it, and each frame's
 * update files it again in its section and records its height.
 */
#include "MovingBlock.h"

#include "PlayWorld.h"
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
    // setVisible is skipped only when the block is animated and startAnimation succeeds; otherwise
    // the block is shown directly.
    if (!animated() || !startAnimation()) setVisible(true);
    if (playWorld()) playWorld()->addMovableBlock(this);
    BlockWithAction::activateObject(callType);
}

void MovingBlock::deactivateObject(int callType) {
    if (playWorld()) playWorld()->removeMovableBlock(this);
    BlockWithAction::deactivateObject(callType);
}

void MovingBlock::startAction() {
    if (myAction()) {
        runAction(myAction());
        // The per-frame update is scheduled only when there is an action to move the block.
        scheduleUpdate();
    }
    BlockWithAction::startAction();
}

void MovingBlock::update(float dt) {
    if (playWorld()) playWorld()->addToSection(this, true);
    setLastYPos(position().y);
    if (activated()) setVisible(true);
}

void MovingBlock::resetObject() {
    if (skipReset()) return;
    // Leaves the moving-block list before the full reset.
    if (playWorld()) playWorld()->removeMovableBlock(this);
    fullReset();
}

}  // namespace glimward
