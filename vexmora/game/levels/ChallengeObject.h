#pragma once

#include "CCNode.h"

// The transform a challenge applies to the target before the player rebuilds it.
enum ChallengeType {
    kChallengeFlipHorizontal = 1,
    kChallengeFlipVertical = 2,
    kChallengeInvertRow = 3,
    kChallengeSwapRows = 4,
    kChallengeShiftLeft = 5,
    kChallengeShiftRight = 6,
    kChallengeShiftUp = 7,
    kChallengeShiftDown = 8,
    kChallengeShiftRowLeft = 9,
    kChallengeShiftRowRight = 10,
};

// One challenge of a challenge level: its type and the rows it works on (0 = top row).
// A node only so the challenge display can hold it; it is never added to a scene here.
class ChallengeObject : public engine::CCNode {
public:
    static ChallengeObject* create(int type);

    virtual int getChallengeType() const;
    virtual int getRow() const;
    virtual void setRow(int row);
    virtual int getFirstRow() const;
    virtual void setFirstRow(int row);
    virtual int getSecondRow() const;
    virtual void setSecondRow(int row);

protected:
    explicit ChallengeObject(int type);

private:
    int m_challengeType = 0;
    int m_row = 0;
    int m_firstRow = 0;
    int m_secondRow = 0;
};
