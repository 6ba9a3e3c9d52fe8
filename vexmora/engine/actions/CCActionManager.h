#pragma once
// Owns every running action and steps them once per frame, target by target in the order
// the targets first received an action. Actions may remove themselves, or any other action,
// from inside their own step.
#include <unordered_map>
#include <vector>

#include "CCObject.h"

namespace engine {

class CCAction;
class CCNode;

class CCActionManager : public CCObject {
public:
    CCActionManager();
    ~CCActionManager() override;

    // A new target entry takes the paused flag; an existing one keeps its own.
    void addAction(CCAction* action, CCNode* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(CCNode* target);
    void removeAction(CCAction* action);
    void removeActionByTag(int tag, CCNode* target);
    CCAction* getActionByTag(int tag, CCNode* target);
    unsigned int numberOfRunningActionsInTarget(CCNode* target);
    void pauseTarget(CCNode* target);
    void resumeTarget(CCNode* target);

    void update(float dt) override;

private:
    struct Entry {
        std::vector<CCAction*> actions;  // each retained
        CCNode* target = nullptr;        // retained for the entry's life
        unsigned int actionIndex = 0;
        CCAction* currentAction = nullptr;
        bool currentActionSalvaged = false;
        bool paused = false;
        Entry* prev = nullptr;
        Entry* next = nullptr;
    };

    Entry* find(CCNode* target) const;
    Entry* insert(CCNode* target, bool paused);
    void removeActionAtIndex(unsigned int index, Entry* entry);
    void deleteEntry(Entry* entry);

    // Entries by target, plus an insertion-ordered list that survives removing the visited entry.
    std::unordered_map<CCNode*, Entry*> m_targets;
    Entry* m_pFirst = nullptr;
    Entry* m_pLast = nullptr;
    Entry* m_pCurrentTarget = nullptr;
    bool m_bCurrentTargetSalvaged = false;
};

}  // namespace engine
