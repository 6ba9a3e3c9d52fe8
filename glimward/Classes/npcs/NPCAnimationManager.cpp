/*
 * Builds an NPC's animations from the "animations" entry of its kind's definition and plays them
 * by priority, where a lower number wins. createAnimations puts each frame list into the shared
 * animation cache once per kind. loadAnimations then turns each entry into either a retained
 * action or a single frame, stored in table_ with its priority and sprite mode, and records any
 * sound in sounds_. runAnimation and queueAnimation weigh activeAnimation_ against
 * queuedAnimation_, and executeAnimation switches the owner's sprite mode and shows the result.
 * When a finishing action calls back, runQueuedAnimation starts the queued animation, or the
 * owner's default if nothing is queued.
 */
#include "NPCAnimationManager.h"

#include <cstdio>
#include <sstream>

#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "actions/CCAnimate.h"
#include "CCAnimateExtra.h"
#include "CCAnimatedSprite.h"
#include "sprites/CCAnimation.h"
#include "sprites/CCAnimationCache.h"
#include "base/CCArray.h"
#include "CCSendMessages.h"
#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteFrameCache.h"
#include "GameManager.h"
#include "LevelValues.h"
#include "NPC.h"
#include "NPCManager.h"
#include "PlayWorld.h"
#include "base/ccCreate.h"
#include "platform/Log.h"

namespace glimward {

// No table entry normally carries this name, so getPrio gives it kUnknownPrio and any defined
// animation outranks it.
const std::string NPCAnimationManager::kNotUsed = "not_used";

namespace {
// The action tag by which the running animation is found for the time warp.
constexpr int kTagAnimation = 0;

// Pads the number to three digits; prefix "Orc_walk" with number 7 gives "Orc_walk_007.png".
std::string frameName(const std::string& prefix, int number) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "_%03d.png", number);
    return prefix + suffix;
}

// With "other" set, "frames" is a space-separated list, so "3 1 1 4" gives {3, 1, 1, 4}; doubled
// spaces give empty pieces, which are skipped. Otherwise "frames" is a count, so 4 gives {1, 2, 3,
// 4}, zero or less gives nothing, and the count is capped at 999 to fit the three-digit suffix.
std::vector<int> frameNumbers(const platform::PlistValue& settings) {
    std::vector<int> numbers;
    if (levelBool(settings, "other")) {
        std::istringstream list(levelString(settings, "frames"));
        for (std::string piece; std::getline(list, piece, ' ');)
            if (!piece.empty()) numbers.push_back(levelInt(platform::PlistValue::string(piece)));
    } else {
        for (int n = 1, count = levelInt(settings, "frames"); n <= count && n <= 999; ++n) numbers.push_back(n);
    }
    return numbers;
}

// A kind without a definition, or whose "animations" is not a dictionary, gets a static empty
// value, so the callers' loops run zero times.
const platform::PlistValue& animationsOf(const std::string& kind) {
    static const platform::PlistValue none;
    const platform::PlistValue* definition = NPCManager::instance()->getDefinition(kind);
    if (!definition) return none;
    const platform::PlistValue& animations = definition->get("animations");
    return animations.isDict() ? animations : none;
}

// "Orc" and "walk" give "Orc_walk". This is both the key in the animation cache and the default
// frame prefix.
std::string cacheName(const std::string& kind, const std::string& name) { return kind + "_" + name; }
}  // namespace

NPCAnimationManager* NPCAnimationManager::managerWithOwner(NPC* owner, const std::string& kind) {
    auto* manager = new NPCAnimationManager();
    return ccAutoreleased(manager, manager->initWithOwner(owner, kind));
}

// createAnimations must run before loadAnimations because buildAction looks each animation up in
// the cache. The warp factor of 1 is set before any action can start.
bool NPCAnimationManager::initWithOwner(NPC* owner, const std::string& kind) {
    if (!CCNode::init()) return false;
    owner_ = owner;
    resetAnimState();
    setTimeWarpValue(1.0f);
    createAnimations(kind);
    loadAnimations(kind);
    return true;
}

