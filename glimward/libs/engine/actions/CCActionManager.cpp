/*
 * Keeps one table entry per target holding its list of running actions, and steps those lists once
 * per frame. Each public request made off the main thread is handed to the scheduler together with
 * the objects it names and is replayed later through the shared manager. Removals that happen
 * while update walks the table leave two things in place: the action being stepped, which gets an
 * extra retain, and the entry being visited, which is only marked. Update checks both marks after
 * each step and after each entry's turn. Each entry holds one retain on its target, given when the
 * entry is made and released when it is deleted.
 */
#include "actions/CCActionManager.h"

#include "director/CCScheduler.h"
#include "base/ccMacros.h"

namespace glimward {

namespace {
CCActionManager* sharedManager_ = nullptr;

// Another thread's request waits for the main thread's next tick (see CCScheduler).
bool deferred(std::initializer_list<NSObject*> keep, std::function<void()> work) {
    return CCScheduler::sharedScheduler()->deferredFromOtherThread(keep, std::move(work));
}
}  // namespace

CCActionManager* CCActionManager::sharedManager() {
    // The constructor stores itself in sharedManager_, so the result of new need not be kept; init
    // then registers the per-frame update.
    if (!sharedManager_) (new CCActionManager())->init();
    return sharedManager_;
}

void CCActionManager::purgeSharedManager() {
    if (!sharedManager_) return;
    CCScheduler::sharedScheduler()->unscheduleUpdateForTarget(sharedManager_);
    // If this release ends the object, the destructor clears sharedManager_, so the next
    // sharedManager call builds a fresh manager.
    sharedManager_->release();
}

CCActionManager::CCActionManager() {
    NSAssert(sharedManager_ == nullptr, "Attempted to allocate a second instance of a singleton.");
    sharedManager_ = this;
}

CCActionManager::~CCActionManager() {
    removeAllActions();
    if (sharedManager_ == this) sharedManager_ = nullptr;
}

bool CCActionManager::init() {
    CCScheduler::sharedScheduler()->scheduleUpdateForTarget(this, 0, false);
    return true;
}

void CCActionManager::deleteHashElement(Table::Entry* element) {
    ccArrayFree(element->value.actions);
    // Read before the erase, since the entry's storage is gone afterwards.
    NSObject* target = element->value.target;
    targets_.erase(element);
    // Last: the target's destructor may come back here.
    target->release();
}

void CCActionManager::actionAllocWithHashElement(Table::Entry* element) {
    _hashElement& e = element->value;
    // Makes room for one more action: the first one gets four slots, and a full array doubles, so
    // a fifth action grows four slots to eight.
    if (!e.actions) {
        e.actions = ccArrayNew(4);
    } else if (e.actions->count == e.actions->capacity) {
        ccArrayDoubleCapacity(e.actions);
    }
}

void CCActionManager::removeActionAtIndex(uint32_t index, Table::Entry* element) {
    _hashElement& e = element->value;
    CCAction* action = static_cast<CCAction*>(e.actions->items[index]);
    // If the action being stepped is removed during its own step, it is retained so it outlives
    // the removal; update releases it once the step returns. The flag keeps this to a single
    // retain.
    if (action == e.currentAction && !e.currentActionSalvaged) {
        e.currentAction->retain();
        e.currentActionSalvaged = true;
    }
    ccArrayRemoveObjectAtIndex(e.actions, index);
    // Wraps below zero on purpose: the step loop's increment brings it back.
    if (e.actionIndex >= index) e.actionIndex--;
    // An emptied entry that update is visiting is only marked, because update still reads it and
    // its next link; any other emptied entry is deleted at once.
    if (e.actions->count == 0) {
        if (currentTarget_ == element) {
            currentTargetSalvaged_ = true;
        } else {
            deleteHashElement(element);
        }
    }
}

void CCActionManager::addAction(CCAction* action, NSObject* target, bool paused) {
    if (deferred({action, target}, [=] { sharedManager()->addAction(action, target, paused); })) return;
    NSAssert(action != nullptr, "Argument action must be non-nil");
    NSAssert(target != nullptr, "Argument target must be non-nil");
    Table::Entry* element = targets_.find(target);
    if (!element) {
        element = targets_.insert(target);
        // A new entry starts with no array, no current action and the caller's paused flag; an
        // existing entry keeps its own flag.
        element->value = _hashElement{nullptr, target, 0, nullptr, false, paused};
        // Balanced by the release in deleteHashElement.
        target->retain();
    }
    actionAllocWithHashElement(element);
    NSAssert(!ccArrayContainsObject(element->value.actions, action), "runAction: Action already running");
    ccArrayAppendObject(element->value.actions, action);
    // Started at once, even on a paused entry; pausing only stops the stepping.
    action->startWithTarget(target);
}

void CCActionManager::removeAllActions() {
    for (Table::Entry* e = targets_.first(); e;) {
        Table::Entry* next = e->next;
        removeAllActionsFromTarget(e->value.target);
        e = next;
    }
}

void CCActionManager::removeAllActionsFromTarget(NSObject* target) {
    if (deferred({target}, [=] { sharedManager()->removeAllActionsFromTarget(target); })) return;
    if (!target) return;
    Table::Entry* element = targets_.find(target);
    if (!element) return;
    _hashElement& e = element->value;
    // Salvaged only while the action is still listed, so it stays alive until update's release
    // after its step.
    if (e.currentAction && !e.currentActionSalvaged && ccArrayContainsObject(e.actions, e.currentAction)) {
        e.currentAction->retain();
        e.currentActionSalvaged = true;
    }
    ccArrayRemoveAllObjects(e.actions);
    if (currentTarget_ == element) {
        currentTargetSalvaged_ = true;
    } else {
        deleteHashElement(element);
    }
}

void CCActionManager::removeAction(CCAction* action) {
    if (deferred({action}, [=] { sharedManager()->removeAction(action); })) return;
    if (!action) return;
    // Found through the original target; an action whose target has no entry is ignored.
    Table::Entry* element = targets_.find(action->originalTarget());
    if (!element) return;
    uint32_t index = ccArrayGetIndexOfObject(element->value.actions, action);
    if (index != NSNotFound) removeActionAtIndex(index, element);
}

void CCActionManager::removeActionByTag(int tag, NSObject* target) {
    if (deferred({target}, [=] { sharedManager()->removeActionByTag(tag, target); })) return;
    NSAssert(tag != -1, "Invalid tag");
    NSAssert(target != nullptr, "Target should be ! nil");
    Table::Entry* element = targets_.find(target);
    if (!element) return;
    ccArray* actions = element->value.actions;
    // Removes only the first action that has the tag and still names this target as its original
    // target.
    for (uint32_t i = 0; i < actions->count; ++i) {
        CCAction* action = static_cast<CCAction*>(actions->items[i]);
        if (action->tag() == tag && action->originalTarget() == target) {
            removeActionAtIndex(i, element);
            return;
        }
    }
}

CCAction* CCActionManager::getActionByTag(int tag, const NSObject* target) const {
    NSAssert(tag != -1, "Invalid tag");
    Table::Entry* element = targets_.find(target);
    if (!element || !element->value.actions) return nullptr;
    ccArray* actions = element->value.actions;
    for (uint32_t i = 0; i < actions->count; ++i) {
        CCAction* action = static_cast<CCAction*>(actions->items[i]);
        if (action->tag() == tag) return action;
    }
    return nullptr;
}

unsigned CCActionManager::numberOfRunningActionsInTarget(const NSObject* target) const {
    Table::Entry* element = targets_.find(target);
    return element && element->value.actions ? element->value.actions->count : 0;
}

void CCActionManager::pauseTarget(NSObject* target) {
    if (deferred({target}, [=] { sharedManager()->pauseTarget(target); })) return;
    if (Table::Entry* element = targets_.find(target)) element->value.paused = true;
}

void CCActionManager::resumeTarget(NSObject* target) {
    if (deferred({target}, [=] { sharedManager()->resumeTarget(target); })) return;
    if (Table::Entry* element = targets_.find(target)) element->value.paused = false;
}

void CCActionManager::updateTimeWarpInTarget(NSObject* target, float factor, bool immune, bool globalImmune) {
    if (deferred({target}, [=] { sharedManager()->updateTimeWarpInTarget(target, factor, immune, globalImmune); }))
        return;
    Table::Entry* element = targets_.find(target);
    if (!element || !element->value.actions) return;
    ccArray* actions = element->value.actions;
    uint32_t count = actions->count;
    // The setters may remove actions, so the loop also stops at the list's current length.
    for (uint32_t i = 0; i < count && i < actions->count; ++i) {
        CCAction* action = static_cast<CCAction*>(actions->items[i]);
        action->setTimeWarpValue(factor);
        action->setTimeWarpImmune(immune);
        action->setGlobalTimeWarpImmune(globalImmune);
    }
}

void CCActionManager::update(float dt) {
    for (Table::Entry* element = targets_.first(); element;) {
        currentTarget_ = element;
        currentTargetSalvaged_ = false;
        _hashElement& e = element->value;
        if (!e.paused) {
            // Runs on the entry's own index so that removeActionAtIndex can shift it back when an
            // earlier or current action is removed.
            for (e.actionIndex = 0; e.actionIndex < e.actions->count; e.actionIndex++) {
                e.currentAction = static_cast<CCAction*>(e.actions->items[e.actionIndex]);
                e.currentActionSalvaged = false;
                e.currentAction->step(dt);
                // Removed during its own step: drop the retain taken when it was salvaged, and
                // skip the done check.
                if (e.currentActionSalvaged) {
                    e.currentAction->release();
                } else if (e.currentAction->isDone()) {
                    // Stopped before it is removed, so stop runs while the action is still listed.
                    e.currentAction->stop();
                    CCAction* done = e.currentAction;
                    // Cleared first so that the removal does not salvage it.
                    e.currentAction = nullptr;
                    removeAction(done);
                }
                e.currentAction = nullptr;
            }
        }
        // Taken before the entry may be deleted.
        Table::Entry* next = element->next;
        // Deleted only if something emptied it during its turn and no action was added afterwards.
        if (currentTargetSalvaged_ && e.actions->count == 0) deleteHashElement(element);
        element = next;
    }
    currentTarget_ = nullptr;
}

}  // namespace glimward
