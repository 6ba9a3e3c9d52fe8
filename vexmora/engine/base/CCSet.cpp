/*
 * Keeps a std::set of raw pointers and pairs each insertion with one retain, and each erase or
 * destruction with one release. Copies share the members and retain each of them again.
 */
#include "CCSet.h"

namespace engine {

// CCObject(other) gives the copy a new id and a count of 1.
CCSet::CCSet(const CCSet& other) : CCObject(other), m_pSet(other.m_pSet) {
    for (CCObject* object : m_pSet) {
        object->retain();
    }
}

CCSet::~CCSet() {
    std::set<CCObject*> members;
    // The set is emptied before any release, so a member's destructor that reaches this set finds
    // it empty.
    members.swap(m_pSet);
    for (CCObject* object : members) {
        object->release();
    }
}

CCSet* CCSet::copy() {
    return new CCSet(*this);
}

CCSet* CCSet::mutableCopy() {
    return new CCSet(*this);
}

void CCSet::addObject(CCObject* object) {
    if (object && m_pSet.insert(object).second) {
        object->retain();
    }
}

void CCSet::removeObject(CCObject* object) {
    if (m_pSet.erase(object) != 0) {
        object->release();
    }
}

bool CCSet::containsObject(CCObject* object) const {
    return m_pSet.count(object) != 0;
}

}  // namespace engine
