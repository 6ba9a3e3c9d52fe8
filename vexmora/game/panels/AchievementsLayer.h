#pragma once
// The panel listing every achievement of the game with its icon, texts and progress.
#include "SlideInLayer.h"

class AchievementsLayer : public SlideInLayer {
public:
    static AchievementsLayer* create();
    void customSetup() override;

private:
    friend class SlideInLayer;
    AchievementsLayer() = default;
};
