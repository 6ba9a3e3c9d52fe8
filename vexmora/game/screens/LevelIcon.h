#pragma once
// One level's button on a level select page: the level number and the stars its best time earned,
// or only a lock while the level before it has not been completed.
#include "CCSprite.h"

class LevelIcon : public engine::CCSprite {
public:
    static LevelIcon* create(int levelId, const engine::ccColor3B& color, int mode);
    using engine::CCSprite::init;
    virtual bool init(int levelId, const engine::ccColor3B& color, int mode);

    // The lit stars, 0 to 3.
    virtual int getStars() { return stars; }
    virtual bool isLocked() { return locked; }

    // A level is open once the mode's highest level is at least the level before it.
    static bool isLevelLocked(int levelId, int mode);

private:
    void addStars(int levelId, int mode);

    int stars = 0;
    bool locked = false;
};
