#pragma once

#include "LevelDefinition.h"

namespace engine {
class CCArray;
}

class ChallengeObject;

// A level whose target is transformed by challenges before the player rebuilds it.
class ChallengeDefinition : public LevelDefinition {
public:
    // challengeList: CCString type numbers, or CCArrays of them of which one is drawn.
    static ChallengeDefinition* create(int levelID, int gridSize, int litCount, float time,
                                       engine::CCArray* challengeList);
    bool init(int levelID, int gridSize, int litCount, float time, engine::CCArray* challengeList);

    void setupChallenges(engine::CCArray* challengeList);
    ChallengeObject* createChallenge(int type);

    // The array itself, in application order.
    virtual engine::CCArray* getChallenges() const;

    ~ChallengeDefinition() override;

protected:
    ChallengeDefinition() = default;

private:
    engine::CCArray* m_challenges = nullptr;
};
