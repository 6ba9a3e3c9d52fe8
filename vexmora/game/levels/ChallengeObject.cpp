/*
 * Holds one challenge's type, fixed at construction, and three settable row numbers that start at
 * 0; create returns an autoreleased instance that the caller must retain to keep.
 */
#include "ChallengeObject.h"

ChallengeObject* ChallengeObject::create(int type) {
    auto* challenge = new ChallengeObject(type);
    challenge->autorelease();
    return challenge;
}

ChallengeObject::ChallengeObject(int type) : m_challengeType(type) {}

int ChallengeObject::getChallengeType() const { return m_challengeType; }
int ChallengeObject::getRow() const { return m_row; }
void ChallengeObject::setRow(int row) { m_row = row; }
int ChallengeObject::getFirstRow() const { return m_firstRow; }
void ChallengeObject::setFirstRow(int row) { m_firstRow = row; }
int ChallengeObject::getSecondRow() const { return m_secondRow; }
void ChallengeObject::setSecondRow(int row) { m_secondRow = row; }
