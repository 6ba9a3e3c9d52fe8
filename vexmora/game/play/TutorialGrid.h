#pragma once
// The demo area of a challenge tutorial: an orange frame around the demo board's window, and the
// challenge types played on the board.
#include "CCLayerColor.h"

class GridSprite;

class TutorialGrid : public engine::CCLayerColor {
public:
    static TutorialGrid* create();
    bool init() override;
    void draw() override;
    void playChallenge(int type);
    GridSprite* getGridSprite() { return gridSprite; }

protected:
    TutorialGrid() = default;

private:
    engine::CCLayer* innerLayer = nullptr;
    GridSprite* gridSprite = nullptr;
};
