#pragma once
// Owns every running action: one entry per target, in the order targets first got an action.
// Steps the actions of unpaused targets once per frame from the scheduler (priority 0), stops and
// releases those that are done. Actions may add and remove actions (their own included) and
// whole targets while they are stepped: the action being stepped is kept alive until its step
// returns, and an emptied entry is deleted only when its turn ends. Main thread only: requests made
// on another thread wait for the scheduler's next tick.
#include "actions/CCAction.h"
#include "base/NSObject.h"
#include "base/ccCArray.h"
#include "base/ccIdentityTable.h"

namespace glimward {

class CCActionManager : public NSObject {
public:
    static CCActionManager* sharedManager();
    // Drops the shared manager and its per-frame registration; the next use makes a new one.
    static void purgeSharedManager();

    // Becomes the shared manager; a second one is a programming error.
    CCActionManager();
    ~CCActionManager() override;
    // Registers the per-frame update with the shared scheduler.
    bool init() override;

    // Starts the action on the target at once. paused only applies to a new entry.
    void addAction(CCAction* action, NSObject* target, bool paused);
    void removeAllActions();
    // Releases the actions without stopping them.
    void removeAllActionsFromTarget(NSObject* target);
    void removeAction(CCAction* action);
    void removeActionByTag(int tag, NSObject* target);
    CCAction* getActionByTag(int tag, const NSObject* target) const;
    unsigned numberOfRunningActionsInTarget(const NSObject* target) const;

    void pauseTarget(NSObject* target);
    void resumeTarget(NSObject* target);
    void pauseAllActionsForTarget(NSObject* target) { pauseTarget(target); }
    void resumeAllActionsForTarget(NSObject* target) { resumeTarget(target); }

    // Sends the three time-warp values to every action of the target.
    void updateTimeWarpInTarget(NSObject* target, float factor, bool immune, bool globalImmune);

    void update(float dt);

private:
    struct _hashElement {
        ccArray* actions;
        NSObject* target;
        uint32_t actionIndex;
        CCAction* currentAction;
        bool currentActionSalvaged;
        bool paused;
    };
    using Table = ccIdentityTable<_hashElement>;

    void deleteHashElement(Table::Entry* element);
    void actionAllocWithHashElement(Table::Entry* element);
    void removeActionAtIndex(uint32_t index, Table::Entry* element);

    Table targets_;
    Table::Entry* currentTarget_ = nullptr;
    bool currentTargetSalvaged_ = false;
};

}  // namespace glimward
