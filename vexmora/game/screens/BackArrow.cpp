/*
 * Builds a grey arrow sprite, flipped to point left and scaled 0.7, into a button with a click
 * sound, alone in its own menu near the top-left corner.
 */
#include "BackArrow.h"

#include "CCDirector.h"
#include "CCMenu.h"
#include "CCMenuItemSpriteExtra.h"
#include "CCSprite.h"

using namespace engine;

CCMenu* addBackArrow(CCNode* parent, CCObject* target, SEL_MenuHandler selector) {
    CCDirector* director = CCDirector::sharedDirector();
    const float s = director->getIPadScaleFactor();
    CCSprite* arrow = CCSprite::createWithSpriteFrameName("grayArrow_001.png");
    if (!arrow) return nullptr;
    arrow->setFlipX(true);
    arrow->setScale(0.7f);
    CCMenuItemSpriteExtra* back = CCMenuItemSpriteExtra::create(arrow, nullptr, target, selector);
    back->setClickSound("click08.caf");
    CCMenu* menu = CCMenu::create();
    menu->addChild(back);
    // The item stays at the menu's origin, so this places the arrow 25 points right of the left
    // edge and 22 below the top, both times the iPad factor.
    menu->setPosition(CCPoint(director->getScreenLeft() + 25 * s, director->getScreenTop() - 22 * s));
    parent->addChild(menu, 1);
    return menu;
}
