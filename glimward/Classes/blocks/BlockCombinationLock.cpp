/*
 * Builds a lock from a level dictionary. The combination string becomes one retained key image per
 * token, stacked in a column. takeDamage walks the keys, with activeLock_ as the index of the next
 * key to hit. A correct hit advances the index; after the last key, the lock sleeps, calls its
 * pass group and schedules the final animation. A wrong hit calls the fail group once per reset
 * and, with resetOnFail, rewinds every key. resetObject undoes all of this unless the skip-reset
 * flag is set.
 */
#include "BlockCombinationLock.h"

#include <algorithm>

#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "textures/CCTextureCache.h"
#include "CombinationLockImage.h"
#include "LevelValues.h"
#include "PlayWorld.h"
#include "base/ccCreate.h"
#include "platform/Log.h"

namespace glimward {

namespace {

constexpr float kFinalDelay = 0.6f;

}  // namespace

BlockCombinationLock* BlockCombinationLock::createCombinationLock(const platform::PlistValue& dict) {
    auto* lock = new BlockCombinationLock();
    return ccAutoreleased(lock, lock->initCombinationLock(dict));
}

BlockCombinationLock::~BlockCombinationLock() {
    for (CombinationLockImage* key : locks_) key->release();
}

int BlockCombinationLock::keyTypeFromString(const std::string& token) {
    if (token == "RB") return kKeyFireCircle;
    if (token == "RS") return kKeyFireSword;
    if (token == "BS") return kKeyFrostSword;
    return kKeyFrostCircle;
}

float BlockCombinationLock::keyY(int index, int count, float height) {
    // Spreads the keys evenly over the height. For height 200 and 3 keys, step is (200 − 120) / 2
    // + 40 = 80, giving y 80, 0 and −80. With one key the max keeps the divisor at 1, and the key
    // sits at height / 2 − 20.
    const float step = (height - kKeyHeight * count) / std::max(count - 1, 1) + kKeyHeight;
    return height / 2 - kKeyHeight / 2 - index * step;
}

bool BlockCombinationLock::initCombinationLock(const platform::PlistValue& dict) {
    if (!init()) return false;
    // The keys' sheet texture with an empty rectangle: the lock itself draws nothing.
    const std::string sheet = levelString(dict, "spriteSheet");
    // With no sheet name there is no texture; the empty rectangle still keeps the lock from
    // drawing anything.
    CCTexture2D* texture = sheet.empty() ? nullptr : CCTextureCache::sharedTextureCache()->addImage(sheet + ".pvr.ccz");
    if (texture) setTexture(texture);
    setTextureRect(CGRectZero);
    baseBlockSetup();
    setType(kBlockCombinationLock);
    setMyType(kEntityDestructible);
    const CGPoint size = levelPoint(dict, "size");
    setSpriteWidth(size.x);
    setSpriteHeight(size.y);
    setBaseWidthAndHeight();
    fadeOnComplete_ = levelBool(dict, "fadeOnComplete");
    resetOnFail_ = levelBool(dict, "resetOnFail");
    passGroupID_ = levelString(dict, "passGroupID");
    failGroupID_ = levelString(dict, "failGroupID");
    // Tokens are separated by single spaces; empty ones (doubled or trailing spaces) name no key.
    const std::string combination = levelString(dict, "combination");
    std::vector<int> types;
    // For "RB  BS " the loop yields RB and BS. The empty tokens from the doubled space and the
    // trailing one are skipped, and once start steps past the end the loop stops.
    for (size_t start = 0; start <= combination.size();) {
        size_t end = combination.find(' ', start);
        if (end == std::string::npos) end = combination.size();
        if (end > start) types.push_back(keyTypeFromString(combination.substr(start, end - start)));
        start = end + 1;
    }
    if (types.empty()) platform::logLine("BlockCombinationLock: no \"combination\"; the lock has no keys");
    const int count = static_cast<int>(types.size());
    for (int i = 0; i < count; ++i) {
        CombinationLockImage* key = CombinationLockImage::createCombinationLockImageFromType(types[i]);
        // A key that fails to build is left out, so the combination gets shorter rather than
        // holding a null.
        if (!key) continue;
        key->retain();
        addChild(key);
        key->setPosition(CGPointMake(0, keyY(i, count, size.y)));
        locks_.push_back(key);
    }
    setStartPosition(levelPoint(dict, "position"));
    return true;
}

void BlockCombinationLock::callGroup(const std::string& groupID) {
    if (playWorld()) playWorld()->activateGroupID(groupID, kGroupActivate, true, false, kCallDirect);
}

bool BlockCombinationLock::takeDamage(int damage, int hitCode, CGPoint hitPoint) {
    // Hits after opening, or on a lock with no keys, are ignored.
    if (hasBeenOpened_ || activeLock_ >= static_cast<int>(locks_.size())) return false;
    CombinationLockImage* key = locks_[static_cast<size_t>(activeLock_)];
    if (key->testKey(hitCode)) {
        // A correct hit that is not on the last key just advances.
        if (++activeLock_ < static_cast<int>(locks_.size())) return false;
        // Sleeping and hasBeenOpened_ stop later hits from counting.
        setSleeping(true);
        hasBeenOpened_ = true;
        callGroup(passGroupID_);
        runAction(CCSequence::actionOne(CCDelayTime::actionWithDuration(kFinalDelay),
                                        CCCallFunc::actionWithTarget(this, &BlockCombinationLock::runFinalLockAnimation)));
        return false;
    }
    // failGroupCalled_ is cleared only by a reset that is not skipped.
    if (!failGroupCalled_) {
        failGroupCalled_ = true;
        callGroup(failGroupID_);
    }
    // A rewind here is animated, while resetObject rewinds instantly.
    if (resetOnFail_) resetAllLocks(false);
    return false;
}

void BlockCombinationLock::runFinalLockAnimation() {
    for (CombinationLockImage* key : locks_) key->runFinalAnimation(fadeOnComplete_);
}

void BlockCombinationLock::resetAllLocks(bool instant) {
    for (CombinationLockImage* key : locks_) key->resetLockInstant(instant);
    activeLock_ = 0;
}

void BlockCombinationLock::activateObject(int callType) {
    // A sleeping lock, such as an opened one, is not registered, so it takes no hits.
    if (!sleeping()) {
        if (playWorld()) playWorld()->registerForCollision(this);
        for (CombinationLockImage* key : locks_) key->showParticles();
    }
    Block::activateObject(callType);
}

void BlockCombinationLock::deactivateObject(int callType) {
    if (playWorld()) playWorld()->unregisterFromCollision(this);
    for (CombinationLockImage* key : locks_) key->hideParticles();
    Block::deactivateObject(callType);
}

void BlockCombinationLock::resetObject() {
    if (!skipReset()) {
        resetAllLocks(true);
        hasBeenOpened_ = false;
        failGroupCalled_ = false;
    }
    Block::resetObject();
}

void BlockCombinationLock::setPosition(CGPoint position) {
    Block::setPosition(position);
    // The keys' particles live in the play layer and follow the lock.
    for (CombinationLockImage* key : locks_) key->setPosition(key->position());
}

CGRect BlockCombinationLock::viewBoundingBox() {
    // Keeps a narrow lock counted as on screen: a 40-wide lock gets a 100-wide box centred on it.
    const float width = std::max(spriteWidth(), kMinViewWidth);
    return CGRectMake(position().x - width / 2, position().y - spriteHeight() / 2, width, spriteHeight());
}

}  // namespace glimward
