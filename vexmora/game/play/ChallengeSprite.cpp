/*
 * Builds a challenge's icon from child sprites chosen by the challenge type, using frame names
 * that carry the 1-based row number where the challenge names a row. In colour-blind mode, the row
 * icons also get a number sprite. The sprite has no texture of its own. init only records the
 * target place; animateIn starts from wherever the caller has put the sprite, grows it, and then
 * flies it to that place.
 */
#include "ChallengeSprite.h"

#include "CCActionEase.h"
#include "CCActionInterval.h"
#include "CCDirector.h"
#include "ChallengeObject.h"
#include "GameManager.h"

#include <cstdio>

using namespace engine;

namespace {
// Fills the pattern's number with row + 1, so row 0 gives "…_01_…". Names longer than 47
// characters are cut.
std::string rowFrame(const char* pattern, int row) {
    char name[48];
    std::snprintf(name, sizeof name, pattern, row + 1);
    return name;
}
}  // namespace

ChallengeSprite* ChallengeSprite::create(ChallengeObject* challenge, const CCPoint& place) {
    ChallengeSprite* sprite = new ChallengeSprite();
    if (sprite->init(challenge, place)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

// The icons are added at the sprite's own origin, so they are centred on it.
CCSprite* ChallengeSprite::addIcon(const char* frame, bool flipped, bool turned) {
    CCSprite* icon = CCSprite::createWithSpriteFrameName(frame);
    if (!icon) return nullptr;
    icon->setFlipX(flipped);
    // A negative angle in this engine turns the icon counter-clockwise.
    if (turned) icon->setRotation(-90);
    addChild(icon);
    return icon;
}

void ChallengeSprite::addNumber(CCSprite* icon, int row, const CCPoint& offset) {
    // This does nothing when addIcon returned null, and it also does nothing outside colour-blind
    // mode.
    if (!icon || !GameManager::sharedState()->getColorBlindMode()) return;
    CCSprite* number = CCSprite::createWithSpriteFrameName(rowFrame("vx_num_%02d_001.png", row).c_str());
    if (!number) return;
    const CCSize size = icon->getContentSize();
    const float s = CCDirector::sharedDirector()->getIPadScaleFactor();
    // The offset is scaled by the iPad factor and measured from the icon's centre, in the icon's
    // own space.
    number->setPosition(CCPoint(size.width / 2 + offset.x * s, size.height / 2 + offset.y * s));
    icon->addChild(number);
}

bool ChallengeSprite::init(ChallengeObject* challenge, const CCPoint& place) {
    if (!challenge || !CCSprite::init()) return false;
    // Only stored here; animateIn moves the sprite there.
    targetPosition = place;
    switch (challenge->getChallengeType()) {
        case kChallengeFlipHorizontal: addIcon("grayArrowDouble_001.png", false, false); break;
        case kChallengeFlipVertical: addIcon("grayArrowDouble_001.png", false, true); break;
        case kChallengeInvertRow:
            addNumber(addIcon(rowFrame("circle_%02d_001.png", challenge->getRow()).c_str(), false, false),
                      challenge->getRow(), CCPoint(-18, 0));
            break;
        case kChallengeSwapRows:
            // Two small arrows meet at the sprite's centre: the flipped one is anchored by its
            // right edge, the other by its left edge, and both are scaled to 0.7.
            if (CCSprite* left =
                    addIcon(rowFrame("arrow_%02d_001.png", challenge->getFirstRow()).c_str(), true, false)) {
                left->setAnchorPoint(CCPoint(1, 0.5f));
                left->setScale(0.7f);
            }
            if (CCSprite* right =
                    addIcon(rowFrame("arrow_%02d_001.png", challenge->getSecondRow()).c_str(), false, false)) {
                right->setAnchorPoint(CCPoint(0, 0.5f));
                right->setScale(0.7f);
            }
            break;
        case kChallengeShiftLeft: addIcon("grayArrow_001.png", true, false); break;
        case kChallengeShiftRight: addIcon("grayArrow_001.png", false, false); break;
        case kChallengeShiftUp: addIcon("grayArrow_001.png", false, true); break;
        case kChallengeShiftDown: addIcon("grayArrow_001.png", true, true); break;
        case kChallengeShiftRowLeft:
            addNumber(addIcon(rowFrame("arrow_%02d_001.png", challenge->getRow()).c_str(), true, false),
                      challenge->getRow(), CCPoint(-6, 0));
            break;
        case kChallengeShiftRowRight:
            addNumber(addIcon(rowFrame("arrow_%02d_001.png", challenge->getRow()).c_str(), false, false),
                      challenge->getRow(), CCPoint(6, 0));
            break;
        // Types without a case get no children, yet init still succeeds and leaves an empty
        // sprite.
        default: break;
    }
    return true;
}

void ChallengeSprite::animateIn() {
    // The sprite starts invisible and tiny at whatever position the caller set.
    setOpacity(0);
    setScale(0.1f);
    // A 0.3 s fade runs while a 0.6 s grow to double size plays, then a 0.2 s pause, then a 0.4 s
    // move and shrink to 0.7, for 1.2 s in all.
    runAction(CCSequence::create(
        CCSpawn::createWithTwoActions(CCFadeIn::create(0.3f),
                                      CCEaseExponentialOut::create(CCScaleTo::create(0.6f, 2.0f))),
        CCDelayTime::create(0.2f),
        CCSpawn::createWithTwoActions(CCEaseInOut::create(CCMoveTo::create(0.4f, targetPosition), 2.0f),
                                      CCEaseInOut::create(CCScaleTo::create(0.4f, 0.7f), 2.0f)),
        nullptr));
}
