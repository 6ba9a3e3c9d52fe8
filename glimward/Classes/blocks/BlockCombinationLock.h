#pragma once
// A column of keys (block type 31, kind 10) hit in order, each by the right element and attack:
// the last correct hit calls the pass group and, 0.6 s later, plays the final animation; the first
// wrong hit between resets calls the fail group, and with resetOnFail a wrong hit starts over.
// A lock without a "combination" has no keys and ignores every hit.
#include <string>
#include <vector>

#include "Block.h"
#include "platform/PlistValue.h"

namespace glimward {

class CombinationLockImage;

class BlockCombinationLock : public Block {
public:
    static constexpr float kKeyHeight = 40;
    static constexpr float kMinViewWidth = 100;

    // Autoreleased.
    static BlockCombinationLock* createCombinationLock(const platform::PlistValue& dict);
    bool initCombinationLock(const platform::PlistValue& dict);
    ~BlockCombinationLock() override;

    // "RB" 0, "RS" 2, "BS" 3, any other token 1.
    static int keyTypeFromString(const std::string& token);
    // The y of key `index` of `count` in a lock `height` high, relative to the lock.
    static float keyY(int index, int count, float height);

    // Always false: a lock never reports a hit as damage taken.
    bool takeDamage(int damage, int hitCode, CGPoint hitPoint);
    void runFinalLockAnimation();
    void resetAllLocks(bool instant);

    void activateObject(int callType) override;
    void deactivateObject(int callType) override;
    void resetObject() override;
    // The size comes from the level.
    void setWidthAndHeight() override {}
    void setPosition(CGPoint position) override;
    CGRect viewBoundingBox() override;

    size_t keyCount() const { return locks_.size(); }
    CombinationLockImage* key(size_t index) const { return index < locks_.size() ? locks_[index] : nullptr; }
    int activeLock() const { return activeLock_; }
    bool hasBeenOpened() const { return hasBeenOpened_; }
    bool failGroupCalled() const { return failGroupCalled_; }

private:
    void callGroup(const std::string& groupID);

    std::vector<CombinationLockImage*> locks_;  // children, retained
    int activeLock_ = 0;
    bool hasBeenOpened_ = false;
    bool failGroupCalled_ = false;
    bool fadeOnComplete_ = false;
    bool resetOnFail_ = false;
    std::string passGroupID_, failGroupID_;
};

}  // namespace glimward
