/*
 * Runs the timed work of each tick. update(dt) scales dt, then steps every unpaused update target
 * in the negative, zero and positive priority lists. After that it walks the timer records in
 * registration order, stepping each CCTimer. Hash tables map each target to its update entry or
 * timer record, and each entry or record retains its target until removed, releasing it last.
 * Because callbacks may unschedule anything, update entries removed during a tick are only marked
 * and swept at its end. A timer being stepped is retained until its step returns. The record being
 * walked is removed only after its loop, and m_pNextTimerRecord is moved past any record freed
 * under it.
 */
#include "CCScheduler.h"

#include "ccCArray.h"

#include <vector>

namespace engine {

// ---- CCTimer ----

bool CCTimer::initWithTarget(CCObject* target, SEL_SCHEDULE selector) {
    // Interval 0, repeat forever and no delay: the timer fires on every tick after its first.
    return initWithTarget(target, selector, 0, kCCRepeatForever, 0);
}

bool CCTimer::initWithTarget(CCObject* target, SEL_SCHEDULE selector, float seconds, unsigned int repeat,
                             float delay) {
    m_pTarget = target;
    m_pfnSelector = selector;
    m_fInterval = seconds;
    // -1 means "not started", so the first update only zeros the clock.
    m_fElapsed = -1;
    m_uTimesExecuted = 0;
    m_uRepeat = repeat;
    m_fDelay = delay;
    m_bUseDelay = delay > 0;
    m_bRunForever = repeat == kCCRepeatForever;
    return true;
}

void CCTimer::update(float dt) {
    // The dt of this first step is discarded: a timer scheduled during frame k can fire no earlier
    // than its second step.
    if (m_fElapsed == -1) {
        m_fElapsed = 0;
        m_uTimesExecuted = 0;
        return;
    }
    m_fElapsed += dt;
    // The selector gets the accumulated elapsed time, not dt.
    auto fire = [this] {
        if (m_pTarget && m_pfnSelector) {
            (m_pTarget->*m_pfnSelector)(m_fElapsed);
        }
    };
    // This path never counts executions, so such a timer never unschedules itself.
    if (m_bRunForever && !m_bUseDelay) {
        if (m_fElapsed >= m_fInterval) {
            fire();
            // Reset rather than subtracted, so overshoot is dropped: with interval 1.0 and elapsed
            // 1.3, the next fire is a full second later.
            m_fElapsed = 0;
        }
        return;
    }
    if (m_bUseDelay) {
        if (m_fElapsed >= m_fDelay) {
            fire();
            // Overshoot past the delay carries over: with delay 2 and elapsed 2.5, the first
            // interval starts at 0.5.
            m_fElapsed -= m_fDelay;
            ++m_uTimesExecuted;
            m_bUseDelay = false;
        }
    } else if (m_fElapsed >= m_fInterval) {
        fire();
        m_fElapsed = 0;
        ++m_uTimesExecuted;
    }
    // repeat counts fires after the first. Repeat 2 without delay fires three times, and repeat 0
    // fires once.
    if (m_uTimesExecuted > m_uRepeat && m_pScheduler) {
        // This removes this very timer from its record while it is being stepped;
        // unscheduleSelector retains it for the rest of the step.
        m_pScheduler->unscheduleSelector(m_pfnSelector, m_pTarget);
    }
}

// ---- CCScheduler records ----

struct CCScheduler::UpdateEntry {
    UpdateEntry* prev = nullptr;
    UpdateEntry* next = nullptr;
    // The list the entry is linked into, so removal can fix that list's head and tail.
    UpdateList* list = nullptr;
    CCObject* target = nullptr;  // retained while the entry exists
    int priority = 0;
    bool paused = false;
    // Set when the entry is unscheduled during a tick; the end of the tick sweeps it.
    bool markedForDeletion = false;
};

struct CCScheduler::TimerRecord {
    TimerRecord* prev = nullptr;
    TimerRecord* next = nullptr;
    ccArray* timers = nullptr;
    CCObject* target = nullptr;  // retained while the record exists
    // Index of the timer being stepped; unscheduling during the step shifts it to match the array.
    unsigned int timerIndex = 0;
    CCTimer* currentTimer = nullptr;
    // True once currentTimer was retained to survive its removal; the tick releases it after the
    // step.
    bool currentTimerSalvaged = false;
    bool paused = false;
};

CCScheduler::CCScheduler() = default;

CCScheduler::~CCScheduler() {
    // INT_MIN admits every priority, so every timer and update registration lets go of its target.
    unscheduleAllSelectorsWithMinPriority(INT_MIN);
}

// Links entry before `before`, or at the tail when `before` is null.
void CCScheduler::insertUpdate(UpdateList& list, UpdateEntry* entry, UpdateEntry* before) {
    entry->list = &list;
    entry->next = before;
    entry->prev = before ? before->prev : list.tail;
    if (entry->prev) {
        entry->prev->next = entry;
    } else {
        list.head = entry;
    }
    if (before) {
        before->prev = entry;
    } else {
        list.tail = entry;
    }
}

void CCScheduler::removeUpdateEntry(UpdateEntry* entry) {
    UpdateList& list = *entry->list;
    if (entry->prev) {
        entry->prev->next = entry->next;
    } else {
        list.head = entry->next;
    }
    if (entry->next) {
        entry->next->prev = entry->prev;
    } else {
        list.tail = entry->prev;
    }
    m_updateTable.erase(entry->target);
    CCObject* target = entry->target;
    delete entry;
    // Released only after the entry is gone, since the release may run the target's destructor.
    target->release();
}

void CCScheduler::removeMarkedUpdates(UpdateList& list) {
    for (UpdateEntry* entry = list.head; entry;) {
        // Read first, because removing the entry deletes it.
        UpdateEntry* next = entry->next;
        if (entry->markedForDeletion) {
            removeUpdateEntry(entry);
        }
        entry = next;
    }
}

void CCScheduler::appendTimerRecord(TimerRecord* record) {
    record->prev = m_pLastTimerRecord;
    if (m_pLastTimerRecord) {
        m_pLastTimerRecord->next = record;
    } else {
        m_pFirstTimerRecord = record;
    }
    m_pLastTimerRecord = record;
    m_timerTable[record->target] = record;
}

void CCScheduler::removeTimerRecord(TimerRecord* record) {
    // If the tick's next step is this record, moving on keeps the walk off freed memory.
    if (m_pNextTimerRecord == record) {
        m_pNextTimerRecord = record->next;
    }
    if (record->prev) {
        record->prev->next = record->next;
    } else {
        m_pFirstTimerRecord = record->next;
    }
    if (record->next) {
        record->next->prev = record->prev;
    } else {
        m_pLastTimerRecord = record->prev;
    }
    m_timerTable.erase(record->target);
    ccArray* timers = record->timers;
    CCObject* target = record->target;
    delete record;
    ccArrayFree(timers);
    // Last: releasing the target may run its destructor, which may unschedule more.
    target->release();
}

// ---- registration ----

void CCScheduler::scheduleSelector(SEL_SCHEDULE selector, CCObject* target, float interval, bool paused) {
    scheduleSelector(selector, target, interval, paused, kCCRepeatForever, 0);
}

void CCScheduler::scheduleSelector(SEL_SCHEDULE selector, CCObject* target, float interval, bool paused,
                                   unsigned int repeat, float delay) {
    if (!selector || !target) {
        return;
    }
    TimerRecord* record = nullptr;
    auto found = m_timerTable.find(target);
    if (found != m_timerTable.end()) {
        record = found->second;
        for (unsigned int i = 0; i < record->timers->num; ++i) {
            CCTimer* timer = static_cast<CCTimer*>(record->timers->arr[i]);
            // Only the interval changes; the existing timer's repeat, delay and progress stay.
            if (timer->m_pfnSelector == selector) {
                timer->setInterval(interval);
                return;
            }
        }
    } else {
        record = new TimerRecord();
        record->target = target;
        // The paused flag comes from the target's first registration only.
        record->paused = paused;
        record->timers = ccArrayNew(10);
        // One retain per record, whatever number of timers it holds.
        target->retain();
        appendTimerRecord(record);
    }
    CCTimer* timer = new CCTimer();
    timer->initWithTarget(target, selector, interval, repeat, delay);
    timer->m_pScheduler = this;
    ccArrayAppendObjectWithResize(record->timers, timer);
    timer->release();
}

void CCScheduler::scheduleUpdateForTarget(CCObject* target, int priority, bool paused) {
    if (!target) {
        return;
    }
    auto found = m_updateTable.find(target);
    if (found != m_updateTable.end()) {
        // Registering again cancels a pending deletion, but priority and paused stay as they were.
        found->second->markedForDeletion = false;
        return;
    }
    UpdateEntry* entry = new UpdateEntry();
    entry->target = target;
    entry->priority = priority;
    entry->paused = paused;
    if (priority == 0) {
        insertUpdate(m_updates0List, entry, nullptr);
    } else {
        UpdateList& list = priority < 0 ? m_updatesNegList : m_updatesPosList;
        UpdateEntry* before = list.head;
        // `<=` places the new entry after equal priorities. Into 1, 3, 3, 5, a new 3 goes between
        // the second 3 and 5.
        while (before && before->priority <= priority) {
            before = before->next;
        }
        insertUpdate(list, entry, before);
    }
    m_updateTable[target] = entry;
    target->retain();
}

void CCScheduler::unscheduleSelector(SEL_SCHEDULE selector, CCObject* target) {
    if (!selector || !target) {
        return;
    }
    auto found = m_timerTable.find(target);
    if (found == m_timerTable.end()) {
        return;
    }
    TimerRecord* record = found->second;
    for (unsigned int i = 0; i < record->timers->num; ++i) {
        CCTimer* timer = static_cast<CCTimer*>(record->timers->arr[i]);
        if (timer->m_pfnSelector != selector) {
            continue;
        }
        // The timer being stepped must outlive its own step.
        if (timer == record->currentTimer && !record->currentTimerSalvaged) {
            timer->retain();
            record->currentTimerSalvaged = true;
        }
        // Removal shifts later timers down by one.
        ccArrayRemoveObjectAtIndex(record->timers, i, true);
        // Wraps below 0 on purpose: the tick's increment brings it back.
        if (record->timerIndex >= i) {
            // Stepping index 2 and removing timer 0 gives index 1, and the tick's increment gives
            // 2, the timer that followed. Removing the current timer makes the next increment
            // revisit its slot.
            --record->timerIndex;
        }
        if (record->timers->num == 0) {
            // The record being stepped is kept; the tick removes it after its timer loop.
            if (m_pCurrentTarget == record) {
                m_bCurrentTargetSalvaged = true;
            } else {
                removeTimerRecord(record);
            }
        }
        // A selector has at most one timer per target, so the search stops here.
        return;
    }
}

void CCScheduler::unscheduleUpdateForTarget(CCObject* target) {
    if (!target) {
        return;
    }
    auto found = m_updateTable.find(target);
    if (found == m_updateTable.end()) {
        return;
    }
    // During a tick, entries stay linked so the walk's saved `next` stays valid.
    if (m_bUpdateHashLocked) {
        found->second->markedForDeletion = true;
    } else {
        removeUpdateEntry(found->second);
    }
}

void CCScheduler::unscheduleAllTimersForTarget(CCObject* target) {
    auto found = m_timerTable.find(target);
    if (found == m_timerTable.end()) {
        return;
    }
    TimerRecord* record = found->second;
    // The current timer may already have been unscheduled and salvaged, so it is retained only if
    // still in the array.
    if (record->currentTimer && !record->currentTimerSalvaged &&
        ccArrayContainsObject(record->timers, record->currentTimer)) {
        record->currentTimer->retain();
        record->currentTimerSalvaged = true;
    }
    ccArrayRemoveAllObjects(record->timers);
    if (m_pCurrentTarget == record) {
        m_bCurrentTargetSalvaged = true;
    } else {
        removeTimerRecord(record);
    }
}

void CCScheduler::unscheduleAllSelectorsForTarget(CCObject* target) {
    if (!target) {
        return;
    }
    // Lookups only: while an update record holds the target, dropping the timers cannot destroy it.
    unscheduleAllTimersForTarget(target);
    unscheduleUpdateForTarget(target);
}

void CCScheduler::unscheduleUpdatesIf(UpdateList& list, int minPriority, bool all) {
    std::vector<CCObject*> targets;
    for (UpdateEntry* entry = list.head; entry; entry = entry->next) {
        if (all || entry->priority >= minPriority) {
            targets.push_back(entry->target);
            // Retained so the target outlives this loop even when the unschedule drops its last
            // registration.
            entry->target->retain();
        }
    }
    for (CCObject* target : targets) {
        unscheduleUpdateForTarget(target);
        target->release();
    }
}

void CCScheduler::unscheduleAllSelectorsWithMinPriority(int minPriority) {
    // Targets are collected first: a destructor run by a removal may unschedule other targets.
    std::vector<CCObject*> targets;
    for (TimerRecord* record = m_pFirstTimerRecord; record; record = record->next) {
        targets.push_back(record->target);
        record->target->retain();
    }
    for (CCObject* target : targets) {
        unscheduleAllTimersForTarget(target);
        target->release();
    }
    // With minPriority 5, every negative and zero entry stays, and positive entries are removed
    // only from priority 5 up. Every timer is removed whatever the priority.
    if (minPriority < 0) {
        unscheduleUpdatesIf(m_updatesNegList, minPriority, false);
    }
    if (minPriority <= 0) {
        // Every zero entry satisfies 0 >= minPriority here, so the list is taken whole.
        unscheduleUpdatesIf(m_updates0List, minPriority, true);
    }
    unscheduleUpdatesIf(m_updatesPosList, minPriority, false);
}

void CCScheduler::pauseTarget(CCObject* target) {
    // Targets with no registration are ignored. Paused timers are not stepped, so their elapsed
    // time stops.
    auto timers = m_timerTable.find(target);
    if (timers != m_timerTable.end()) {
        timers->second->paused = true;
    }
    auto update = m_updateTable.find(target);
    if (update != m_updateTable.end()) {
        update->second->paused = true;
    }
}

void CCScheduler::resumeTarget(CCObject* target) {
    auto timers = m_timerTable.find(target);
    if (timers != m_timerTable.end()) {
        timers->second->paused = false;
    }
    auto update = m_updateTable.find(target);
    if (update != m_updateTable.end()) {
        update->second->paused = false;
    }
}

// ---- the tick ----

void CCScheduler::update(float dt) {
    m_bUpdateHashLocked = true;
    if (m_fTimeScale != 1.0f) {
        dt *= m_fTimeScale;
    }

    for (UpdateList* list : {&m_updatesNegList, &m_updates0List, &m_updatesPosList}) {
        for (UpdateEntry* entry = list->head; entry;) {
            // Marked entries stay linked until the sweep, so `next` is still valid after the
            // callback.
            UpdateEntry* next = entry->next;
            if (!entry->paused && !entry->markedForDeletion) {
                entry->target->update(dt);
            }
            entry = next;
        }
    }

    // Advances through m_pNextTimerRecord, not record->next, because the record may have been
    // freed.
    for (TimerRecord* record = m_pFirstTimerRecord; record; record = m_pNextTimerRecord) {
        m_pCurrentTarget = record;
        m_bCurrentTargetSalvaged = false;
        if (!record->paused) {
            // timerIndex lives in the record so unscheduleSelector can adjust it mid-loop.
            for (record->timerIndex = 0; record->timerIndex < record->timers->num; ++record->timerIndex) {
                record->currentTimer = static_cast<CCTimer*>(record->timers->arr[record->timerIndex]);
                record->currentTimerSalvaged = false;
                record->currentTimer->update(dt);
                if (record->currentTimerSalvaged) {
                    // Drops the retain taken when this timer was unscheduled during its own step.
                    record->currentTimer->release();
                }
                record->currentTimer = nullptr;
            }
        }
        // Read after the loop, since callbacks may have appended or removed records.
        m_pNextTimerRecord = record->next;
        m_pCurrentTarget = nullptr;
        // Timers added back after a salvage keep the record alive.
        if (m_bCurrentTargetSalvaged && record->timers->num == 0) {
            removeTimerRecord(record);
        }
    }
    m_pNextTimerRecord = nullptr;

    // Swept after the timers, which may also unschedule update targets.
    removeMarkedUpdates(m_updatesNegList);
    removeMarkedUpdates(m_updates0List);
    removeMarkedUpdates(m_updatesPosList);
    m_bUpdateHashLocked = false;
}

}  // namespace engine
