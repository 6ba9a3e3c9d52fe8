#pragma once
// One area of a mode on the level select: its title, a grid of level buttons and the area's star
// count; or, after a mode's last area, a "Coming Soon!" page. Pattern pages stay dimmed behind a
// rating lock until the player has opened the rate-this-app prompt.
#include "CCLayer.h"
#include "CCProtocols.h"

#include <string>

namespace engine {
class CCLabelBMFont;
class CCLayerColor;
class CCMenu;
}  // namespace engine

class LevelPage : public engine::CCLayer {
public:
    // firstId and lastId both 0 give the page without levels.
    static LevelPage* create(int firstId, int lastId, int columns, float scale, const engine::ccColor3B& color,
                             const char* title, int mode);
    using engine::CCLayer::init;
    bool init(int firstId, int lastId, int columns, float scale, const engine::ccColor3B& color, const char* title,
              int mode);

    void onLevel(engine::CCObject* sender);
    void onRate(engine::CCObject* sender);
    // Opens a rating-locked page once the player has rated the game.
    void unlockIfRated();

    engine::CCMenu* getLevelMenu() { return levelMenu; }
    engine::CCLayerColor* getLockLayer() { return lockLayer; }
    bool isComingSoon() const { return comingSoon; }
    int getStars() const { return stars; }
    int getTotalStars() const { return totalStars; }
    engine::CCLabelBMFont* getStarCountLabel() { return starCount; }

private:
    void addTitle(const engine::ccColor3B& color, const char* title);
    void addComingSoon();
    void addLevelGrid(int firstId, int lastId, int columns, float scale, const engine::ccColor3B& color);
    void addStarCount();
    void addRatingLock();

    engine::CCMenu* levelMenu = nullptr;
    engine::CCLayerColor* lockLayer = nullptr;
    engine::CCLabelBMFont* starCount = nullptr;
    int mode = 0;
    bool comingSoon = false;
    int stars = 0;
    int totalStars = 0;
};
