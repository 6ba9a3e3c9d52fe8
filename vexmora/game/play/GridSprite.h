#pragma once
// The demo board of a challenge tutorial: a 5 x 5 board of which only the middle 3 x 3 window
// around the sprite's origin is drawn, so cells slide in from outside as a row or the board moves.
#include "CCSprite.h"

class MemoryGrid;

class GridSprite : public engine::CCSprite {
public:
    // Side of the visible window in points: 168 times the iPad factor.
    static float windowSide();

    static GridSprite* create();
    bool init() override;
    void visit() override;
    virtual MemoryGrid* getGrid() { return grid; }

protected:
    GridSprite() = default;

private:
    MemoryGrid* grid = nullptr;
};