NPCAnimationManager::~NPCAnimationManager() { releaseAnimations(); }

// Balances the retains made in storeAnimation. The table is cleared afterwards so that a second
// call releases nothing twice.
void NPCAnimationManager::releaseAnimations() {
    for (auto& entry : table_) {
        if (entry.second.action) entry.second.action->release();
        if (entry.second.frame) entry.second.frame->release();
        if (entry.second.first) entry.second.first->release();
    }
    table_.clear();
}

// Frame lists go into the shared animation cache once per kind and name; part animations keep
// frame names, which the multi-part sprite shows itself.
void NPCAnimationManager::createAnimations(const std::string& kind) {
    // The animation cache is shared, so a kind already loaded is not built again.
    if (NPCManager::instance()->animLoaded(kind)) return;
    const platform::PlistValue& animations = animationsOf(kind);
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    for (size_t i = 0; i < animations.size(); ++i) {
        const std::string& name = animations.keyAt(i);
        const platform::PlistValue& settings = animations.at(i);
        // Single-frame entries have no frame list; loadAnimations stores their frame directly.
        if (settings.contains("singleFrame")) continue;
        const bool parts = levelBool(settings, "usesParts");
        std::string prefix = levelString(settings, "animFrameName");
        // With no "animFrameName", frames are named after the cache key, for example
        // "Orc_walk_001.png".
        if (prefix.empty()) prefix = cacheName(kind, name);
        CCArray* found = CCArray::array();
        for (int n : frameNumbers(settings)) {
            const std::string frame = frameName(prefix, n);
            // Part frames are names the multi-part sprite looks up in its descriptions.
            if (parts)
                found->addObject(CCPartFrameName::frameNamed(frame));
            else if (CCSpriteFrame* spriteFrame = frames->spriteFrameByName(frame))
                found->addObject(spriteFrame);
            else
                platform::logLine("NPCAnimationManager: no sprite frame " + frame + " for " + cacheName(kind, name));
        }
        // An animation with no found frames never reaches the cache, so buildAction returns null
        // for it.
        if (found->count() == 0) continue;
        // "delay" is the time each frame is shown.
        CCAnimationCache::sharedAnimationCache()->addAnimation(
            CCAnimation::animationWithFrames(found, levelReal(settings, "delay")), cacheName(kind, name));
    }
}

// A looped animation repeats forever and never calls back. "dontPlayNext" gives a plain animate
// with no callback. Every other animation ends in animationFinished, which is what moves the queue
// on.
CCAction* NPCAnimationManager::buildAction(const std::string& kind, const std::string& name,
                                           const platform::PlistValue& settings, CCSpriteFrame** first,
                                           std::string* firstName) {
    CCAnimation* animation = CCAnimationCache::sharedAnimationCache()->animationByName(cacheName(kind, name));
    if (!animation || !animation->frames() || animation->frames()->count() == 0) return nullptr;
    NSObject* head = animation->frames()->objectAtIndex(0);
    CCAnimate* animate;
    // The type of the first cached frame tells part animations from sprite-frame ones. The
    // static_cast below relies on non-part lists holding only sprite frames, which is how
    // createAnimations builds them.
    if (auto* named = dynamic_cast<CCPartFrameName*>(head)) {
        *firstName = named->name();
        // The composite has no sprite frame of its own to restore.
        animate = CCAnimateExtra::actionWithAnimation(animation, false);
    } else {
        *first = static_cast<CCSpriteFrame*>(head);
        // "reset" is the animate's restore-original-frame flag.
        animate = CCAnimate::actionWithAnimation(animation, levelBool(settings, "reset"));
    }
    if (levelBool(settings, "looped")) return CCRepeatForever::actionWithAction(animate);
    if (levelBool(settings, "dontPlayNext")) return animate;
    return CCSequence::actions(animate,
                               CCCallFunc::actionWithTarget(this, &NPCAnimationManager::animationFinished));
}

