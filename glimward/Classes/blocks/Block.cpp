#include "Block.h"

#include "CCSpriteFrameCache.h"
#include "ccCreate.h"
#include "platform/Log.h"

namespace glimward {

Block* Block::blockWithTexture(const std::string& frameName) {
    CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frameName);
    if (!frame) {
        platform::logLine("Block: no sprite frame \"" + frameName + "\"");
        return nullptr;
    }
    Block* block = new Block();
    if (!block->initWithSpriteFrame(frame)) return ccAutoreleased(block, false);
    block->setSpriteWidth(block->contentSize().width);
    block->setSpriteHeight(block->contentSize().height);
    return ccAutoreleased(block, true);
}

Block* Block::node() {
    Block* block = new Block();
    return ccAutoreleased(block, block->init());
}

bool Block::init() { return CCSprite::init(); }

CGRect Block::rect() {
    if (!rotated_) return BaseGameEntity::rect();
    const CGPoint p = position();
    return CGRectMake(p.x - spriteHeight() / 2, p.y - spriteWidth() / 2, spriteHeight(), spriteWidth());
}

void Block::activateObject(int callType) {
    setActivated(true);
    setVisible(true);
}

void Block::deactivateObject(int callType) {
    setActivated(false);
    CCSprite::setVisible(false);
}

}  // namespace glimward
