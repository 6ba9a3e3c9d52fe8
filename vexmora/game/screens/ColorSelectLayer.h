#pragma once
// Between the main menu's colour button and a colour mode's level select: the two-, three- and
// four-colour modes as picture buttons with the stars earned in each, the fifth colour disabled
// as "Coming Soon!".
#include "CCLayer.h"

namespace engine {
class CCScene;
}

class ColorSelectLayer : public engine::CCLayer {
public:
    static engine::CCScene* scene();
    static ColorSelectLayer* create();
    bool init() override;

    void onColor2(engine::CCObject* sender);
    void onColor3(engine::CCObject* sender);
    void onColor4(engine::CCObject* sender);
    void selectMode(int mode);
    void onBack(engine::CCObject* sender);
    void keyBackClicked() override;
    // The mode's star count, centred a little left of p, with a star just right of it.
    void addStarCount(const engine::CCPoint& p, int mode);

    // Every level of the four colour areas at three stars.
    static int maxStarsForColorMode();
    static int starsForColorMode(int mode);

private:
    ColorSelectLayer() = default;
};
