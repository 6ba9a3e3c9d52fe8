/*
 * Each target's actions are stored in an Entry. The entry sits both in a hash map for lookup by
 * node and in a doubly linked list kept in insertion order, which update walks each frame. Entries
 * retain their node and their actions, and deleteEntry gives all of them back. Removal during a
 * step is deferred. The entry being stepped is flagged as salvaged, and the running action gets an
 * extra retain so it outlives its own step. update then releases that action and deletes the
 * emptied entry after stepping.
 */
#include "CCActionManager.h"

#include "CCAction.h"
#include "CCNode.h"

namespace engine {

CCActionManager::CCActionManager() = default;

CCActionManager::~CCActionManager() {
    removeAllActions();
}

CCActionManager::Entry* CCActionManager::find(CCNode* target) const {
    auto it = m_targets.find(target);
    return it == m_targets.end() ? nullptr : it->second;
}

// Appends at the list tail, so targets are stepped in the order they first received an action; the
// node's retain here is matched in deleteEntry.
CCActionManager::Entry* CCActionManager::insert(CCNode* target, bool paused) {
    Entry* entry = new Entry();
    entry->actions.reserve(4);
    entry->target = target;
    entry->paused = paused;
    target->retain();
    entry->prev = m_pLast;
    if (m_pLast)
        m_pLast->next = entry;
    else
        m_pFirst = entry;
    m_pLast = entry;
    m_targets.emplace(target, entry);
    return entry;
}

// Releases the actions, unlinks the entry from the list and the map, and frees it; nothing may
// touch the entry afterwards.
void CCActionManager::deleteEntry(Entry* entry) {
    for (CCAction* action : entry->actions)
        action->release();
    entry->actions.clear();
    if (entry->prev)
        entry->prev->next = entry->next;
    else
        m_pFirst = entry->next;
    if (entry->next)
        entry->next->prev = entry->prev;
    else
        m_pLast = entry->prev;
    // Erased while the entry still exists, since the key is read from it.
    m_targets.erase(entry->target);
    CCNode* target = entry->target;
    delete entry;
    // Last: releasing may destroy the node.
    target->release();
}

void CCActionManager::addAction(CCAction* action, CCNode* target, bool paused) {
    if (!action || !target) {
        CCLog("CCActionManager: addAction needs an action and a target");
        return;
    }
    Entry* entry = find(target);
    if (!entry)
        entry = insert(target, paused);
    // This reference belongs to the entry's list; every removal path releases it.
    action->retain();
    entry->actions.push_back(action);
    // Starts at once, even on a paused entry; pausing only stops update from stepping it.
    action->startWithTarget(target);
}

void CCActionManager::removeAllActions() {
    // next is read first, because removeAllActionsFromTarget may delete this entry.
    for (Entry* entry = m_pFirst; entry;) {
        Entry* next = entry->next;
        removeAllActionsFromTarget(entry->target);
        entry = next;
    }
}

void CCActionManager::removeAllActionsFromTarget(CCNode* target) {
    if (!target)
        return;
    Entry* entry = find(target);
    if (!entry)
        return;
    // If the action now stepping is in this list, it gets an extra retain so the release below
    // cannot destroy it mid-step; update drops that retain when the step returns.
    if (entry->currentAction && !entry->currentActionSalvaged) {
        for (CCAction* action : entry->actions) {
            if (action == entry->currentAction) {
                entry->currentAction->retain();
                entry->currentActionSalvaged = true;
                break;
            }
        }
    }
    // Release from a moved-out list so a destructor that calls back finds the entry consistent.
    std::vector<CCAction*> removed;
    removed.swap(entry->actions);
    entry->actions.reserve(4);
    // The entry update is walking is only flagged; update deletes it after it finishes with it.
    if (entry == m_pCurrentTarget)
        m_bCurrentTargetSalvaged = true;
    else
        deleteEntry(entry);
    for (auto it = removed.rbegin(); it != removed.rend(); ++it)
        (*it)->release();
}

void CCActionManager::removeActionAtIndex(unsigned int index, Entry* entry) {
    CCAction* action = entry->actions[index];
    if (action == entry->currentAction && !entry->currentActionSalvaged) {
        action->retain();
        entry->currentActionSalvaged = true;
    }
    // Example: with actions 0 to 3 and index 2 stepping, removing 0 sets actionIndex to 1, and ++
    // lands on 2, which now holds what was index 3.
    entry->actions.erase(entry->actions.begin() + index);
    // Keeps a stepping loop on the following action; 0 wraps and the loop's ++ brings it back.
    if (entry->actionIndex >= index)
        entry->actionIndex--;
    const bool empty = entry->actions.empty();
    if (empty) {
        if (entry == m_pCurrentTarget)
            m_bCurrentTargetSalvaged = true;
        else
            deleteEntry(entry);
    }
    // Released last, after all bookkeeping, because this may destroy the action.
    action->release();
}

void CCActionManager::removeAction(CCAction* action) {
    if (!action)
        return;
    // Found through the original target, so the entry searched is the one keyed by that node.
    Entry* entry = find(action->getOriginalTarget());
    if (!entry)
        return;
    for (unsigned int i = 0; i < entry->actions.size(); ++i) {
        if (entry->actions[i] == action) {
            removeActionAtIndex(i, entry);
            return;
        }
    }
}

void CCActionManager::removeActionByTag(int tag, CCNode* target) {
    Entry* entry = find(target);
    if (!entry)
        return;
    for (unsigned int i = 0; i < entry->actions.size(); ++i) {
        CCAction* action = entry->actions[i];
        // Only the first match is removed; a second action with the same tag stays.
        if (action->getTag() == tag && action->getOriginalTarget() == target) {
            removeActionAtIndex(i, entry);
            return;
        }
    }
}

CCAction* CCActionManager::getActionByTag(int tag, CCNode* target) {
    Entry* entry = find(target);
    if (!entry)
        return nullptr;
    // Unlike removeActionByTag, this does not compare the original target; the first tag match
    // wins.
    for (CCAction* action : entry->actions) {
        if (action->getTag() == tag)
            return action;
    }
    return nullptr;
}

unsigned int CCActionManager::numberOfRunningActionsInTarget(CCNode* target) {
    Entry* entry = find(target);
    return entry ? static_cast<unsigned int>(entry->actions.size()) : 0;
}

// An unknown target is ignored; the flag is not stored for a later addAction.
void CCActionManager::pauseTarget(CCNode* target) {
    if (Entry* entry = find(target))
        entry->paused = true;
}

void CCActionManager::resumeTarget(CCNode* target) {
    if (Entry* entry = find(target))
        entry->paused = false;
}

// Marks each entry as current so removals inside step are deferred, then steps every action of an
// unpaused entry in list order.
void CCActionManager::update(float dt) {
    for (Entry* entry = m_pFirst; entry;) {
        m_pCurrentTarget = entry;
        m_bCurrentTargetSalvaged = false;

        if (!entry->paused) {
            // The count is reread each time: actions added during a step run in this frame.
            for (entry->actionIndex = 0; entry->actionIndex < entry->actions.size(); entry->actionIndex++) {
                entry->currentAction = entry->actions[entry->actionIndex];
                if (!entry->currentAction)
                    continue;
                entry->currentActionSalvaged = false;
                entry->currentAction->step(dt);
                if (entry->currentActionSalvaged) {
                    // Removed during its own step: this is where it may finally go.
                    entry->currentAction->release();
                } else if (entry->currentAction->isDone()) {
                    // currentAction is cleared before removeAction, so removeActionAtIndex
                    // releases the finished action at once instead of salvaging it.
                    entry->currentAction->stop();
                    CCAction* done = entry->currentAction;
                    entry->currentAction = nullptr;
                    removeAction(done);
                }
                entry->currentAction = nullptr;
            }
        }

        // next is taken before a possible deleteEntry frees this entry.
        Entry* next = entry->next;
        // Also requires an empty list: actions added after a salvage during the step keep the
        // entry alive.
        if (m_bCurrentTargetSalvaged && entry->actions.empty())
            deleteEntry(entry);
        entry = next;
    }
    m_pCurrentTarget = nullptr;
}

}  // namespace engine