void NPCAnimationManager::loadAnimations(const std::string& kind) {
    const platform::PlistValue& animations = animationsOf(kind);
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    for (size_t i = 0; i < animations.size(); ++i) {
        const std::string& name = animations.keyAt(i);
        const platform::PlistValue& settings = animations.at(i);
        const int prio = levelInt(settings, "prio");
        const bool parts = levelBool(settings, "usesParts");
        const std::string sound = levelString(settings, "sound");
        // A sound of "0" counts as none. The sound is stored even when the animation itself is
        // left out below.
        if (!sound.empty() && sound != "0") storeSound(sound, name, levelReal(settings, "soundDelay"));
        if (settings.contains("singleFrame")) {
            const std::string single = levelString(settings, "singleFrame");
            // A part animation's single frame is only a name, shown by the multi-part sprite, so
            // no sprite frame is looked up for it.
            CCSpriteFrame* frame = parts ? nullptr : frames->spriteFrameByName(single);
            if (!parts && !frame) {
                platform::logLine("NPCAnimationManager: no sprite frame " + single + " for " + cacheName(kind, name));
                continue;
            }
            // The type is the sprite mode handed to the owner's switchToMode: 1 for part
            // animations, 0 otherwise.
            storeAnimation(nullptr, frame, parts ? single : "", name, prio, parts ? 1 : 0, nullptr);
            continue;
        }
        CCSpriteFrame* first = nullptr;
        std::string firstName;
        // An animation without frames is left out, so that it counts as not defined.
        if (CCAction* action = buildAction(kind, name, settings, &first, &firstName))
            storeAnimation(action, nullptr, firstName, name, prio, parts ? 1 : 0, first);
    }
}

// The new objects are retained before the old ones are released, so storing an object already held
// under this name never lets its count drop to zero partway through.
void NPCAnimationManager::storeAnimation(CCAction* action, CCSpriteFrame* frame, const std::string& frameName,
                                         const std::string& name, int prio, int type, CCSpriteFrame* firstFrame) {
    Animation& entry = table_[name];
    if (action) action->retain();
    if (frame) frame->retain();
    if (firstFrame) firstFrame->retain();
    if (entry.action) entry.action->release();
    if (entry.frame) entry.frame->release();
    if (entry.first) entry.first->release();
    entry = Animation{action, frame, firstFrame, frameName, prio, type};
}

void NPCAnimationManager::storeSound(const std::string& sound, const std::string& name, float delay) {
    // The preload happens only when a play world exists; the sound is recorded either way.
    if (PlayWorld* layer = GameManager::sharedState()->playWorld()) layer->preloadSound(sound);
    sounds_[name] = Sound{sound, delay};
}

// A name with no entry, kNotUsed included, ranks 99 and so loses to every stored priority up to
// 99.
int NPCAnimationManager::getPrio(const std::string& name) const {
    auto found = table_.find(name);
    return found == table_.end() ? kUnknownPrio : found->second.prio;
}

int NPCAnimationManager::getAnimType(const std::string& name) const {
    auto found = table_.find(name);
    return found == table_.end() ? 0 : found->second.type;
}

// Suppose "walk" (prio 5) is running. A request for "hit" (prio 2) fails the test, so "walk" is
// queued and "hit" runs. A request for "idle" (prio 8) only queues "idle". An equal priority
// replaces the running animation.
void NPCAnimationManager::runAnimation(const std::string& name) {
    if (name == activeAnimation_) return;
    if (getPrio(name) > getPrio(activeAnimation_)) {
        queueAnimation(name);
        return;
    }
    queueAnimation(activeAnimation_);
    executeAnimation(name);
}

void NPCAnimationManager::queueAnimation(const std::string& name) {
    // The queue keeps the more important name. With "hit" (2) queued, a later "walk" (5) fails 2
    // >= 5 and "hit" stays; from kNotUsed (99), any defined name takes the slot.
    if (getPrio(queuedAnimation_) >= getPrio(name)) queuedAnimation_ = name;
}

