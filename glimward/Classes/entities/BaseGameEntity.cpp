#include "BaseGameEntity.h"

namespace glimward {

BaseGameEntity::~BaseGameEntity() {
    if (connectedChildren_) connectedChildren_->release();
}

void BaseGameEntity::setStartPosition(CGPoint position) {
    spawnPosition_ = position;
    setPosition(position);
}

CGRect BaseGameEntity::rect() {
    const CGPoint p = position();
    return CGRectMake(p.x - spriteWidth_ / 2, p.y - spriteHeight_ / 2, spriteWidth_, spriteHeight_);
}

void BaseGameEntity::setDefaultSleeping(bool sleeping) {
    defaultSleeping_ = sleeping;
    sleeping_ = sleeping;
}

void BaseGameEntity::setDefaultSkipReset(bool skip) {
    defaultSkipReset_ = skip;
    skipReset_ = skip;
}

void BaseGameEntity::pauseObject(int callType) {
    if (callType != kCallSection) ONState_ = false;
    sleeping_ = true;
    deactivateObject(callType);
}

void BaseGameEntity::resumeObject(int callType) {
    if (callType != kCallSection) ONState_ = true;
    sleeping_ = false;
    activateObject(callType);
}

void BaseGameEntity::resetObject() {
    if (skipReset_) return;
    setPosition(spawnPosition_);
    sleeping_ = defaultSleeping_;
    skipReset_ = defaultSkipReset_;
    ONState_ = false;
    deactivateObject(kCallDirect);
    if (!connectedChildren_) return;
    for (uint32_t i = 0; i < connectedChildren_->count(); ++i)
        static_cast<BaseGameEntity*>(connectedChildren_->objectAtIndex(i))->resetObject();
}

void BaseGameEntity::fullResetObject() {
    skipReset_ = false;
    resetObject();
    skipReset_ = defaultSkipReset_;
}

void BaseGameEntity::addToSection(CCArray* section, int number, bool activate) {
    if (number == currentSection_) return;
    retain();  // leaving the old list may drop the last other owner
    if (section_) section_->removeObject(this);
    section_ = section;
    if (section_) section_->addObject(this);
    currentSection_ = number;
    if (activate && !activated_) activateObject(kCallSection);
    release();
}

void BaseGameEntity::addToConnectedChildren(BaseGameEntity* child) {
    if (!connectedChildren_) {
        connectedChildren_ = new CCArray();
        connectedChildren_->init();
    }
    connectedChildren_->addObject(child);
}

}  // namespace glimward
