#pragma once
// Set of objects ordered by pointer value; retains its members.
#include "CCObject.h"

#include <set>

namespace engine {

typedef std::set<CCObject*>::iterator CCSetIterator;

class CCSet : public CCObject {
public:
    CCSet() = default;
    // Same members, each retained once more.
    CCSet(const CCSet& other);
    ~CCSet() override;

    // Copies with count 1, not autoreleased.
    CCSet* copy();
    CCSet* mutableCopy();

    // Retains once per member: adding a member again or removing a stranger changes nothing.
    void addObject(CCObject* object);
    void removeObject(CCObject* object);
    bool containsObject(CCObject* object) const;
    unsigned int count() const { return static_cast<unsigned int>(m_pSet.size()); }

    CCSetIterator begin() { return m_pSet.begin(); }
    CCSetIterator end() { return m_pSet.end(); }

private:
    std::set<CCObject*> m_pSet;
};

}  // namespace engine