void NPCAnimationManager::executeAnimation(const std::string& name) {
    // Nothing happens while the manager has no owner.
    if (activeAnimation_ == name || !owner_) return;
    // The owner is told and the sound plays even for names with no table entry. Such a name still
    // becomes active, so finishing it later works.
    owner_->animationBegan(name);
    // Stops the previous animation before the stored one is reused.
    if (owner_->sprite()) owner_->sprite()->stopAllActions();
    activeAnimation_ = name;
    playSoundForAnimation(name);
    auto found = table_.find(name);
    if (found == table_.end()) return;
    const Animation& entry = found->second;
    if (entry.action) {
        // The same retained action object is run again each time, so the current warp factor and
        // the tag are set on every start.
        entry.action->setTimeWarpValue(timeWarpValue());
        entry.action->setTag(kTagAnimation);
        const int oldMode = owner_->activeSpriteMode();
        owner_->switchToMode(entry.type);
        CCSpritePlus* body = owner_->sprite();
        if (!body) return;
        // After a mode switch, or for "spawn", the first picture is set before running, so the
        // sprite does not show what the previous mode last displayed.
        if (oldMode != owner_->activeSpriteMode() || name == "spawn") {
            if (entry.first)
                body->setDisplayFrame(entry.first);
            else if (!entry.frameName.empty() && owner_->animatedSprite())
                owner_->animatedSprite()->setDisplayFrame(entry.frameName);
        }
        body->runAction(entry.action);
        return;
    }
    // A single-frame entry: a sprite frame for plain sprites, or a frame name for the multi-part
    // sprite.
    owner_->switchToMode(entry.type);
    if (entry.frame && owner_->sprite()) {
        owner_->sprite()->setDisplayFrame(entry.frame);
    } else if (!entry.frameName.empty() && owner_->animatedSprite()) {
        owner_->animatedSprite()->setDisplayFrame(entry.frameName);
    }
}

void NPCAnimationManager::runQueuedAnimation() {
    // "duck" is never resumed from the queue; it is dropped in favour of the default.
    if (queuedAnimation_ == "duck") queuedAnimation_ = kNotUsed;
    if (queuedAnimation_ == kNotUsed) {
        if (owner_) executeAnimation(owner_->defaultAnimation());
        return;
    }
    // The copy keeps the name fixed while executeAnimation calls into the owner, and the slot is
    // cleared only after the call returns.
    const std::string next = queuedAnimation_;
    executeAnimation(next);
    queuedAnimation_ = kNotUsed;
}

// Finishing a name that is only queued just drops it. Finishing the active one moves on to the
// queued or default animation.
void NPCAnimationManager::finishAnimation(const std::string& name) {
    if (queuedAnimation_ == name) queuedAnimation_ = kNotUsed;
    if (activeAnimation_ == name) runQueuedAnimation();
}

void NPCAnimationManager::playSoundForAnimation(const std::string& name) {
    auto found = sounds_.find(name);
    // Nothing plays when there is no owner.
    if (found == sounds_.end() || !owner_) return;
    const Sound& sound = found->second;
    if (sound.delay == 0) {
        playSound(sound.name);
        return;
    }
    // The delayed call runs on the owner, so it is cancelled if the owner's actions are stopped
    // before the delay passes.
    auto* later = CCSendMessages::actionWithTarget(this);
    later->addMessage().call(&NPCAnimationManager::playSound, sound.name);
    owner_->runAction(CCSequence::actions(CCDelayTime::actionWithDuration(sound.delay), later));
}

void NPCAnimationManager::playSound(const std::string& sound) {
    if (PlayWorld* layer = GameManager::sharedState()->playWorld()) layer->playSound(sound, owner_);
}

void NPCAnimationManager::animationFinished() {
    // Reports whatever name is active when the action's callback fires.
    if (owner_) owner_->animationFinished(activeAnimation_);
}

void NPCAnimationManager::attackFinished() {
    if (owner_) owner_->attackFinished();
}

void NPCAnimationManager::applyTimeWarp(float factor) {
    // The stored value applies to later starts, and the running animation is retuned at once
    // through its tag.
    setTimeWarpValue(factor);
    if (!owner_ || !owner_->sprite()) return;
    if (CCAction* running = owner_->sprite()->getActionByTag(kTagAnimation)) running->setTimeWarpValue(factor);
}

}  // namespace glimward
