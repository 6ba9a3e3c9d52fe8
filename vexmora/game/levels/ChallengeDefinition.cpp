/*
 * Builds a challenge level from a configuration list. init() sets the grid, lit count and a fixed
 * level type, then turns each list entry into a ChallengeObject. Entries that offer alternatives
 * are resolved by a random draw at that point, and row-based challenges get random rows. When the
 * given time asks to be derived, it is computed from the lit count, a per-cell time for the grid
 * size and the number of entries. The definition retains its challenge array until it is destroyed
 * or rebuilt.
 */
#include "ChallengeDefinition.h"

#include "CCArray.h"
#include "CCString.h"
#include "ChallengeObject.h"
#include "LevelRandom.h"

#include <cmath>

namespace {

// A row from 0 to gridSize - 1.
int drawRow(int gridSize) { return static_cast<int>(std::floor(levelRandomUnit() * gridSize)); }

// An entry is a type number, or a list of alternatives of which one is drawn
// (the two ends half as likely as each inner one).
int challengeTypeOf(engine::CCObject* entry) {
    if (auto* alternatives = dynamic_cast<engine::CCArray*>(entry)) {
        const int count = static_cast<int>(alternatives->count());
        if (count == 0) return 0;
        // Rounding spreads the draw unevenly: with three alternatives, values below 0.25 give
        // index 0, from 0.25 to below 0.75 give 1, and the rest give 2.
        const int index = static_cast<int>(std::round(levelRandomUnit() * (count - 1)));
        entry = alternatives->objectAtIndex(static_cast<unsigned>(index));
    }
    if (auto* number = dynamic_cast<engine::CCString*>(entry)) return number->intValue();
    return 0;
}

}  // namespace

ChallengeDefinition* ChallengeDefinition::create(int levelID, int gridSize, int litCount, float time,
                                                 engine::CCArray* challengeList) {
    auto* definition = new ChallengeDefinition();
    definition->init(levelID, gridSize, litCount, time, challengeList);
    definition->autorelease();
    return definition;
}

bool ChallengeDefinition::init(int levelID, int gridSize, int litCount, float time, engine::CCArray* challengeList) {
    m_levelType = 2;
    m_levelID = levelID;
    m_gridSize = gridSize;
    m_litCount = litCount;
    m_colorMode = false;
    setupChallenges(challengeList);
    if (asksForDerivedTime(time)) {
        const int entries = challengeList ? static_cast<int>(challengeList->count()) : 0;
        // With 0 or 1 entries the factor is 1.5; with 3 entries it is 4.5, so the time is 4.5 ×
        // litCount × secondsPerCell(gridSize).
        const float factor = entries < 2 ? 1.5f : 1.5f * entries;
        time = static_cast<float>(litCount * secondsPerCell(gridSize)) * factor;
    }
    m_time = time;
    return true;
}

ChallengeDefinition::~ChallengeDefinition() {
    // This releases the retain taken in setupChallenges().
    if (m_challenges) m_challenges->release();
}

void ChallengeDefinition::setupChallenges(engine::CCArray* challengeList) {
    // Calling setupChallenges() again replaces the old array and releases the definition's hold on
    // it.
    if (m_challenges) m_challenges->release();
    m_challenges = engine::CCArray::create();
    // The array is retained so it outlives the autorelease pool; with a null list it stays empty
    // but non-null, so getChallenges() never returns null after init().
    m_challenges->retain();
    if (!challengeList) return;
    for (unsigned i = 0; i < challengeList->count(); ++i)
        m_challenges->addObject(createChallenge(challengeTypeOf(challengeList->objectAtIndex(i))));
}

ChallengeObject* ChallengeDefinition::createChallenge(int type) {
    ChallengeObject* challenge = ChallengeObject::create(type);
    switch (type) {
        case kChallengeInvertRow:
        case kChallengeShiftRowLeft:
        case kChallengeShiftRowRight: challenge->setRow(drawRow(m_gridSize)); break;
        case kChallengeSwapRows: {
            const int first = drawRow(m_gridSize);
            challenge->setFirstRow(first);
            // A grid of one row has no second row to draw; the swap then leaves the board as it is.
            int second = first;
            while (m_gridSize > 1 && second == first) second = drawRow(m_gridSize);
            challenge->setSecondRow(second);
            break;
        }
        // Other types get no row, so their challenge object keeps whatever
        // ChallengeObject::create() set up.
        default: break;
    }
    return challenge;
}

engine::CCArray* ChallengeDefinition::getChallenges() const { return m_challenges; }
