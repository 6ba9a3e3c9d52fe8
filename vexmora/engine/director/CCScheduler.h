#pragma once
// Timed work of the frame: per-frame update targets in priority order, then selector timers.
// Registrations retain their targets; everything may be changed from inside a callback.
#include "CCObject.h"

#include <climits>
#include <unordered_map>

namespace engine {

class CCScheduler;
struct ccArray;

// Repeat count meaning "until unscheduled".
constexpr unsigned int kCCRepeatForever = UINT_MAX - 1;
// The action manager's priority: it steps before every other update target.
constexpr int kCCPrioritySystem = INT_MIN;

// Calls a selector of its target every interval seconds (after an optional delay), passing the
// time accumulated since its previous call. Does not retain the target.
class CCTimer : public CCObject {
public:
    CCTimer() = default;

    bool initWithTarget(CCObject* target, SEL_SCHEDULE selector);
    bool initWithTarget(CCObject* target, SEL_SCHEDULE selector, float seconds, unsigned int repeat, float delay);

    float getInterval() const { return m_fInterval; }
    void setInterval(float interval) { m_fInterval = interval; }
    SEL_SCHEDULE getSelector() const { return m_pfnSelector; }
    CCObject* getTarget() const { return m_pTarget; }

    // One step; the first step only starts the clock.
    void update(float dt) override;

private:
    friend class CCScheduler;

    SEL_SCHEDULE m_pfnSelector = nullptr;
    float m_fInterval = 0;
    CCObject* m_pTarget = nullptr;
    float m_fElapsed = -1;
    bool m_bRunForever = false;
    bool m_bUseDelay = false;
    unsigned int m_uTimesExecuted = 0;
    unsigned int m_uRepeat = 0;
    float m_fDelay = 0;
    // The scheduler that unschedules this timer once its repeats are spent.
    CCScheduler* m_pScheduler = nullptr;
};

class CCScheduler : public CCObject {
public:
    CCScheduler();
    ~CCScheduler() override;

    float getTimeScale() const { return m_fTimeScale; }

    // The tick: update targets (negative, zero, positive priority), then timers in registration order.
    void update(float dt) override;

    void scheduleSelector(SEL_SCHEDULE selector, CCObject* target, float interval, bool paused);
    // Scheduling a selector that is already scheduled only changes its interval.
    void scheduleSelector(SEL_SCHEDULE selector, CCObject* target, float interval, bool paused, unsigned int repeat,
                          float delay);
    // Lower priorities run first; equal priorities keep registration order. Registering again changes nothing.
    void scheduleUpdateForTarget(CCObject* target, int priority, bool paused);

    void unscheduleSelector(SEL_SCHEDULE selector, CCObject* target);
    void unscheduleUpdateForTarget(CCObject* target);
    void unscheduleAllSelectorsForTarget(CCObject* target);
    // Every timer, and the update targets with priority >= minPriority.
    void unscheduleAllSelectorsWithMinPriority(int minPriority);

    void pauseTarget(CCObject* target);
    void resumeTarget(CCObject* target);

private:
    struct UpdateEntry;
    struct UpdateList {
        UpdateEntry* head = nullptr;
        UpdateEntry* tail = nullptr;
    };
    struct TimerRecord;

    void insertUpdate(UpdateList& list, UpdateEntry* entry, UpdateEntry* before);
    void removeUpdateEntry(UpdateEntry* entry);
    void removeMarkedUpdates(UpdateList& list);
    void appendTimerRecord(TimerRecord* record);
    void removeTimerRecord(TimerRecord* record);
    void unscheduleUpdatesIf(UpdateList& list, int minPriority, bool all);
    void unscheduleAllTimersForTarget(CCObject* target);

    float m_fTimeScale = 1.0f;
    UpdateList m_updatesNegList;
    UpdateList m_updates0List;
    UpdateList m_updatesPosList;
    std::unordered_map<CCObject*, UpdateEntry*> m_updateTable;
    std::unordered_map<CCObject*, TimerRecord*> m_timerTable;
    TimerRecord* m_pFirstTimerRecord = nullptr;
    TimerRecord* m_pLastTimerRecord = nullptr;
    // The tick's walk position; removing that record moves it on.
    TimerRecord* m_pNextTimerRecord = nullptr;
    TimerRecord* m_pCurrentTarget = nullptr;
    bool m_bCurrentTargetSalvaged = false;
    bool m_bUpdateHashLocked = false;
};

}  // namespace engine
