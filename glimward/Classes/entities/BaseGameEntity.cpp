/*
 * Base of level objects built on CCSpritePlus. It counts and registers each instance with the
 * GameManager, keeps spawn position, sleep and ON state for level resets, and files itself into
 * section lists through the play world. It carries connected children that follow its moves, and
 * scales its frame delta by local and global time warp. Moves go through setPosition, which
 * reports the new box to the play world and repositions children, while setPos reports without
 * moving children. The hit flash moves the object to a flash container and back, restoring its
 * colour.
 */
#include "BaseGameEntity.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "Block.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "actions/CCActionManager.h"
#include "base/CCArray.h"
#include "GameManager.h"
#include "PlayWorld.h"

namespace glimward {

namespace {

constexpr float kRideProbe = 6.0f;  // how far under the rider its carrier is looked for
constexpr float kFlashStep = 0.05f;
const ccColor3B kFlashOn{175, 175, 175};
const ccColor3B kFlashOff{0, 0, 0};

std::string bareClassName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // Falls back to the mangled name when demangling fails, then drops the namespace, so
    // "glimward::Block" becomes "Block".
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    const size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace

std::atomic<int32_t> BaseGameEntity::nextValidID_{0};

// fetch_add returns the value before the increment, so the first entity gets ID 0 and concurrent
// calls still get distinct IDs.
int32_t BaseGameEntity::m_iNextValidID() { return nextValidID_.fetch_add(1); }

bool BaseGameEntity::init() {
    if (!CCSpritePlus::init()) return false;
    addToDisabled_ = false;
    currentSection_ = -1;
    m_iID_ = m_iNextValidID();
    startOpacity_ = 255.0f;
    baseOpacity_ = 255.0f;
    GameManager* game = GameManager::sharedState();
    timeValue_ = game->timeValue();
    setPlayLayer(game->playLayer());
    maxDelta_ = game->global_maxDelta();
    inset_ = 1.0f;
    friction_ = 1.0f;
    myCustomType_ = 0;
    if (!counted_) {  // the frame initialisers run init again on a plain-made entity
        counted_ = true;
        game->setReleasedBlocks(game->releasedBlocks() + 1);
        game->registerObject(this);
    }
    sleeping_ = false;
    inactive_ = false;
    stateChangeCallback_ = false;
    ONState_ = false;
    setGlobalTimeWarpImmune(false);
    setTimeWarpImmune(false);
    activeDrawMode_ = 0;
    return true;
}

BaseGameEntity::~BaseGameEntity() {
    if (counted_) {
        GameManager* game = GameManager::sharedState();
        game->setReleasedBlocks(game->releasedBlocks() - 1);
        game->unregisterObject(this);
    }
    if (connectedChildren_) {
        // Children that outlive this entity move with nothing.
        for (uint32_t i = 0; i < connectedChildren_->count(); ++i) {
            auto* child = static_cast<BaseGameEntity*>(connectedChildren_->objectAtIndex(i));
            // Only children still pointing at this entity are cleared; a child relocked to another
            // parent keeps its pointer.
            if (child->lockParent_ == this) child->lockParent_ = nullptr;
        }
        connectedChildren_->release();
    }
}

void BaseGameEntity::setPlayLayer(PlayLayer* layer) {
    playLayer_ = layer;
    playWorld_ = worldOf(layer);
}

std::string BaseGameEntity::description() const {
    return "Class: " + bareClassName(typeid(*this)) + ", ID:" + std::to_string(m_iID_);
}

// ---- life cycle ----

void BaseGameEntity::pauseObject(int callType) {
    // Section calls only sleep or wake the object. Other call types also switch its ON state,
    // directly rather than through setONState, so no state callback fires.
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
    // With skipReset_ set, the object keeps all its state; fullResetObject lifts this for one
    // pass.
    if (skipReset_) return;
    setPosition(spawnPosition_);
    sleeping_ = defaultSleeping();
    spawnedByTrigger_ = sBT_;
    skipReset_ = defaultSkipReset_;
    // Only an object that starts invisible is made transparent again; others keep their current
    // opacity.
    if (startOpacity_ == 0) setOpacity(0);
    setONState(false);
    deactivateObject(kCallDirect);
    // Connected children reset through fullResetObject, past their own skip flag, unless the level
    // resets them itself.
    resetChildren();
}

void BaseGameEntity::fullResetObject() {
    skipReset_ = false;
    resetObject();
    skipReset_ = defaultSkipReset_;
}

void BaseGameEntity::resetChildren() {
    if (!connectedChildren_) return;
    for (uint32_t i = 0; i < connectedChildren_->count(); ++i) {
        auto* child = static_cast<BaseGameEntity*>(connectedChildren_->objectAtIndex(i));
        if (!child->resetByLevel()) child->fullResetObject();
    }
}

void BaseGameEntity::setDefaultSleeping(bool sleeping) {
    defaultSleeping_ = sleeping;
    setSleeping(defaultSleeping());
}

void BaseGameEntity::setDefaultSkipReset(bool skip) {
    defaultSkipReset_ = skip;
    skipReset_ = skip;
}

void BaseGameEntity::setONState(bool on) {
    if (on == ONState_) return;
    ONState_ = on;
    performStateCallback();
}

void BaseGameEntity::registerForStateChange(BaseGameEntity* controller) {
    stateChangeCallback_ = true;
    stateController_ = controller;
}

void BaseGameEntity::performStateCallback() {
    // Needs both the flag and a controller; the flag alone does nothing.
    if (stateChangeCallback_ && stateController_) stateController_->stateChanged();
}

// ---- sections ----

namespace {

// Sought from both ends at once: an object leaves a section list either soon after it came (near
// the end) or in about the order the objects came (near the front). An object is in a list once.
void removeFromSectionList(CCArray* list, const BaseGameEntity* object) {
    // Example with four entries: it compares 0, 3, 1, 2 and stops, so each entry is checked once.
    for (uint32_t front = 0, back = list->count(); front < back;) {
        if (list->objectAtIndex(front) == object) {
            list->removeObjectAtIndex(front);
            return;
        }
        if (list->objectAtIndex(--back) == object) {
            list->removeObjectAtIndex(back);
            return;
        }
        ++front;
    }
}

}  // namespace

void BaseGameEntity::leaveSection() {
    CCArray* list = activeSectionContainer_;
    const int32_t number = currentSection_;
    // Cleared before the removal, so the entity reads as sectionless even if the notification
    // calls back into it.
    activeSectionContainer_ = nullptr;
    currentSection_ = -1;
    if (!list) return;
    retain();  // leaving the list may drop the last other owner
    removeFromSectionList(list, this);
    if (playWorld_) playWorld_->sectionListChanged(number);
    release();
}

void BaseGameEntity::addToSection(CCArray* section, int number, bool activate) {
    // The same number returns at once, even if a different list is passed.
    if (number == currentSection_) return;
    retain();  // leaving the old list may drop the last other owner
    if (activeSectionContainer_) {
        removeFromSectionList(activeSectionContainer_, this);
        if (playWorld_) playWorld_->sectionListChanged(currentSection_);
    }
    activeSectionContainer_ = section;
    if (section) section->addObject(this);
    currentSection_ = number;
    if (section && playWorld_) playWorld_->sectionListChanged(number);
    if (activate) {
        // Without a play world every section counts as active, and only a change of activation
        // calls activate or deactivate.
        const bool active = !playWorld_ || playWorld_->isSectionActive(number);
        if (active && !activated_) {
            activateObject(kCallSection);
        } else if (!active && activated_) {
            deactivateObject(kCallSection);
        }
    }
    release();
}

bool BaseGameEntity::shouldUpdate(int32_t kind) {
    return kind == kEntityBlock || kind == kEntityHitRect || kind == kEntitySwitch || kind == kEntityDestructible;
}

// ---- geometry ----

void BaseGameEntity::setWidthAndHeight() {
    const CGRect texture = textureRect();
    spriteWidth_ = texture.size.width * scaleX() * inset_;
    // Example: a 32 by 16 texture at scale 2 with inset 1 gives 64 by 32.
    spriteHeight_ = texture.size.height * scaleY() * inset_;
    setBaseWidthAndHeight();
    boxChanged();
}

void BaseGameEntity::setBaseWidthAndHeight() {
    baseSpriteWidth_ = spriteWidth_;
    // These base sizes include the scale in force when setWidthAndHeight ran: from a 32-wide
    // texture at scale 2 the base is 64, and setScale(2) then makes the width 128.
    baseSpriteHeight_ = spriteHeight_;
}

CGRect BaseGameEntity::rect() {
    const CGPoint p = position();
    // Centred on the position, with no regard to the anchor point.
    return CGRectMake(p.x - spriteWidth_ / 2, p.y - spriteHeight_ / 2, spriteWidth_, spriteHeight_);
}

void BaseGameEntity::setScale(float scale) {
    spriteWidth_ = scale * baseSpriteWidth_;
    spriteHeight_ = scale * baseSpriteHeight_;
    CCSpritePlus::setScale(scale);
    boxChanged();
}

void BaseGameEntity::setScaleX(float scaleX) {
    spriteWidth_ = scaleX * baseSpriteWidth_;
    CCSpritePlus::setScaleX(scaleX);
    boxChanged();
}

void BaseGameEntity::setScaleY(float scaleY) {
    spriteHeight_ = scaleY * baseSpriteHeight_;
    CCSpritePlus::setScaleY(scaleY);
    boxChanged();
}

void BaseGameEntity::setStartPosition(CGPoint position) {
    spawnPosition_ = position;
    setPosition(position);
}

void BaseGameEntity::setPosition(CGPoint position) {
    CCSpritePlus::setPosition(position);
    boxChanged();
    updateChildren();
}

void BaseGameEntity::setPos(CGPoint position) {
    // Unlike setPosition, connected children stay where they are.
    CCSpritePlus::setPosition(position);
    boxChanged();
}

void BaseGameEntity::boxChanged() {
    if (playWorld_) playWorld_->sectionObjectMoved(this);
}

void BaseGameEntity::setRotation(float rotation) {
    CCSpritePlus::setRotation(rotation);
    updateChildren();
}

// True when the bottom edge is below y.
bool BaseGameEntity::willCollideWithGround(float y) { return position().y - rect().size.height / 2 < y; }

bool BaseGameEntity::collideWithGround(float frameDelta, float y, bool flag, BaseGameEntity* ground) {
    if (!willCollideWithGround(y)) return false;
    // Example: at y 10 with height 8 and ground at 12, the bottom at 6 is below, so the object
    // moves to 16 and rests on the ground.
    setPosition(CGPointMake(position().x, y + rect().size.height / 2));
    lockedToY_ = false;
    // Friction comes only from Block grounds; other grounds leave the last value.
    if (auto* block = dynamic_cast<Block*>(ground)) friction_ = block->blockFriction();
    hitGround();
    return true;
}

// ---- riding ----

void BaseGameEntity::applySticky() {
    Block* block = baseParentBlock_;
    if (!block) {
        lockedToY_ = false;
        return;
    }
    CGRect probe = rect();
    probe.origin.y -= kRideProbe;
    // Looks 6 units below the rider, so a carrier that dropped slightly still counts; a sleeping
    // block never carries.
    if (!block->sleeping() && CGRectIntersectsRect(probe, block->rect())) {
        // The block's x movement since the last call, none after a side hit. Example: a block that
        // moved from 100 to 104, with friction 0.5, shifts the rider by 2.
        const float dx = hitSide_ ? 0 : block->position().x - lastBlockX_;
        // Rests the rider's bottom on the block's top.
        setPosition(CGPointMake(position().x + dx * friction_,
                                block->position().y + block->rect().size.height / 2 + rect().size.height / 2));
        lastBlockX_ = block->position().x;
        hitGround();
        return;
    }
    // No overlap: the block is told and the ride ends.
    breakSticky();
}

void BaseGameEntity::breakSticky() {
    if (baseParentBlock_) baseParentBlock_->stickyBroke();
    baseParentBlock_ = nullptr;
    lockedToY_ = false;
}

// ---- connected children ----

void BaseGameEntity::addToConnectedChildren(BaseGameEntity* child) {
    if (!child) return;
    isParent_ = true;
    if (!connectedChildren_) {
        connectedChildren_ = new CCArray();
        connectedChildren_->initWithCapacity(0);
    }
    connectedChildren_->addObject(child);
    // Each child records its lock parent so that the destructor can clear it.
    child->lockParent_ = this;
}

void BaseGameEntity::updateChildren() {
    if (!isParent_ || !connectedChildren_) return;
    // By index, re-reading the count: a re-filed child may change the lists it sits in.
    for (uint32_t i = 0; i < connectedChildren_->count(); ++i)
        placeChild(static_cast<BaseGameEntity*>(connectedChildren_->objectAtIndex(i)));
}

void BaseGameEntity::placeChild(BaseGameEntity* child) {
    if (child->useRelativePos()) {
        const CGSize size = contentSize();
        // Relative children sit at this sprite's content centre plus their offset, carried through
        // world space into the child's own parent; a child with no parent goes to the origin.
        const CGPoint local = CGPointMake(size.width / 2 + child->offX(), size.height / 2 + child->offY());
        const CGPoint world = convertToWorldSpace(local);
        child->setPosition(child->parent() ? child->parent()->convertToNodeSpace(world) : CGPointZero);
        // Example: this entity at 30 with default 0 and a child defaulting to 90 turns the child
        // to 120.
        if (!child->lockRotation()) child->setRotation(rotation() - defaultRotation_ + child->defaultRotation());
    } else {
        const CGPoint p = position();
        child->setPosition(CGPointMake(p.x + child->offX(), p.y + child->offY()));
    }
    // Each move re-files block-like children into their new section.
    if (shouldUpdate(child->myType()) && playWorld_) playWorld_->addToSection(child, true);
}

// ---- time ----

float BaseGameEntity::getDeltaValue(float seconds) const {
    float delta = seconds * timeValue_;
    // Example: 0.1 s at time value 1 with maxDelta 0.05 gives 0.05; a warp of 0.5 and a global
    // warp of 1 make it 0.025.
    if (delta > maxDelta_) delta = maxDelta_;
    if (!timeWarpImmune()) delta *= timeWarpValue();
    if (!globalTimeWarpImmune()) delta *= globalTimeWarp();
    return delta;
}

void BaseGameEntity::applyTimeWarp(float value, float duration) {
    // A pending return from an earlier warp is dropped, so only the latest warp's timer counts.
    stopActionByTag(kTagTimeWarpReset);
    if (value != timeWarpValue()) updateActionTimeWarp(value);
    setTimeWarpValue(value);
    // No return is scheduled for a zero duration or a warp of 1; the value then stays until it is
    // changed.
    if (duration == 0 || value == 1.0f) return;
    // Straight to the action manager: actions made there ignore every warp, so the return comes
    // after `duration` real seconds.
    CCFiniteTimeAction* back = CCSequence::actionOne(
        CCDelayTime::actionWithDuration(duration), CCCallFunc::actionWithTarget(this, &BaseGameEntity::callTimeWarpReset));
    back->setTag(kTagTimeWarpReset);
    // Added paused while the node is not running.
    CCActionManager::sharedManager()->addAction(back, this, !isRunning());
}

void BaseGameEntity::updateTimeWarp(float value) {
    setTimeWarpValue(value);
    updateActionTimeWarp(value);
}

// ---- display ----

void BaseGameEntity::setParentContainer(CCNode* container) {
    parentContainer_ = container;
    // Sets both the current and the normal container; the flash swaps only the current one.
    parentContainerNormal_ = container;
}

void BaseGameEntity::addToParent() {
    if (addedToParent_ || !parentContainer_) return;
    parentContainer_->addChild(this, objectZ_);
    addedToParent_ = true;
}

void BaseGameEntity::removeFromParent() {
    if (!addedToParent_) return;
    addedToParent_ = false;
    // Removed without cleanup, so its actions and schedules are not cleaned up.
    if (parent()) parent()->removeChild(this, false);
}

void BaseGameEntity::setBaseOpacity(float opacity) {
    // The sprite gets whole opacity, so 127.9 becomes 127, while baseOpacity_ keeps the fraction.
    setOpacity(static_cast<uint8_t>(opacity));
    baseOpacity_ = opacity;
}

void BaseGameEntity::tintObject(uint32_t color) {
    // Low byte is red, then green, then blue: 0x00FF8040 gives red 0x40, green 0x80, blue 0xFF.
    objectColor_ = ccc3(color & 0xff, (color >> 8) & 0xff, (color >> 16) & 0xff);
    setColor(objectColor_);
}

void BaseGameEntity::activateFlashValue() { setColor(kFlashOn); }

void BaseGameEntity::deactivateFlashValue() { setColor(kFlashOff); }

void BaseGameEntity::playFlashEffect() {
    moveToFlashParent();
    // Restarting drops a flash in progress, which then never calls flashEffectFinished.
    stopActionByTag(kTagHitFlash);
    activateFlashValue();
    auto flash = [this] {
        return CCSequence::actions(CCCallFunc::actionWithTarget(this, &BaseGameEntity::activateFlashValue),
                                   CCDelayTime::actionWithDuration(kFlashStep),
                                   CCCallFunc::actionWithTarget(this, &BaseGameEntity::deactivateFlashValue));
    };
    // On, 0.05 s, off, 0.05 s, on, 0.05 s, off, then back to the normal container: 0.15 s in all.
    CCFiniteTimeAction* sequence =
        CCSequence::actions(flash(), CCDelayTime::actionWithDuration(kFlashStep), flash(),
                            CCCallFunc::actionWithTarget(this, &BaseGameEntity::flashEffectFinished));
    sequence->setTag(kTagHitFlash);
    CCActionManager::sharedManager()->addAction(sequence, this, !isRunning());
}

void BaseGameEntity::flashEffectFinished() { moveToNormalParent(); }

void BaseGameEntity::moveToFlashParent() {
    setAddDrawMode(true);
    if (!parentContainerFlash_ && playWorld_) parentContainerFlash_ = playWorld_->actionLayer();
    // A flash restarted midway returns here, so savedColor_ is not overwritten with the flash
    // colour.
    if (activeDrawMode_ == 1) return;
    activeDrawMode_ = 1;
    // Saved for every object, so the flash always ends with the object's own colour.
    savedColor_ = color();
    if (!parentContainerFlash_ || parentContainerFlash_ == parentContainerNormal_) return;
    savedZOrder_ = zOrder();
    parentContainer_ = parentContainerFlash_;
    if (parent() && parent() != parentContainerFlash_) {
        // Drawn one above the normal container's z, or at the object's own z without one.
        const int z = parentContainerNormal_ ? parentContainerNormal_->zOrder() + 1 : zOrder();
        // Held while it moves, since leaving the old parent may drop its last owner.
        retain();
        parent()->removeChild(this, false);
        parentContainerFlash_->addChild(this, z);
        release();
    }
}

void BaseGameEntity::moveToNormalParent() {
    setAddDrawMode(false);
    if (activeDrawMode_ == 1) setColor(savedColor_);
    // Without a container the draw mode stays 1, though the colour has already been restored.
    if (!parentContainer_) return;
    activeDrawMode_ = 0;
    if (!parentContainerFlash_ || parentContainerFlash_ == parentContainerNormal_) return;
    parentContainer_ = parentContainerNormal_;
    if (parent() && parent() != parentContainerNormal_ && parentContainerNormal_) {
        retain();
        parent()->removeChild(this, false);
        parentContainerNormal_->addChild(this, savedZOrder_);
        release();
    }
}

// ---- saves ----

void BaseGameEntity::saveObject() {
    // A p_uID_ of 0 marks an object that is never saved or loaded.
    if (p_uID_ != 0) GameManager::sharedState()->registerLevelObject(p_uID_);
}

void BaseGameEntity::tryLoadObject() {
    if (p_uID_ != 0 && GameManager::sharedState()->isLevelObjectRegistered(p_uID_)) loadObject();
}

}  // namespace glimward
