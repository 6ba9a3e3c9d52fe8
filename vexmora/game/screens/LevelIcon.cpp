/*
 * Builds a level button sprite. A locked level gets only a lock icon. An open level gets its
 * number, tinted, plus a row of three stars: each is lit or greyed by comparing the saved best
 * time with shares of the level's allowance. The lit count and the lock state are kept for the
 * level page to read.
 */
#include "LevelIcon.h"

#include "CCArray.h"
#include "CCDirector.h"
#include "CCLabelBMFont.h"
#include "GameManager.h"
#include "LevelDefinition.h"
#include "Toolbox.h"

#include <string>

using namespace engine;

namespace {

// The lock and the stars sit a little off the button's centre, on its face; in points times the iPad factor.
CCPoint faceOffset(float s) { return CCPoint(2 * s, 5 * s); }

float iPadFactor() { return CCDirector::sharedDirector()->getIPadScaleFactor(); }

}  // namespace

LevelIcon* LevelIcon::create(int levelId, const ccColor3B& color, int mode) {
    auto* icon = new LevelIcon();
    if (icon->init(levelId, color, mode)) {
        icon->autorelease();
        return icon;
    }
    delete icon;
    return nullptr;
}

bool LevelIcon::isLevelLocked(int levelId, int mode) {
    // For example, with a highest level of 1004, level 1005 is open (1004 < 1004 is false) and
    // level 1006 is locked (1004 < 1005).
    return GameManager::sharedState()->getHighestLevel(mode) < levelId - 1;
}

bool LevelIcon::init(int levelId, const ccColor3B& color, int mode) {
    if (!initWithSpriteFrameName("levelBtn_001.png")) return false;
    stars = 0;
    const CCSize size = getContentSize();
    const float s = iPadFactor();
    locked = isLevelLocked(levelId, mode);
    if (locked) {
        if (CCSprite* lock = CCSprite::createWithSpriteFrameName("levelLock_001.png")) {
            const CCPoint o = faceOffset(s);
            lock->setPosition(CCPoint(size.width / 2 + o.x, size.height / 2 + o.y));
            addChild(lock);
        }
        return true;
    }
    // Only the last three digits are shown, so level 2007 reads "7".
    if (CCLabelBMFont* number = CCLabelBMFont::create(std::to_string(levelId % 1000).c_str(), "vx1Font.fnt")) {
        number->setColor(color);
        number->setPosition(CCPoint(size.width / 2, size.height / 2 + 5 * s));
        addChild(number);
    }
    addStars(levelId, mode);
    return true;
}

void LevelIcon::addStars(int levelId, int mode) {
    const float best = GameManager::sharedState()->getBestTime(levelId, mode);
    const float allowance = LevelDefinition::definitionForLevel(levelId, mode)->getTime();
    const float fractions[] = {0.75f, 0.5f, 0.25f};
    CCArray* row = CCArray::createWithCapacity(3);
    for (int k = 0; k < 3; ++k) {
        // A best of exactly zero counts as no result and lights nothing. For an allowance of 60
        // and a best of 28, stars 0 and 1 light (28 ≤ 45, 28 ≤ 30) and star 2 does not (28 > 15).
        const bool lit = best != 0.0f && best <= allowance * fractions[k];
        CCSprite* star =
            CCSprite::createWithSpriteFrameName(lit ? "levelStar_color_001.png" : "levelStar_grey_001.png");
        if (!star) continue;
        if (lit)
            ++stars;
        else
            star->setColor(ccColor3B{150, 150, 150});
        star->setScale(k == 1 ? 0.9f : 0.7f);
        addChild(star, 10);
        row->addObject(star);
    }
    const CCSize size = getContentSize();
    const float s = iPadFactor();
    const CCPoint o = faceOffset(s);
    alignItemsHorizontally(row, -3 * s, CCPoint(size.width / 2 + o.x, 9 * s + o.y));
}
