#pragma once
// The level select of one game mode: a looping row of pages, one per area of the mode and a last
// page announcing more, between which the player swipes. Its back button leads to the main menu,
// or to the colour-mode select for the colour modes.
#include "CCLayer.h"

namespace engine {
class CCArray;
class CCScene;
}  // namespace engine

class PlimScrollLayer;

class LevelSelectLayer : public engine::CCLayer {
public:
    // page: the area page shown first, 0 for the first area.
    static engine::CCScene* scene(int mode, int page);
    static LevelSelectLayer* create(int mode, int page);
    // The mode's pages, in order; empty for a mode without levels.
    static engine::CCArray* pagesForMode(int mode);
    ~LevelSelectLayer() override;
    using engine::CCLayer::init;
    virtual bool init(int mode, int page);

    void onBack(engine::CCObject* sender);
    void keyBackClicked() override;
    // Opens the Pattern pages after the player has rated the game.
    void updateRatedPages();

    int getMode() const { return mode; }
    engine::CCArray* getPages() { return pages; }
    PlimScrollLayer* getScrollLayer() { return scrollLayer; }

private:
    LevelSelectLayer() = default;

    int mode = 0;
    engine::CCArray* pages = nullptr;
    PlimScrollLayer* scrollLayer = nullptr;
};
