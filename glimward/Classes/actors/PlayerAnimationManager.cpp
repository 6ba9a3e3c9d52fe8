/*
 * Builds and plays the player's body-sprite animations. One shared instance loads, for each of the
 * Frost and Fire stances, actions or single frames from the sprite-frame cache into tables keyed
 * "<stance>_<name>", with one priority number per name, where lower wins. Requests go through
 * runAnimation: a name whose number is no higher than the active one's starts at once and pushes
 * the active one into the queue; any other name only waits in the queue. Timed animations end by
 * calling runQueuedAnimation or the melee-combo check on the player, which start the queued name
 * or fall back to run, idle1 or jump_fall. The CCAnimateExtra actions are also kept by name, so
 * their frame offset, skip flag and current frame can be set or read.
 */
#include "PlayerAnimationManager.h"

#include <cstdio>
#include <mutex>
#include <sstream>
#include <vector>

#include "CCAnimateExtra.h"
#include "sprites/CCAnimation.h"
#include "base/CCArray.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "actions/CCAnimate.h"
#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteFrameCache.h"
#include "CCSpritePlus.h"
#include "Player.h"
#include "base/ccCreate.h"
#include "platform/Log.h"

namespace glimward {

namespace {

// Set by instance() and cleared by purgeInstance() or the destructor, always under sharedLock().
PlayerAnimationManager* sharedManager = nullptr;
// A function-local static, so the mutex exists before any caller uses it.
std::mutex& sharedLock() {
    static std::mutex m;
    return m;
}

using EndCall = void (PlayerAnimationManager::*)();

// "%@_Run_Anim_%03d.png" with the stance and the number.
std::string frameName(const std::string& stance, const std::string& pattern, int number) {
    // Zero-padded to three digits: stance "Frost", pattern "Run_Anim_%03d.png" and 7 give
    // "Frost_Run_Anim_007.png".
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d", number);
    std::string name = pattern;
    // Only the first "%03d" is replaced; a pattern without it is used unchanged for every number.
    const size_t at = name.find("%03d");
    if (at != std::string::npos) name.replace(at, 4, digits);
    return stance + "_" + name;
}

// Frames in the order of the string ("1 1 2 3"): a repeated number holds that frame one step more.
CCArray* framesInOrder(const std::string& stance, const std::string& pattern, const std::vector<int>& numbers,
                       int* missing) {
    // A missing frame is skipped, so the list can come out shorter than the numbers, or empty.
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    CCArray* frames = CCArray::arrayWithCapacity(static_cast<uint32_t>(numbers.size()));
    for (int number : numbers) {
        if (CCSpriteFrame* frame = cache->spriteFrameByName(frameName(stance, pattern, number))) {
            frames->addObject(frame);
        } else {
            ++*missing;
        }
    }
    return frames;
}

// Inclusive at both ends: range(1, 8) gives eight numbers, and from > to gives none.
std::vector<int> range(int from, int to) {
    std::vector<int> numbers;
    for (int i = from; i <= to; ++i) numbers.push_back(i);
    return numbers;
}

// Whitespace-separated integers; reading stops at the first token that is not a number.
std::vector<int> order(const char* text) {
    std::vector<int> numbers;
    std::istringstream in(text);
    for (int n; in >> n;) numbers.push_back(n);
    return numbers;
}

// Empty frame lists make no animation (the sheet lacks them; the table skips the name).
CCAnimation* animationOf(CCArray* frames, float delay) {
    return frames->count() ? CCAnimation::animationWithFrames(frames, delay) : nullptr;
}

// Missing frames of the stance being loaded; initAnim resets it, and framesInOrder and its frame
// lookup add to it.
int missingFrames = 0;

}  // namespace

// Creation and init() both run under the lock, so concurrent first calls build one manager.
PlayerAnimationManager* PlayerAnimationManager::instance() {
    std::lock_guard<std::mutex> guard(sharedLock());
    if (!sharedManager) {
        auto* manager = new PlayerAnimationManager();
        manager->init();
        sharedManager = manager;
    }
    return sharedManager;
}

// The pointer is taken and cleared under the lock but released after it, because the destructor
// takes the same non-recursive mutex.
void PlayerAnimationManager::purgeInstance() {
    PlayerAnimationManager* manager;
    {
        std::lock_guard<std::mutex> guard(sharedLock());
        manager = sharedManager;
        sharedManager = nullptr;
    }
    if (!manager) return;
    // The stored actions call back into the manager and so retain it: let go of them first.
    manager->clearTables();
    manager->release();
}

bool PlayerAnimationManager::init() {
    if (!CCNode::init()) return false;
    // Gives the empty-queue marker the lowest priority, so any known name can replace it in the
    // queue.
    animationPrio_[kNotUsed] = 99;
    initAnim("Frost");
    initAnim("Fire");
    return true;
}

// Both purgeInstance and the destructor call this; after the first call the maps are empty, so no
// entry is released twice.
void PlayerAnimationManager::clearTables() {
    for (auto& entry : animationContainer_) entry.second->release();
    for (auto& entry : animateContainer_) entry.second->release();
    animationContainer_.clear();
    animateContainer_.clear();
}

PlayerAnimationManager::~PlayerAnimationManager() {
    clearTables();
    // Clears the shared pointer only while it still names this manager.
    std::lock_guard<std::mutex> guard(sharedLock());
    if (sharedManager == this) sharedManager = nullptr;
}

// The priority is stored per name, not per stance, so the Fire load overwrites the Frost value
// with the same number.
void PlayerAnimationManager::storeAnimation(NSObject* animation, const std::string& name, const std::string& stance,
                                            int prio) {
    animationPrio_[name] = prio;
    // A missing animation keeps its priority but gets no table entry, so executeAnimation leaves
    // the sprite without an action.
    if (!animation) return;
    animation->retain();
    // Replacing an entry releases the previous value, so reloading a stance does not keep two.
    NSObject*& slot = animationContainer_[stance + "_" + name];
    if (slot) slot->release();
    slot = animation;
}

// Builds a one-shot animation from a frame order string and ends it with the given end call; the
// CCAnimateExtra is also kept in animateContainer_ for offset, skip and frame queries.
void PlayerAnimationManager::storeExtended(const std::string& stance, const std::string& name,
                                           const std::string& pattern, const char* frameOrder, float delay, int prio,
                                           EndCall end) {
    CCAnimation* animation = animationOf(framesInOrder(stance, pattern, order(frameOrder), &missingFrames), delay);
    if (!animation) {
        storeAnimation(nullptr, name, stance, prio);
        return;
    }
    CCAnimateExtra* extra = CCAnimateExtra::actionWithAnimation(animation, false);
    // The end call is set on the CCAnimateExtra and also follows it in the stored sequence.
    extra->setFunctionToCall(CCCallFunc::actionWithTarget(this, end));
    storeAnimation(CCSequence::actionOne(extra, CCCallFunc::actionWithTarget(this, end)), name, stance, prio);
    extra->retain();
    CCAnimateExtra*& slot = animateContainer_[stance + "_" + name];
    if (slot) slot->release();
    slot = extra;
}

void PlayerAnimationManager::initAnim(const std::string& stance) {
    // The count is per stance, so the log line at the end reports only this stance's missing
    // frames.
    missingFrames = 0;
    const EndCall next = &PlayerAnimationManager::runQueuedAnimation;
    const EndCall combo = &PlayerAnimationManager::checkIfAttackQueued;
    auto frames = [&](const std::string& pattern, const std::vector<int>& numbers) {
        return framesInOrder(stance, pattern, numbers, &missingFrames);
    };
    auto frame = [&](const std::string& name) -> NSObject* {
        CCSpriteFrame* found = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(stance + "_" + name);
        if (!found) ++missingFrames;
        return found;
    };

    // Run is the only looping CCAnimateExtra: eight frames at 0.083 s make one cycle of about 0.66
    // s, repeated forever.
    if (CCAnimation* run = animationOf(frames("Run_Anim_%03d.png", range(1, 8)), 0.083f)) {
        CCAnimateExtra* extra = CCAnimateExtra::actionWithAnimation(run, true);
        extra->setIsLooped(true);
        storeAnimation(CCRepeatForever::actionWithAction(extra), "run", stance, 8);
        extra->retain();
        animateContainer_[stance + "_run"] = extra;
    } else {
        storeAnimation(nullptr, "run", stance, 8);
    }
    // Idle plays forward and then reversed, five frames each way at 0.14 s, so one back-and-forth
    // takes 1.4 s.
    CCAnimation* idle = animationOf(frames("Idle1_Anim_%03d.png", range(1, 5)), 0.14f);
    storeAnimation(idle ? CCRepeatForever::actionWithAction(static_cast<CCActionInterval*>(CCSequence::actionOne(
                              CCAnimate::actionWithAnimation(idle, false),
                              CCReverseTime::actionWithAction(CCAnimate::actionWithAnimation(idle, false)))))
                        : nullptr,
                   "idle1", stance, 8);
    CCAnimation* push = animationOf(frames("Push_Anim_%03d.png", range(1, 6)), 0.12f);
    storeAnimation(push ? CCRepeatForever::actionWithAction(CCAnimate::actionWithAnimation(push, true)) : nullptr,
                   "push", stance, 6);
    CCAnimation* pull = animationOf(frames("Pull_Anim_%03d.png", range(1, 6)), 0.12f);
    storeAnimation(pull ? CCRepeatForever::actionWithAction(CCAnimate::actionWithAnimation(pull, true)) : nullptr,
                   "pull", stance, 7);

    // The same frame delay for every shot: attack1 lists eight frames at 0.064 s, so it lasts
    // about 0.51 s.
    storeExtended(stance, "attack1", "Cast_MainAttack_1_Anim_%03d.png", "2 3 4 5 6 7 8 9", 0.064f, 4, next);
    storeExtended(stance, "attack2", "Cast_MainAttack_2_Anim_%03d.png", "1 2 3 4 5 6 7 8", 0.064f, 4, next);
    storeExtended(stance, "attackAir", "Cast_MainAttack_Air_Anim_%03d.png", "1 1 1 2 3", 0.064f, 4, next);
    // A repeated number holds that frame for one more step: "1 1 2 3 3 4 5 5" is eight steps of
    // 0.042 s, about 0.34 s; the melee parts end in the combo check.
    storeExtended(stance, "melee1", "Attack_1_Anim_%03d.png", "1 1 2 3 3 4 5 5", 0.042f, 4, combo);
    storeExtended(stance, "melee2", "Attack_1_Anim_%03d.png", "6 6 7 8 8 9 10", 0.042f, 4, combo);
    storeExtended(stance, "melee3", "Attack_1_Anim_%03d.png", "11 11 12 13 13 14 15 15 16", 0.042f, 4, combo);
    storeExtended(stance, "meleeAir", "AttackAir_1_Anim_%03d.png", "1 2 2 3 4 4 5", 0.042f, 4, combo);
    // The return poses end with runQueuedAnimation instead of the combo check.
    storeExtended(stance, "melee1Return", "Attack_1_Anim_%03d.png", "18 18 19", 0.042f, 4, next);
    storeExtended(stance, "melee2Return", "Attack_1_Anim_%03d.png", "20 20", 0.042f, 4, next);
    storeExtended(stance, "melee3Return", "Attack_1_Anim_%03d.png", "17 17", 0.042f, 4, next);

    // The hit takes 0.08 + 0.16 + 2 x 0.08 = 0.4 s and is stored only when all three parts were
    // found.
    CCAnimation* hit1 = animationOf(frames("GetHit_Anim_%03d.png", {1}), 0.08f);
    CCAnimation* hit2 = animationOf(frames("GetHit_Anim_%03d.png", {2}), 0.16f);
    CCAnimation* hit3 = animationOf(frames("GetHit_Anim_%03d.png", {3, 4}), 0.08f);
    storeAnimation(hit1 && hit2 && hit3 ? CCSequence::actions(CCAnimate::actionWithAnimation(hit1, false),
                                                              CCAnimate::actionWithAnimation(hit2, false),
                                                              CCAnimate::actionWithAnimation(hit3, false),
                                                              CCCallFunc::actionWithTarget(this, next))
                                        : nullptr,
                   "getHit", stance, 3);
    CCAnimation* air1 = animationOf(frames("GetHit_Air_Anim_%03d.png", {1}), 0.1f);
    CCAnimation* air2 = animationOf(frames("GetHit_Air_Anim_%03d.png", {2}), 0.24f);
    storeAnimation(air1 && air2 ? CCSequence::actions(CCAnimate::actionWithAnimation(air1, false),
                                                      CCAnimate::actionWithAnimation(air2, false),
                                                      CCCallFunc::actionWithTarget(this, next))
                                : nullptr,
                   "getHitAir", stance, 3);
    // Death has no end call, so nothing follows it from the queue; its priority 2 is the strongest
    // here.
    CCAnimation* death = animationOf(frames("Death_Anim_%03d.png", range(2, 6)), 0.083f);
    storeAnimation(death ? CCAnimate::actionWithAnimation(death, false) : nullptr, "death", stance, 2);

    // Single frames are stored as CCSpriteFrame, which executeAnimation shows with
    // setDisplayFrame.
    storeAnimation(frame("Jump_up_001.png"), "jump_up", stance, 5);
    storeAnimation(frame("Jump_fall_001.png"), "jump_fall", stance, 5);
    // Built frame by frame so that a missing one is counted and left out.
    CCArray* jumpFrames = CCArray::array();
    for (const char* name : {"Jump_middle_001.png", "Jump_fall_001.png"})
        if (NSObject* found = frame(name)) jumpFrames->addObject(found);
    CCAnimation* jump = animationOf(jumpFrames, 0.08f);
    storeAnimation(jump ? CCAnimate::actionWithAnimation(jump, false) : nullptr, "jump", stance, 5);
    storeAnimation(frame("Roll_001.png"), "roll", stance, 5);
    CCAnimation* toRoll = animationOf(frames("toRoll_%03d.png", range(1, 2)), 0.04f);
    // toRoll ends with animationFinished, which reports the active name to the player.
    storeAnimation(toRoll ? CCSequence::actionOne(CCAnimate::actionWithAnimation(toRoll, false),
                                                  CCCallFunc::actionWithTarget(this, &PlayerAnimationManager::animationFinished))
                          : nullptr,
                   "toRoll", stance, 6);
    // fromRoll ends in runQueuedAnimation, which drops a queued "fromRoll" so the animation does
    // not start itself again.
    CCAnimation* fromRoll = animationOf(frames("fromRoll_%03d.png", range(1, 3)), 0.025f);
    storeAnimation(fromRoll ? CCSequence::actionOne(CCAnimate::actionWithAnimation(fromRoll, false),
                                                    CCCallFunc::actionWithTarget(this, next))
                            : nullptr,
                   "fromRoll", stance, 7);
    if (missingFrames)
        platform::logLine("PlayerAnimationManager: " + std::to_string(missingFrames) + " frames of the " + stance +
                          " stance are missing; their animations are skipped");
}

// ---- requests ----

int PlayerAnimationManager::getPrio(const std::string& name) const {
    // A name that was never stored gets 99, the same as the empty-queue marker.
    auto found = animationPrio_.find(name);
    return found == animationPrio_.end() ? 99 : found->second;
}

void PlayerAnimationManager::runAnimation(const std::string& name) {
    // A repeated request is ignored, except attackAir, which restarts.
    if (name == activeAnimation_ && name != "attackAir") return;
    // Lower numbers win: with run (8) active, attack1 (4) starts and run is offered to the queue;
    // with death (2) active, a request for run (8) only waits in the queue.
    if (getPrio(activeAnimation_) >= getPrio(name)) {
        const std::string previous = activeAnimation_;
        executeAnimation(name);
        queueAnimation(previous);
    } else {
        queueAnimation(name);
    }
}

// Rewinds the CCAnimateExtra and clears its skip flag before the request, so a reused action
// starts at its first frame.
void PlayerAnimationManager::resetAndRunAnimation(const std::string& name) {
    if (CCAnimateExtra* extra = animateFor(name)) {
        extra->setSkipCall(false);
        extra->setFrameOffset(0);
    }
    runAnimation(name);
}

void PlayerAnimationManager::queueAnimation(const std::string& name) {
    // These three are never queued because runQueuedAnimation chooses among them from the player's
    // state.
    if (name == "run" || name == "idle1" || name == "jump_fall") return;
    // A queued name gives way only to one of equal or higher priority; the empty marker (99) gives
    // way to any stored name.
    if (getPrio(queuedAnimation_) < getPrio(name)) return;
    // A shot does not queue the other shot while it is playing.
    if ((activeAnimation_ == "attack1" && name == "attack2") || (activeAnimation_ == "attack2" && name == "attack1"))
        return;
    queuedAnimation_ = name;
}

// Switches the body sprite to the named animation right away, after the same repeat check as
// runAnimation.
void PlayerAnimationManager::executeAnimation(const std::string& name) {
    if (name == activeAnimation_ && name != "attackAir") return;
    // Footsteps play only during run.
    if (player_) {
        if (name == "run") {
            player_->playFootsteps();
        } else {
            player_->stopFootsteps();
        }
    }
    CCSpritePlus* body = player_ ? player_->sprite() : nullptr;
    // Every action on the body sprite is stopped, not only the animation.
    if (body) body->stopAllActions();
    // The name becomes active even when no sprite or no table entry exists, so later requests
    // compare against it.
    activeAnimation_ = name;
    auto found = animationContainer_.find(currentStance() + "_" + name);
    if (!body || found == animationContainer_.end()) return;
    // Tag 0 is the tag applyTimeWarp looks up; only the warp value is set here, and the immunity
    // flags are set in applyTimeWarp.
    if (auto* action = dynamic_cast<CCAction*>(found->second)) {
        action->setTag(0);
        body->runAction(action);
        action->setTimeWarpValue(timeWarp_);
    } else if (auto* frame = dynamic_cast<CCSpriteFrame*>(found->second)) {
        body->setDisplayFrame(frame);
    }
}

// Ends an animation: starts the queued name, or without one picks run or idle1 on the ground,
// depending on whether a direction key is down, or jump_fall in the air.
void PlayerAnimationManager::runQueuedAnimation() {
    if (queuedAnimation_ == "fromRoll") queuedAnimation_ = kNotUsed;
    if (queuedAnimation_ == kNotUsed) {
        if (!player_) return;
        if (player_->onGround()) {
            executeAnimation(player_->leftKeyDown() || player_->rightKeyDown() ? "run" : "idle1");
        } else {
            executeAnimation("jump_fall");
        }
        return;
    }
    // The queue is emptied before executing, so the next animation starts with an empty queue.
    const std::string next = queuedAnimation_;
    queuedAnimation_ = kNotUsed;
    executeAnimation(next);
}

void PlayerAnimationManager::resetAnimState() {
    activeAnimation_ = kNotUsed;
    queuedAnimation_ = kNotUsed;
}

// Leaves the active animation alone unless it is the named one.
void PlayerAnimationManager::finishAnimation(const std::string& name) {
    if (queuedAnimation_ == name) queuedAnimation_ = kNotUsed;
    if (activeAnimation_ == name) runQueuedAnimation();
}

// Alternates the two shots: each call plays one and flips shotChanger_ for the next.
void PlayerAnimationManager::runAttackAnimation() {
    resetAndRunAnimation(shotChanger_ ? "attack1" : "attack2");
    shotChanger_ = !shotChanger_;
}

// ---- frame offsets and the time warp ----

const std::string& PlayerAnimationManager::currentStance() const {
    // Without a player the Frost tables are used; a static string is needed because a reference is
    // returned.
    static const std::string frost = "Frost";
    return player_ ? player_->stance() : frost;
}

// Only names stored with a CCAnimateExtra (run and the storeExtended ones) are found; the others
// give null.
CCAnimateExtra* PlayerAnimationManager::animateFor(const std::string& name) const {
    auto found = animateContainer_.find(currentStance() + "_" + name);
    return found == animateContainer_.end() ? nullptr : found->second;
}

// No effect for names without a CCAnimateExtra.
void PlayerAnimationManager::offsetAnimation(const std::string& name, int frame) {
    if (CCAnimateExtra* extra = animateFor(name)) extra->setFrameOffset(frame);
}

void PlayerAnimationManager::disableAnimation(const std::string& name, bool skip) {
    if (CCAnimateExtra* extra = animateFor(name)) extra->setSkipCall(skip);
}

// 0 when the active animation has no CCAnimateExtra.
int PlayerAnimationManager::getCurrentFrame() const {
    CCAnimateExtra* extra = animateFor(activeAnimation_);
    return extra ? extra->currentFrame() : 0;
}

// The value is kept for animations started later; the one running now (tag 0) is updated at once.
void PlayerAnimationManager::applyTimeWarp(float value) {
    timeWarp_ = value;
    CCSpritePlus* body = player_ ? player_->sprite() : nullptr;
    CCAction* running = body ? body->getActionByTag(0) : nullptr;
    if (!running) return;
    running->setTimeWarpValue(value);
    running->setTimeWarpImmune(player_->timeWarpImmune());
    running->setGlobalTimeWarpImmune(player_->globalTimeWarpImmune());
}

// ---- end calls ----

void PlayerAnimationManager::checkIfAttackQueued() {
    // The end of each melee part hands control to the player, which decides whether the combo goes
    // on.
    if (player_) player_->handleMeleeCombo();
}

// Reports the active name at the moment the end call runs.
void PlayerAnimationManager::animationFinished() {
    if (player_) player_->animationFinished(activeAnimation_);
}

void PlayerAnimationManager::stanceSwitchFinished() {
    if (player_) player_->stanceSwitchFinished();
}

}  // namespace glimward
