/*
 * Keeps one scheduler and one action manager in file-scope pointers and creates each on first
 * request. The setters swap them by retaining the new one before releasing the old. Purge takes
 * the manager off the scheduler before releasing both.
 */
#include "CCEngineServices.h"

#include "CCActionManager.h"
#include "CCMacros.h"
#include "CCScheduler.h"

namespace engine {

namespace {
CCScheduler* scheduler = nullptr;
CCActionManager* actionManager = nullptr;
}  // namespace

CCScheduler* CCEngineServices::sharedScheduler() {
    if (!scheduler)
        scheduler = new CCScheduler();
    return scheduler;
}

CCActionManager* CCEngineServices::sharedActionManager() {
    if (!actionManager) {
        actionManager = new CCActionManager();
        // A new manager is registered with whatever sharedScheduler returns at that moment, at
        // system priority and not paused.
        sharedScheduler()->scheduleUpdateForTarget(actionManager, kCCPrioritySystem, false);
    }
    return actionManager;
}

void CCEngineServices::setSharedScheduler(CCScheduler* newScheduler) {
    if (newScheduler == scheduler)
        return;
    // Null is allowed: it empties the slot, and the next getter call creates a fresh instance.
    CC_SAFE_RETAIN(newScheduler);
    CC_SAFE_RELEASE(scheduler);
    scheduler = newScheduler;
}

void CCEngineServices::setSharedActionManager(CCActionManager* manager) {
    if (manager == actionManager)
        return;
    CC_SAFE_RETAIN(manager);
    CC_SAFE_RELEASE(actionManager);
    actionManager = manager;
}

void CCEngineServices::purge() {
    // The manager is unregistered only when both exist, before the scheduler it may be registered
    // on is released.
    if (scheduler && actionManager)
        scheduler->unscheduleUpdateForTarget(actionManager);
    CC_SAFE_RELEASE_NULL(actionManager);
    CC_SAFE_RELEASE_NULL(scheduler);
}

}  // namespace engine
